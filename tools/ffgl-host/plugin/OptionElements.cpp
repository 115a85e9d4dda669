/*
 * Turns a plugin's answers about an option parameter into a list of name and value pairs, then
 * serves lookups and message texts from that list without asking the plugin again. The lookups
 * return pointers into the caller's vector, so a result lasts only while that vector lives
 * unchanged.
 */
#include "plugin/OptionElements.h"

#include <cctype>

namespace ffglhost {
namespace {

bool sameButCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  // Each byte is cast to unsigned char because std::tolower is undefined for negative values,
  // which bytes of UTF-8 text can be where char is signed.
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

// A text cut at a byte limit may end inside a UTF-8 character; that character's bytes go.
std::string wholeCharacters(std::string text) {
  // Steps back over continuation bytes to the last lead byte, whose value tells how long the
  // character should be. A text ending in E2 82 has two bytes of a three-byte character, so both
  // are dropped.
  size_t lead = text.size();
  while (lead > 0 && (static_cast<unsigned char>(text[lead - 1]) & 0xC0) == 0x80) --lead;
  if (lead == 0) return text;
  const unsigned char first = static_cast<unsigned char>(text[lead - 1]);
  const size_t length = first >= 0xF0 ? 4 : first >= 0xE0 ? 3 : first >= 0xC0 ? 2 : 1;
  if (text.size() - (lead - 1) < length) text.resize(lead - 1);
  return text;
}

std::string elementName(const Plugin& plugin, FFUInt32 parameter, FFUInt32 element) {
  const char* name = plugin.elementName(parameter, element);
  return name ? wholeCharacters(readText(name, kOptionNameBytes)) : std::string();
}

bool elementValue(const Plugin& plugin, FFUInt32 parameter, FFUInt32 element, float& value) {
  const FFMixed answer = plugin.elementValue(parameter, element);
  if (isFail(answer)) return false;
  value = ffBitsToFloat(answer.UIntValue);
  return true;
}

}  // namespace

std::vector<OptionElement> readOptionElements(const Plugin& plugin, FFUInt32 parameter) {
  std::vector<OptionElement> elements;
  const FFMixed count = plugin.elementCount(parameter);
  if (isFail(count)) return elements;
  const FFUInt32 read =
      count.UIntValue < kMostOptionElements ? count.UIntValue : kMostOptionElements;
  for (FFUInt32 k = 0; k < read; ++k) {
    OptionElement element;
    // A skipped element moves the later ones up, so a position in the result need not be the
    // plugin's element number.
    if (!elementValue(plugin, parameter, k, element.value)) continue;
    element.name = elementName(plugin, parameter, k);
    elements.push_back(element);
  }
  return elements;
}

const OptionElement* findElement(const std::vector<OptionElement>& elements,
                                 const std::string& name) {
  // Exact names go first so that "Low" and "low" both stay reachable; "LOW" equals both but for
  // case and finds neither.
  for (const auto& element : elements)
    if (element.name == name) return &element;
  const OptionElement* match = nullptr;
  for (const auto& element : elements)
    if (sameButCase(element.name, name)) {
      if (match) return nullptr;
      match = &element;
    }
  return match;
}

size_t namesEqualButCase(const std::vector<OptionElement>& elements, const std::string& name) {
  size_t count = 0;
  for (const auto& element : elements)
    if (sameButCase(element.name, name)) ++count;
  return count;
}

const OptionElement* elementWithValue(const std::vector<OptionElement>& elements, float value) {
  for (const auto& element : elements)
    if (element.value == value) return &element;
  return nullptr;
}

std::string elementList(const std::vector<OptionElement>& elements, size_t width) {
  std::string list;
  for (const auto& element : elements) {
    if (!list.empty()) list += ", ";
    list += element.name.empty() ? "\"\"" : element.name;
  }
  // Sizes are counted in bytes: "all, low, mid, high" at width 10 keeps 7 bytes and becomes "all,
  // lo...".
  if (list.size() <= width || width < 3) return list;
  return wholeCharacters(list.substr(0, width - 3)) + "...";
}

std::string quotedElementNames(const std::vector<OptionElement>& elements) {
  std::string names;
  for (const auto& element : elements) {
    if (!names.empty()) names += ", ";
    names += "\"" + element.name + "\"";
  }
  return names;
}

}  // namespace ffglhost
