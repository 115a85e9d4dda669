/*
 * Draws the plugin's parameters and a status readout as one ImGui window and returns what the user
 * changed in that frame. build() walks the parameter table, picks a widget for each visible
 * parameter and collects Settings; it applies nothing to the plugin itself, though it asks the
 * instance for names and display texts. Values come in from the caller on every call, except for
 * text being typed, which lives in textFields_ between frames and is refreshed by showTexts(). The
 * fields are indexed by parameter index, so the table's order and its indices must agree.
 */
#include "play/ControlPanel.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "plugin/FunctionNames.h"

namespace ffglhost {
namespace {

// Includes the closing zero, so at most 255 bytes of text fit; longer text is cut.
constexpr size_t kTextCapacity = 256;  // bytes of a text field

constexpr char kMinusSign[] = "\u2212";  // the typographic minus FFGL 2 plugins may show

// The plugin's display text as an ImGui format: its own '%' must not be read as a conversion,
// and a typographic minus becomes '-', since ImGui's built-in font has only Latin-1 glyphs.
std::string asFormat(const std::string& display) {
  // For example "50%" becomes "50%%", which ImGui prints as "50%". An empty display text gives
  // "%.3f", a real conversion that shows the slider's number.
  std::string format;
  for (size_t i = 0; i < display.size(); ++i) {
    if (display.compare(i, sizeof kMinusSign - 1, kMinusSign) == 0) {
      format += '-';
      // sizeof counts the closing zero, so the sign is sizeof - 1 bytes long. Skipping one less
      // than that leaves the last byte to the loop's ++i: for a three-byte sign, i moves by 2 and
      // then by 1.
      i += sizeof kMinusSign - 2;
      continue;
    }
    format += display[i];
    if (display[i] == '%') format += '%';
  }
  return format.empty() ? "%.3f" : format;
}

// An option as a dropdown of its element names, showing the element the current value chooses
// (or the bare value when it chooses none).
bool optionCombo(const ParameterInfo& parameter, const std::string& label,
                 const ParameterValue& current, Setting& setting) {
  const OptionElement* chosen = elementWithValue(parameter.options, current.number);
  char bare[32];
  std::snprintf(bare, sizeof bare, "%g", current.number);
  // EndCombo may be called only when BeginCombo returned true, hence the early return while the
  // list is closed.
  if (!ImGui::BeginCombo(label.c_str(), chosen ? chosen->name.c_str() : bare)) return false;
  bool picked = false;
  for (size_t k = 0; k < parameter.options.size(); ++k) {
    const OptionElement& element = parameter.options[k];
    // ImGui builds a widget's identity from its label and hides what follows "##"; the number
    // keeps two elements of the same name apart.
    const std::string item = element.name + "##" + std::to_string(k);
    if (ImGui::Selectable(item.c_str(), &element == chosen)) {
      setting.value.number = element.value;
      picked = true;
    }
  }
  ImGui::EndCombo();
  return picked;
}

}  // namespace

// Every parameter gets a field, text or not, so that a parameter's index finds its own field. The
// title falls back to "Plugin" because ImGui needs a window name that is not empty.
ControlPanel::ControlPanel(const ParameterTable& table, const PluginIdentity& identity)
    : table_(table), title_(identity.name.empty() ? "Plugin" : identity.name) {
  for (const auto& parameter : table.all()) {
    std::vector<char> field(kTextCapacity, '\0');
    std::snprintf(field.data(), field.size(), "%s", parameter.defaultText.c_str());
    textFields_.push_back(std::move(field));
  }
}

// Overwrites the fields, including anything typed but not yet entered. It is needed when texts
// change outside the panel, since widget() does not copy the current text into its field.
void ControlPanel::showTexts(const std::vector<ParameterValue>& current) {
  for (const auto& parameter : table_.all())
    if (parameter.isText())
      std::snprintf(textFields_[parameter.index].data(), textFields_[parameter.index].size(), "%s",
                    current[parameter.index].text.c_str());
}

// Returns true only when the user changed the value in this frame, with the setting filled in. The
// order of the tests matters: an option without elements passes the option test by and ends as a
// slider.
bool ControlPanel::widget(const ParameterInfo& parameter, const std::string& label,
                          const ParameterValue& current, const InstanceHandle& instance,
                          Setting& setting) {
  if (parameter.isText()) {
    std::vector<char>& field = textFields_[parameter.index];
    // True only on Enter, so unfinished text stays in the field and does not reach the caller.
    if (!ImGui::InputText(label.c_str(), field.data(), field.size(),
                          ImGuiInputTextFlags_EnterReturnsTrue))
      return false;
    setting.value.text = field.data();
    return true;
  }
  if (parameter.isBuffer()) {
    // This text is printed as it is, so the hidden id must be cut off. The last "##" is the one
    // build() added, so an earlier one in the name stays.
    const std::string shown = label.substr(0, label.rfind("##"));
    ImGui::TextDisabled("%s: %u bins, fed by --audio or --audio-in", shown.c_str(),
                        parameter.elements);
    return false;
  }
  if (parameter.isOption() && !parameter.options.empty())
    return optionCombo(parameter, label, current, setting);
  if (parameter.type == FF_TYPE_BOOLEAN) {
    bool on = current.number != 0.0f;
    if (!ImGui::Checkbox(label.c_str(), &on)) return false;
    setting.value.number = on ? 1.0f : 0.0f;
    return true;
  }
  if (parameter.type == FF_TYPE_EVENT) {
    if (!ImGui::Button(label.c_str())) return false;
    // Marks the value 1 as a press, so the caller can tell it from a value that is meant to stay.
    setting.press = true;
    setting.value.number = 1.0f;
    return true;
  }
  // ImGui edits this copy; the caller's current value stays as it was.
  float value = current.number;
  const std::string format = asFormat(instance.displayText(parameter.index));
  if (!ImGui::SliderFloat(label.c_str(), &value, parameter.min, parameter.max, format.c_str()))
    return false;
  // The slider moves in fractions, so an integer parameter is rounded: 2.6 is sent as 3.
  setting.value.number = parameter.type == FF_TYPE_INTEGER ? std::round(value) : value;
  return true;
}

// Only neighbours are compared, so groups A, A, B, A start sections at positions 0, 2 and 3, and A
// gets two headers.
bool ControlPanel::startsSection(size_t position) const {
  const auto& all = table_.all();
  if (all[position].group.empty()) return false;
  return position == 0 || all[position - 1].group != all[position].group;
}

// Must run inside an ImGui frame, with current holding one value per parameter in the table's
// order.
std::vector<Setting> ControlPanel::build(const std::vector<ParameterValue>& current,
                                         const InstanceHandle& instance, const PanelStatus& status,
                                         bool& resetDefaults) {
  std::vector<Setting> changes;
  resetDefaults = false;
  ImGui::SetNextWindowPos(ImVec2(10, 10), ImGuiCond_FirstUseEver);
  ImGui::SetNextWindowSize(ImVec2(300, 0), ImGuiCond_FirstUseEver);
  ImGui::SetNextWindowBgAlpha(0.8f);
  ImGui::Begin(title_.c_str(), nullptr, ImGuiWindowFlags_AlwaysAutoResize);

  const bool resizes = table_.protocol().has(FF_RESIZE);
  const bool displayNames = table_.protocol().has(FF_GET_PARAM_DISPLAY_NAME);
  // Holds the state of the latest header for the parameters after it; those without a group are
  // shown whatever it says.
  bool sectionOpen = true;
  for (size_t i = 0; i < table_.all().size(); ++i) {
    const ParameterInfo& parameter = table_.all()[i];
    if (startsSection(i))
      sectionOpen =
          ImGui::CollapsingHeader((parameter.group + "##group" + std::to_string(i)).c_str(),
                                  ImGuiTreeNodeFlags_DefaultOpen);
    if (!parameter.group.empty() && !sectionOpen) continue;
    // Asked of the plugin again in each frame, as the name may change; an absent or empty answer
    // falls back to the table's name.
    const std::string shownName =
        displayNames ? instance.displayName(parameter.index).value_or("") : "";
    const std::string label =
        (shownName.empty() ? parameter.name : shownName) + "##" + std::to_string(i);
    Setting setting;
    setting.parameter = &parameter;
    if (widget(parameter, label, current[i], instance, setting)) changes.push_back(setting);
  }
  if (table_.all().empty()) ImGui::TextUnformatted("(no parameters)");
  // Only reported to the caller, which has to do the reset.
  if (ImGui::Button("defaults")) resetDefaults = true;

  ImGui::Separator();
  ImGui::Text("frame %.1f ms (%.0f fps), plugin %.2f ms", status.frameMs,
              status.frameMs > 0 ? 1000.0 / status.frameMs : 0.0, status.pluginMs);
  if (resizes)
    ImGui::Text("%dx%d, resized %d times", status.width, status.height, status.resizes);
  else
    ImGui::Text("%dx%d, instance %d", status.width, status.height, status.instantiations);
  if (status.hasAudio) {
    // A meter over 60 dB: -60 dB of full scale reads empty.
    char level[32];
    std::snprintf(level, sizeof level, "%.0f dB", status.audioDb);
    // For example -15 dB gives 45 / 60, a bar three quarters full; levels below -60 dB or above 0
    // dB are held at the ends.
    const float fill = static_cast<float>(std::clamp((status.audioDb + 60.0) / 60.0, 0.0, 1.0));
    ImGui::ProgressBar(fill, ImVec2(-1, 0), level);
  }
  ImGui::TextDisabled("H hides this panel, Esc quits");
  // ImGui wants End for each Begin, whatever Begin returned, so no path may leave the function
  // before it.
  ImGui::End();
  return changes;
}

}  // namespace ffglhost
