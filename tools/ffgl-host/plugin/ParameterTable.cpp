/*
 * Reads a plugin's parameters into a table once, then checks what a user typed against that table.
 * Reading settles each parameter's type first, since the type and the protocol decide how its
 * default is understood and which further queries are made. Parsing splits NAME=VALUE, finds the
 * parameter and hands the value to the switch, element or number rules for its type. The settings
 * and references given out point into the table, so it must outlive them. Input that fits no rule
 * ends in a HostError saying what would be accepted.
 */
#include "plugin/ParameterTable.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>

#include "plugin/FunctionNames.h"
#include "shared/Errors.h"

namespace ffglhost {
namespace {

// "LFO_Rate" and "lfo-rate" both become "lfo rate". This form is only for comparing; messages show
// the reported name.
std::string normalised(const std::string& name) {
  std::string text;
  for (char c : name) {
    if (c == '-' || c == '_') c = ' ';
    text += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return text;
}

std::string lowered(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

std::string numberText(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}

// on/off, 1/0, true/false, yes/no; -1 when the text is none of them.
int parseSwitch(const std::string& text) {
  const std::string word = lowered(text);
  if (word == "on" || word == "1" || word == "true" || word == "yes") return 1;
  if (word == "off" || word == "0" || word == "false" || word == "no") return 0;
  return -1;
}

// Longest name read: FFGL 1.5 names fill a 16-byte field; FFGL 2 names are terminated texts.
size_t nameLimit(Protocol protocol) {
  return protocol.terminatedNames() ? 256 : FF_PARAM_NAME_LENGTH;
}

// FF_GET_RANGE; a plugin that fails it keeps the standard's default range, 0..1.
void readRange(const Plugin& plugin, ParameterInfo& parameter) {
  RangeStruct range{0.0f, 1.0f};
  if (plugin.range(parameter.index, range) == FF_FAIL) return;
  // The finite tests are needed because a NaN compares false with everything and would pass min >
  // max. Equal ends are accepted and leave a single valid value.
  if (!std::isfinite(range.min) || !std::isfinite(range.max) || range.min > range.max)
    throw HostError("the plugin answers FF_GET_RANGE for parameter " +
                    std::to_string(parameter.index) + " with a range that is none (" +
                    numberText(range.min) + " to " + numberText(range.max) + ")");
  parameter.min = range.min;
  parameter.max = range.max;
}

// A buffer's usage and element count; a failed query reads as 0 (a standard buffer, no bins).
void readBuffer(const Plugin& plugin, ParameterInfo& parameter) {
  const FFMixed usage = plugin.usage(parameter.index);
  const FFMixed elements = plugin.elementCount(parameter.index);
  parameter.usage = isFail(usage) ? 0 : usage.UIntValue;
  parameter.elements = isFail(elements) ? 0 : elements.UIntValue;
}

}  // namespace

ParameterTable ParameterTable::read(const Plugin& plugin, Protocol protocol) {
  ParameterTable table;
  table.protocol_ = protocol;
  const FFMixed count = plugin.parameterCount();
  if (isFail(count)) throw HostError("the plugin failed FF_GETNUMPARAMETERS (answered FF_FAIL)");
  // Checked before the loop, so a nonsense count cannot drive millions of queries; 4096 itself is
  // still accepted.
  if (count.UIntValue > 4096)
    throw HostError("the plugin reports " + std::to_string(count.UIntValue) +
                    " parameters from FF_GETNUMPARAMETERS, which cannot be right");
  for (FFUInt32 i = 0; i < count.UIntValue; ++i) {
    ParameterInfo parameter;
    parameter.index = i;
    const char* name = plugin.parameterName(i);
    if (!name)
      throw HostError("the plugin failed FF_GETPARAMETERNAME for parameter " + std::to_string(i));
    parameter.name = readText(name, nameLimit(protocol));
    const FFMixed type = plugin.parameterType(i);
    if (isFail(type))
      throw HostError("the plugin failed FF_GETPARAMETERTYPE for parameter " + std::to_string(i));
    parameter.type = type.UIntValue;
    // Must be set before the default is read: isText() returns this flag, and it decides whether
    // the answer is an address or a float's bits.
    parameter.text = protocol.travelsAsText(parameter.type);
    const FFMixed value = plugin.parameterDefault(i);
    if (parameter.isText()) {
      parameter.defaultText = readText(addressIn(value));
    } else {
      // Only numeric defaults are tested for FF_FAIL here; a text parameter's answer is taken as
      // an address.
      if (isFail(value))
        throw HostError("the plugin failed FF_GETPARAMETERDEFAULT for parameter " +
                        std::to_string(i));
      parameter.defaultValue = ffBitsToFloat(value.UIntValue);
    }
    // Both conditions must hold. Otherwise min and max keep their initial 0 and 1, which
    // parseNumber then enforces.
    parameter.ranged = protocol.actualValues() && takesActualValues(parameter.type);
    if (parameter.ranged) readRange(plugin, parameter);
    if (protocol.has(FF_GET_PARAM_GROUP)) parameter.group = plugin.group(i).value_or("");
    if (protocol.has(FF_GET_PARAMETER_USAGE) && parameter.isBuffer()) readBuffer(plugin, parameter);
    if (protocol.has(FF_GET_PARAMETER_ELEMENT_NAME) && parameter.isOption())
      parameter.options = readOptionElements(plugin, i);
    // Adding may move the earlier entries in memory, so pointers to them are only handed out once
    // the table is complete.
    table.parameters_.push_back(parameter);
  }
  return table;
}

// Copies both forms; the one the parameter's type does not use is still 0 or "".
ParameterValue ParameterTable::defaultValue(const ParameterInfo& parameter) const {
  ParameterValue value;
  value.number = parameter.defaultValue;
  value.text = parameter.defaultText;
  return value;
}

std::string ParameterTable::validNames() const {
  if (parameters_.empty()) return "(the plugin has no parameters)";
  std::string names;
  for (const auto& parameter : parameters_) {
    if (!names.empty()) names += ", ";
    names += "\"" + parameter.name + "\"";
  }
  return names;
}

// Exact names win, and the first of two identical ones is taken. The forgiving pass must match
// exactly once: with "Low Cut" and "low_cut" in the table, "low-cut" fits both and throws.
const ParameterInfo& ParameterTable::find(const std::string& name) const {
  for (const auto& parameter : parameters_)
    if (parameter.name == name) return parameter;
  const ParameterInfo* match = nullptr;
  int matches = 0;
  for (const auto& parameter : parameters_)
    if (normalised(parameter.name) == normalised(name)) {
      match = &parameter;
      ++matches;
    }
  if (matches == 1) return *match;
  throw HostError("the plugin has no parameter named \"" + name + "\"; its parameters are " +
                  validNames());
}

Setting ParameterTable::parse(const std::string& assignment, bool timed) const {
  // Splits at the first '=', so "title=a=b" gives the name "title" and the value "a=b". Without
  // one, equals is npos and substr takes the whole text as the name.
  const size_t equals = assignment.find('=');
  const std::string name = assignment.substr(0, equals);
  Setting setting;
  setting.parameter = &find(name);
  const ParameterInfo& parameter = *setting.parameter;
  const std::string quoted = "\"" + parameter.name + "\"";
  // Tested before the missing value, so a buffer gets this message with or without an '='.
  if (parameter.isBuffer())
    throw HostError(quoted + " is a buffer parameter: it takes no value, its bins are written " +
                    "one by one (--audio FILE feeds an FFT buffer)");

  if (equals == std::string::npos) {
    if (parameter.type == FF_TYPE_EVENT && timed) {
      setting.press = true;
      setting.value.number = 1.0f;
      return setting;
    }
    throw HostError("no value given for " + quoted + ": write " + parameter.name + "=VALUE");
  }
  const std::string text = assignment.substr(equals + 1);
  // Kept as typed for all types. For a text parameter this is the whole result, and "NAME=" sends
  // an empty text.
  setting.value.text = text;
  if (parameter.isText()) return setting;

  switch (parameter.type) {
    case FF_TYPE_EVENT:
      // "press" sets the press flag as well as 1.0. An event given "on" falls through to the
      // switch words and gets 1.0 without the flag, so it is not a press.
      if (lowered(text) == "press") {
        setting.press = true;
        setting.value.number = 1.0f;
        return setting;
      }
      [[fallthrough]];
    case FF_TYPE_BOOLEAN: {
      const int on = parseSwitch(text);
      if (on < 0)
        throw HostError("value \"" + text + "\" for " + quoted + " is not a switch value: use " +
                        (parameter.type == FF_TYPE_EVENT ? "press, " : "") +
                        "on/off, 1/0 or true/false");
      setting.value.number = static_cast<float>(on);
      return setting;
    }
    case FF_TYPE_OPTION:
      setting.value.number = parseElement(parameter, text);
      return setting;
    default:
      setting.value.number = parseNumber(parameter, text);
      return setting;
  }
}

// Names are tried before values. If the elements are "1" with value 0 and "2" with value 1, typing
// 1 chooses the first and yields 0. The result is the element's value, not its position.
float ParameterTable::parseElement(const ParameterInfo& parameter, const std::string& text) const {
  if (parameter.options.empty()) return parseNumber(parameter, text);
  if (const OptionElement* element = findElement(parameter.options, text)) return element->value;
  char* end = nullptr;
  const double number = std::strtod(text.c_str(), &end);
  // strtod stops at the first character it cannot use, so "2x" leaves end on the x and is not a
  // number. An empty text needs its own test, as end is then already at the terminator.
  const bool isNumber = !text.empty() && *end == '\0';
  // Narrowed to float before comparing: the double 0.1 differs from the float 0.1 the plugin would
  // answer.
  if (isNumber)
    if (const OptionElement* element =
            elementWithValue(parameter.options, static_cast<float>(number)))
      return element->value;
  std::string values;
  for (const auto& element : parameter.options)
    values += (values.empty() ? "" : ", ") + numberText(element.value);
  const std::string what = isNumber ? "no element's value"
                           : namesEqualButCase(parameter.options, text) > 1
                               ? "more than one element's name but for case"
                               : "no element's name";
  throw HostError("value \"" + text + "\" for \"" + parameter.name + "\" is " + what +
                  ": its elements are " + quotedElementNames(parameter.options) + " (values " +
                  values + ")");
}

float ParameterTable::parseNumber(const ParameterInfo& parameter, const std::string& text) const {
  const std::string quoted = "\"" + parameter.name + "\"";
  const std::string kind = parameterTypeName(parameter.type, protocol_);
  const std::string takes =
      parameter.ranged ? "it takes " + rangeText(parameter) : kind + " parameters take 0..1";
  char* end = nullptr;
  const double number = std::strtod(text.c_str(), &end);
  // strtod accepts "inf" and "nan" and turns "1e999" into infinity, so the finite test is needed
  // too. Trailing spaces are refused.
  if (text.empty() || *end != '\0' || !std::isfinite(number))
    throw HostError("value \"" + text + "\" for " + quoted + " is not a number: " + takes);
  // A ranged value is compared as the float it is sent as, so that "0.1" fits a range from 0.1.
  const bool outside = parameter.ranged ? static_cast<float>(number) < parameter.min ||
                                              static_cast<float>(number) > parameter.max
                                        : number < parameter.min || number > parameter.max;
  if (outside) throw HostError("value " + text + " for " + quoted + " is out of range: " + takes);
  // Tested on the double, since narrowing could round a fraction away: 16777216.5 becomes a whole
  // number as a float. "3.0" passes and "2.5" does not.
  if (parameter.type == FF_TYPE_INTEGER && number != std::floor(number))
    throw HostError("value " + text + " for " + quoted + " is not a whole number: " + takes);
  return static_cast<float>(number);
}

// Looks at the type alone; read() also asks the protocol before treating a parameter as ranged.
bool takesActualValues(FFUInt32 type) {
  return type == FF_TYPE_STANDARD || type == FF_TYPE_INTEGER;
}

std::string rangeText(const ParameterInfo& parameter) {
  return numberText(parameter.min) + ".." + numberText(parameter.max);
}

}  // namespace ffglhost
