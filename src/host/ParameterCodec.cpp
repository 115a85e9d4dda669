#include "host/ParameterCodec.h"

#include <cstdio>

namespace {

using FloatUnits = ParameterCodec::FloatUnits;

// One kind's rules. Floats take the codec's units; the other kinds ignore them.
struct KindRules {
  FFUInt32 hostType;
  bool text;
  FFMixed (*read)(const AppParameter& parameter, FloatUnits units);
  bool (*write)(AppParameter& parameter, FFMixed value, FloatUnits units);
  const char* (*display)(const AppParameter& parameter, char* buffer, size_t size);
};

FFMixed readFloat(const AppParameter& parameter, FloatUnits units) {
  const float value =
      units == FloatUnits::Normalized ? parameter.getNormalizedValue() : parameter.getFloat();
  return ffNumber(ffFloatToBits(value));
}

bool writeFloat(AppParameter& parameter, FFMixed value, FloatUnits units) {
  const float hostValue = ffBitsToFloat(value.UIntValue);
  if (units == FloatUnits::Actual) {
    parameter.setFloat(hostValue);
    return true;
  }
  const double min = parameter.getMin(), max = parameter.getMax();
  parameter.setFloat(static_cast<float>(min + (max - min) * hostValue));
  return true;
}

const char* displayFloat(const AppParameter& parameter, char* buffer, size_t size) {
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

const char* displaySwitch(const AppParameter& parameter, char* buffer, size_t size) {
  std::snprintf(buffer, size, "%d", parameter.getBool() ? 1 : 0);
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

const char* displayText(const AppParameter& parameter, char*, size_t) {
  return parameter.getString();
}

constexpr KindRules kFloat{FF_TYPE_STANDARD, false, readFloat, writeFloat, displayFloat};
constexpr KindRules kSwitch{FF_TYPE_BOOLEAN, false, readSwitch, writeSwitch, displaySwitch};
constexpr KindRules kEvent{FF_TYPE_EVENT, false, readSwitch, writeSwitch, displaySwitch};
constexpr KindRules kText{FF_TYPE_TEXT, true, readText, writeText, displayText};

// The rules of a kind; null for a kind the host is not shown.
const KindRules* rulesOf(const AppParameter& parameter) {
  switch (parameter.getKind()) {
    case PARAM_FLOAT: return &kFloat;
    case PARAM_BOOL: return &kSwitch;
    case PARAM_EVENT: return &kEvent;
    case PARAM_STRING:
    case PARAM_CHAR_ARRAY: return &kText;
    default: return nullptr;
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
  return rules ? rules->display(parameter, buffer, size) : nullptr;
}
