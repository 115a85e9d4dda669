#include "play/ControlPanel.h"

#include <imgui.h>

#include <cstdio>
#include <cstring>

#include "plugin/FunctionNames.h"

namespace ffglhost {
namespace {

constexpr size_t kTextCapacity = 256;  // bytes of a text field

// The plugin's display text as an ImGui format: its own '%' must not be read as a conversion.
std::string asFormat(const std::string& display) {
  std::string format;
  for (char c : display) {
    format += c;
    if (c == '%') format += '%';
  }
  return format.empty() ? "%.3f" : format;
}

}  // namespace

ControlPanel::ControlPanel(const ParameterTable& table, const PluginIdentity& identity)
    : table_(table), title_(identity.name.empty() ? "Plugin" : identity.name) {
  for (const auto& parameter : table.all()) {
    std::vector<char> field(kTextCapacity, '\0');
    std::snprintf(field.data(), field.size(), "%s", parameter.defaultText.c_str());
    textFields_.push_back(std::move(field));
  }
}

void ControlPanel::showTexts(const std::vector<ParameterValue>& current) {
  for (const auto& parameter : table_.all())
    if (parameter.isText())
      std::snprintf(textFields_[parameter.index].data(), textFields_[parameter.index].size(), "%s",
                    current[parameter.index].text.c_str());
}

std::vector<Setting> ControlPanel::build(const std::vector<ParameterValue>& current,
                                         const Instance& instance, const PanelStatus& status,
                                         bool& resetDefaults) {
  std::vector<Setting> changes;
  resetDefaults = false;
  ImGui::SetNextWindowPos(ImVec2(10, 10), ImGuiCond_FirstUseEver);
  ImGui::SetNextWindowSize(ImVec2(300, 0), ImGuiCond_FirstUseEver);
  ImGui::SetNextWindowBgAlpha(0.8f);
  ImGui::Begin(title_.c_str(), nullptr, ImGuiWindowFlags_AlwaysAutoResize);

  for (size_t i = 0; i < table_.all().size(); ++i) {
    const ParameterInfo& parameter = table_.all()[i];
    const std::string label = parameter.name + "##" + std::to_string(i);
    Setting setting;
    setting.parameter = &parameter;
    switch (parameter.type) {
      case FF_TYPE_BOOLEAN: {
        bool on = current[i].number != 0.0f;
        if (ImGui::Checkbox(label.c_str(), &on)) {
          setting.value.number = on ? 1.0f : 0.0f;
          changes.push_back(setting);
        }
        break;
      }
      case FF_TYPE_EVENT:
        if (ImGui::Button(label.c_str())) {
          setting.press = true;
          setting.value.number = 1.0f;
          changes.push_back(setting);
        }
        break;
      case FF_TYPE_TEXT:
        if (ImGui::InputText(label.c_str(), textFields_[i].data(), textFields_[i].size(),
                             ImGuiInputTextFlags_EnterReturnsTrue)) {
          setting.value.text = textFields_[i].data();
          changes.push_back(setting);
        }
        break;
      default: {
        float value = current[i].number;
        const std::string format = asFormat(instance.display(parameter.index));
        if (ImGui::SliderFloat(label.c_str(), &value, 0.0f, 1.0f, format.c_str())) {
          setting.value.number = value;
          changes.push_back(setting);
        }
      }
    }
  }
  if (table_.all().empty()) ImGui::TextUnformatted("(no parameters)");
  if (ImGui::Button("defaults")) resetDefaults = true;

  ImGui::Separator();
  ImGui::Text("frame %.1f ms (%.0f fps), plugin %.2f ms", status.frameMs,
              status.frameMs > 0 ? 1000.0 / status.frameMs : 0.0, status.pluginMs);
  ImGui::Text("%dx%d, instance %d", status.width, status.height, status.instantiations);
  ImGui::TextDisabled("H hides this panel, Esc quits");
  ImGui::End();
  return changes;
}

}  // namespace ffglhost
