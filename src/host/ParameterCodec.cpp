#include "host/ParameterCodec.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "platform/ffgl2/FFGL2.h"

namespace {

using FloatUnits = ParameterCodec::FloatUnits;

constexpr char kMinusSign[] = "\u2212";  // a typographic minus for negative values, UTF-8

// One kind's rules. Every rule may ask which host generation the codec speaks to, and what the
// host last sent the parameter.
struct KindRules {
  FFUInt32 hostType;
  bool text;
  bool ranged;
  FFMixed (*read)(const AppParameter& parameter, const SentValue& sent, FloatUnits units);
  bool (*write)(AppParameter& parameter, SentValue& sent, FFMixed value, FloatUnits units);
  const char* (*display)(const AppParameter& parameter, const SentValue& sent, FloatUnits units,
                         char* buffer, size_t size);
};

FFMixed readFloat(const AppParameter& parameter, const SentValue&, FloatUnits units) {
  const float value =
      units == FloatUnits::Normalized ? parameter.getNormalizedValue() : parameter.getFloat();
  return ffNumber(ffFloatToBits(value));
}

bool writeFloat(AppParameter& parameter, SentValue&, FFMixed value, FloatUnits units) {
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
  const AppParameterFormat& format = parameter.format;
  const float value = parameter.getFloat() * format.scale;
  const int decimals = format.decimals < 0 ? 0 : format.decimals > 6 ? 6 : format.decimals;
  char digits[64];
  std::snprintf(digits, sizeof digits, "%.*f", decimals, std::fabs(value));
  const bool roundsToZero = std::strspn(digits, "0.") == std::strlen(digits);
  const char* sign = value < 0.0f && !roundsToZero ? kMinusSign : "";
  std::snprintf(buffer, size, "%s%s%s", sign, digits, format.unit.c_str());
  return buffer;
}

const char* displayFloat(const AppParameter& parameter, const SentValue&, FloatUnits units,
                         char* buffer, size_t size) {
  if (units == FloatUnits::Actual) return displayWithUnit(parameter, buffer, size);
  std::snprintf(buffer, size, "%0.2f", parameter.getFloat());
  return buffer;
}

FFMixed readSwitch(const AppParameter& parameter, const SentValue&, FloatUnits) {
  return ffNumber(ffFloatToBits(parameter.getBool() ? 1.0f : 0.0f));
}

bool writeSwitch(AppParameter& parameter, SentValue&, FFMixed value, FloatUnits) {
  parameter.setBool(ffBitsToFloat(value.UIntValue) != 0.0f);  // NaN compares unequal: on
  return true;
}

const char* displaySwitch(const AppParameter& parameter, const SentValue&, FloatUnits, char* buffer,
                          size_t size) {
  std::snprintf(buffer, size, "%d", parameter.getBool() ? 1 : 0);
  return buffer;
}

// An event's flag changes once per action the app takes. FFGL 1.5 hosts set it to either value
// themselves; FFGL 2 hosts send 1 on a press and 0 on the release, so there the press alone
// turns the flag over, and the host reads back what it sent.
bool isHeld(const AppParameter& parameter, const SentValue& sent, FloatUnits units) {
  return units == FloatUnits::Actual ? sent.held : parameter.getBool();
}

FFMixed readEvent(const AppParameter& parameter, const SentValue& sent, FloatUnits units) {
  return ffNumber(ffFloatToBits(isHeld(parameter, sent, units) ? 1.0f : 0.0f));
}

bool writeEvent(AppParameter& parameter, SentValue& sent, FFMixed value, FloatUnits units) {
  const bool pressed = ffBitsToFloat(value.UIntValue) != 0.0f;  // NaN compares unequal: pressed
  if (units == FloatUnits::Normalized) {
    parameter.setBool(pressed);
    return true;
  }
  if (pressed && !sent.held) parameter.setBool(!parameter.getBool());
  sent.held = pressed;
  return true;
}

const char* displayEvent(const AppParameter& parameter, const SentValue& sent, FloatUnits units,
                         char* buffer, size_t size) {
  std::snprintf(buffer, size, "%d", isHeld(parameter, sent, units) ? 1 : 0);
  return buffer;
}

FFMixed readText(const AppParameter& parameter, const SentValue&, FloatUnits) {
  return ffPointer(parameter.getString());
}

bool writeText(AppParameter& parameter, SentValue&, FFMixed value, FloatUnits) {
  const char* text = static_cast<const char*>(value.PointerValue);
  if (!text) return false;
  parameter.setString(text);
  return true;
}

const char* displayText(const AppParameter& parameter, const SentValue&, FloatUnits, char*,
                        size_t) {
  return parameter.getString();
}

// A buffer's elements travel only one by one; as a whole it holds no value a host can set.
FFMixed readBuffer(const AppParameter&, const SentValue&, FloatUnits) { return ffNumber(0); }

bool writeBuffer(AppParameter&, SentValue&, FFMixed, FloatUnits) { return false; }

const char* displayBuffer(const AppParameter&, const SentValue&, FloatUnits, char* buffer,
                          size_t size) {
  if (size > 0) buffer[0] = '\0';
  return buffer;
}

// Element i of an option selects the value i. A host sends one of those values; a value between
// two chooses the nearer element, and the host reads back what it sent, as it does for a float.
int nearestOption(float value) { return static_cast<int>(std::lround(value)); }

FFMixed readOption(const AppParameter& parameter, const SentValue& sent, FloatUnits) {
  const int chosen = parameter.getOption();
  const bool hostsChoice = nearestOption(sent.choice) == chosen;
  return ffNumber(ffFloatToBits(hostsChoice ? sent.choice : static_cast<float>(chosen)));
}

bool writeOption(AppParameter& parameter, SentValue& sent, FFMixed value, FloatUnits) {
  const float hostValue = ffBitsToFloat(value.UIntValue);
  const float last = static_cast<float>(parameter.getElementCount() - 1);
  if (std::isnan(hostValue) || last < 0.0f) return false;
  sent.choice = hostValue < 0.0f ? 0.0f : hostValue > last ? last : hostValue;
  parameter.setOption(nearestOption(sent.choice));
  return true;
}

const char* displayOption(const AppParameter& parameter, const SentValue&, FloatUnits, char* buffer,
                          size_t size) {
  const int chosen = parameter.getOption();
  const bool named = chosen >= 0 && chosen < parameter.getElementCount();
  std::snprintf(buffer, size, "%s", named ? parameter.options[chosen].c_str() : "");
  return buffer;
}

constexpr KindRules kFloat{FF_TYPE_STANDARD, false, true, readFloat, writeFloat, displayFloat};
constexpr KindRules kSwitch{FF_TYPE_BOOLEAN, false, false, readSwitch, writeSwitch, displaySwitch};
constexpr KindRules kEvent{FF_TYPE_EVENT, false, false, readEvent, writeEvent, displayEvent};
constexpr KindRules kText{FF_TYPE_TEXT, true, false, readText, writeText, displayText};
constexpr KindRules kBuffer{FF_TYPE_BUFFER, false, false, readBuffer, writeBuffer, displayBuffer};
constexpr KindRules kOption{FF_TYPE_OPTION, false, true, readOption, writeOption, displayOption};

// The rules of a kind; null for a kind the host is not shown. Buffers and options exist only
// for FFGL 2 hosts.
const KindRules* rulesOf(const AppParameter& parameter, FloatUnits units) {
  switch (parameter.getKind()) {
    case PARAM_BUFFER:
      return units == FloatUnits::Actual ? &kBuffer : nullptr;
    case PARAM_OPTION:
      return units == FloatUnits::Actual ? &kOption : nullptr;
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
  return rulesOf(parameter, units_) != nullptr;
}

FFUInt32 ParameterCodec::hostType(const AppParameter& parameter) const {
  const KindRules* rules = rulesOf(parameter, units_);
  return rules ? rules->hostType : FF_FAIL;
}

bool ParameterCodec::isText(const AppParameter& parameter) const {
  const KindRules* rules = rulesOf(parameter, units_);
  return rules && rules->text;
}

bool ParameterCodec::isRanged(const AppParameter& parameter) const {
  const KindRules* rules = rulesOf(parameter, units_);
  return rules && rules->ranged;
}

FFMixed ParameterCodec::read(const AppParameter& parameter, const SentValue& sent) const {
  const KindRules* rules = rulesOf(parameter, units_);
  return rules ? rules->read(parameter, sent, units_) : ffNumber(FF_FAIL);
}

bool ParameterCodec::write(AppParameter& parameter, SentValue& sent, FFMixed value) const {
  const KindRules* rules = rulesOf(parameter, units_);
  return rules && rules->write(parameter, sent, value, units_);
}

const char* ParameterCodec::display(const AppParameter& parameter, const SentValue& sent,
                                    char* buffer, size_t size) const {
  const KindRules* rules = rulesOf(parameter, units_);
  return rules ? rules->display(parameter, sent, units_, buffer, size) : nullptr;
}

FFUInt32 ParameterCodec::usage(const AppParameter& parameter) const {
  const bool fft = isExported(parameter) && parameter.getKind() == PARAM_BUFFER && parameter.fft;
  return fft ? FF_USAGE_FFT : FF_USAGE_STANDARD;
}

bool ParameterCodec::writeElement(AppParameter& parameter, FFUInt32 element, FFMixed value) const {
  if (!isExported(parameter) || element >= static_cast<FFUInt32>(parameter.getElementCount()))
    return false;
  return parameter.setElement(static_cast<int>(element), ffBitsToFloat(value.UIntValue));
}

FFMixed ParameterCodec::readElement(const AppParameter& parameter, FFUInt32 element) const {
  if (!isExported(parameter) || element >= static_cast<FFUInt32>(parameter.getElementCount()))
    return ffNumber(FF_FAIL);
  const int index = static_cast<int>(element);
  const float value =
      parameter.getKind() == PARAM_OPTION ? static_cast<float>(index) : parameter.getElement(index);
  return ffNumber(ffFloatToBits(value));
}
