#include "host/ParameterCodec.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

using FloatUnits = ParameterCodec::FloatUnits;

constexpr char kMinusSign[] = "\u2212";  // a typographic minus for negative values, UTF-8

// One kind's rules. Every rule may ask the codec which host generation it speaks to.
struct KindRules {
  FFUInt32 hostType;
  bool text;
  bool ranged;
  FFMixed (*read)(const AppParameter& parameter, FloatUnits units);
  bool (*write)(AppParameter& parameter, FFMixed value, FloatUnits units);
  const char* (*display)(const AppParameter& parameter, FloatUnits units, char* buffer,
                         size_t size);
};

FFMixed readFloat(const AppParameter& parameter, FloatUnits units) {
  const float value =
      units == FloatUnits::Normalized ? parameter.getNormalizedValue() : parameter.getFloat();
  return ffNumber(ffFloatToBits(value));
}

bool writeFloat(AppParameter& parameter, FFMixed value, FloatUnits units) {
  const float hostValue = ffBitsToFloat(value.UIntValue);
  if (units == FloatUnits::Actual) {
    // FFGL 2 hosts send values inside the range they read; anything else is brought into it.
    if (std::isnan(hostValue)) return false;
    const float low = parameter.getMin(), high = parameter.getMax();
    parameter.setFloat(hostValue < low ? low : hostValue > high ? high : hostValue);
    return true;
  }
  const double min = parameter.getMin(), max = parameter.getMax();
  parameter.setFloat(static_cast<float>(min + (max - min) * hostValue));
  return true;
}

// The value rounded to the parameter's decimals, with its unit; a negative value that does not
// round to zero gets a typographic minus.
const char* displayWithUnit(const AppParameter& parameter, char* buffer, size_t size) {
  const float value = parameter.getFloat();
  const int decimals = parameter.decimals < 0 ? 0 : parameter.decimals > 6 ? 6 : parameter.decimals;
  char digits[64];
  std::snprintf(digits, sizeof digits, "%.*f", decimals, std::fabs(value));
  const bool roundsToZero = std::strspn(digits, "0.") == std::strlen(digits);
  const char* sign = value < 0.0f && !roundsToZero ? kMinusSign : "";
  std::snprintf(buffer, size, "%s%s%s", sign, digits, parameter.unit.c_str());
  return buffer;
}

const char* displayFloat(const AppParameter& parameter, FloatUnits units, char* buffer,
                         size_t size) {
  if (units == FloatUnits::Actual) return displayWithUnit(parameter, buffer, size);
  std::snprintf(buffer, size, "%0.2f", parameter.getFloat());
  return buffer;
}

FFMixed readSwitch(const AppParameter& parameter, FloatUnits) {
  return ffNumber(ffFloatToBits(parameter.getBool() ? 1.0f : 0.0f));
}

bool writeSwitch(AppParameter& parameter, FFMixed value, FloatUnits) {
  parameter.setBool(ffBitsToFloat(value.UIntValue) != 0.0f);  // NaN compares unequal: on
  return true;
}

const char* displaySwitch(const AppParameter& parameter, FloatUnits, char* buffer, size_t size) {
  std::snprintf(buffer, size, "%d", parameter.getBool() ? 1 : 0);
  return buffer;
}

// An event's flag changes once per action the app takes. FFGL 1.5 hosts set it to either value
// themselves; FFGL 2 hosts send 1 on a press and 0 on the release, so there the press alone
// turns the flag over, and the host reads back what it sent.
bool isHeld(const AppParameter& parameter, FloatUnits units) {
  return units == FloatUnits::Actual ? parameter.hostHeld : parameter.getBool();
}

FFMixed readEvent(const AppParameter& parameter, FloatUnits units) {
  return ffNumber(ffFloatToBits(isHeld(parameter, units) ? 1.0f : 0.0f));
}

bool writeEvent(AppParameter& parameter, FFMixed value, FloatUnits units) {
  const bool pressed = ffBitsToFloat(value.UIntValue) != 0.0f;  // NaN compares unequal: pressed
  if (units == FloatUnits::Normalized) {
    parameter.setBool(pressed);
    return true;
  }
  if (pressed && !parameter.hostHeld) parameter.setBool(!parameter.getBool());
  parameter.hostHeld = pressed;
  return true;
}

const char* displayEvent(const AppParameter& parameter, FloatUnits units, char* buffer,
                         size_t size) {
  std::snprintf(buffer, size, "%d", isHeld(parameter, units) ? 1 : 0);
  return buffer;
}

FFMixed readText(const AppParameter& parameter, FloatUnits) {
  return ffPointer(parameter.getString());
}

bool writeText(AppParameter& parameter, FFMixed value, FloatUnits) {
  const char* text = static_cast<const char*>(value.PointerValue);
  if (!text) return false;
  parameter.setString(text);
  return true;
}

const char* displayText(const AppParameter& parameter, FloatUnits, char*, size_t) {
  return parameter.getString();
}

constexpr KindRules kFloat{FF_TYPE_STANDARD, false, true, readFloat, writeFloat, displayFloat};
constexpr KindRules kSwitch{FF_TYPE_BOOLEAN, false, false, readSwitch, writeSwitch, displaySwitch};
constexpr KindRules kEvent{FF_TYPE_EVENT, false, false, readEvent, writeEvent, displayEvent};
constexpr KindRules kText{FF_TYPE_TEXT, true, false, readText, writeText, displayText};

// The rules of a kind; null for a kind the host is not shown.
const KindRules* rulesOf(const AppParameter& parameter) {
  switch (parameter.getKind()) {
    case PARAM_FLOAT:
      return &kFloat;
    case PARAM_BOOL:
      return &kSwitch;
    case PARAM_EVENT:
      return &kEvent;
    case PARAM_STRING:
    case PARAM_CHAR_ARRAY:
      return &kText;
    default:
      return nullptr;
  }
}

}  // namespace

bool ParameterCodec::isExported(const AppParameter& parameter) const {
  return rulesOf(parameter) != nullptr;
}

FFUInt32 ParameterCodec::hostType(const AppParameter& parameter) const {
  const KindRules* rules = rulesOf(parameter);
  return rules ? rules->hostType : FF_FAIL;
}

bool ParameterCodec::isText(const AppParameter& parameter) const {
  const KindRules* rules = rulesOf(parameter);
  return rules && rules->text;
}

bool ParameterCodec::isRanged(const AppParameter& parameter) const {
  const KindRules* rules = rulesOf(parameter);
  return rules && rules->ranged;
}

FFMixed ParameterCodec::read(const AppParameter& parameter) const {
  const KindRules* rules = rulesOf(parameter);
  return rules ? rules->read(parameter, units_) : ffNumber(FF_FAIL);
}

bool ParameterCodec::write(AppParameter& parameter, FFMixed value) const {
  const KindRules* rules = rulesOf(parameter);
  return rules && rules->write(parameter, value, units_);
}

const char* ParameterCodec::display(const AppParameter& parameter, char* buffer,
                                    size_t size) const {
  const KindRules* rules = rulesOf(parameter);
  return rules ? rules->display(parameter, units_, buffer, size) : nullptr;
}
