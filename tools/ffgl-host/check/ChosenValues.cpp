/*
 * Picks a value away from the default for each parameter that holds one, sends it, reads it back,
 * compares and words it. A ParameterState carries the value through all of these and points at its
 * ParameterInfo in the table, so the table must outlive the states and stay in place. Text
 * parameters use `text` and the others `number`; each function makes that choice by isText().
 */
#include "check/ChosenValues.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "check/Answers.h"

namespace ffglhost {
namespace {

// The element after the default's (the first when the default is the last or none).
float otherElement(const ParameterInfo& parameter) {
  const std::vector<OptionElement>& elements = parameter.options;
  if (elements.empty()) return pointInRange(parameter, 1.0f);
  for (size_t i = 0; i < elements.size(); ++i)
    if (elements[i].value == parameter.defaultValue)
      return elements[(i + 1) % elements.size()].value;
  return elements.front().value;
}

ParameterState chosenValue(const ParameterInfo& parameter) {
  ParameterState value;
  value.parameter = &parameter;
  if (parameter.isText()) {
    value.text = parameter.defaultText == "restored" ? "saved" : "restored";
  } else if (parameter.type == FF_TYPE_BOOLEAN) {
    // Any default other than 0 counts as on and flips to 0.
    value.number = parameter.defaultValue != 0.0f ? 0.0f : 1.0f;
  } else if (parameter.isOption()) {
    value.number = otherElement(parameter);
  } else {
    // A fifth of the way in from the far end: inside the range, and not where a clamp lands.
    const bool low = parameter.defaultValue < pointInRange(parameter, 0.5f);
    // In a range of 0 to 1, a default of 0 lies below the middle and takes the 0.8 point; a
    // default exactly in the middle takes the 0.2 point.
    value.number = pointInRange(parameter, low ? 0.8f : 0.2f);
  }
  return value;
}

}  // namespace

bool operator==(const ParameterState& a, const ParameterState& b) {
  // Parameters are compared by address, so states are equal only when they come from the same
  // table entry.
  if (a.read != b.read || a.parameter != b.parameter) return false;
  if (a.parameter && a.parameter->isText()) return a.text == b.text;
  // Compares the bits: 0.0 and -0.0 differ, while a NaN equals one with the same bits, which == on
  // floats would deny.
  return std::memcmp(&a.number, &b.number, sizeof a.number) == 0;
}

std::vector<ParameterState> chosenValues(const ParameterTable& table) {
  std::vector<ParameterState> values;
  for (const ParameterInfo& parameter : table.all())
    if (parameter.type != FF_TYPE_EVENT && !parameter.isBuffer())
      values.push_back(chosenValue(parameter));
  return values;
}

FFMixed sendValue(const Module& module, FFInstanceID instance, const ParameterState& value) {
  SetParameterStruct record;
  record.ParameterNumber = value.parameter->index;
  // A text goes as the address of the string inside `value`, which must live through the call; a
  // number goes as the float's bits in an integer, 1.0 as 0x3F800000.
  record.NewParameterValue = value.parameter->isText() ? ffPointer(value.text.c_str())
                                                       : ffNumber(ffFloatToBits(value.number));
  return module.call(FF_SETPARAMETER, &record, instance);
}

ParameterState readValue(const Module& module, FFInstanceID instance,
                         const ParameterInfo& parameter) {
  ParameterState value;
  value.parameter = &parameter;
  const FFMixed answer = module.call(FF_GETPARAMETER, parameter.index, instance);
  if (parameter.isText()) {
    const void* address = addressIn(answer);
    // A null address leaves `text` empty, and `read` tells that from a text that is really empty.
    value.read = address != nullptr;
    if (address) value.text = readText(address);
  } else {
    // The failure code is looked for in the raw integer, before its bits are taken as a float.
    value.read = answer.UIntValue != FF_FAIL;
    value.number = ffBitsToFloat(answer.UIntValue);
  }
  return value;
}

std::string valueText(const ParameterState& value) {
  if (!value.read) return "no value";
  if (value.parameter && value.parameter->isText()) return "\"" + value.text + "\"";
  // The fewest digits that read back as the same float: "0.2", not "0.200000003".
  char text[32];
  // Nine digits are enough for any float, so the loop needs no more: 0.2f stops at six, a third at
  // eight with "0.33333334". A NaN never equals itself and runs to the end.
  for (int digits = 6; digits <= 9; ++digits) {
    std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(value.number));
    if (std::strtof(text, nullptr) == value.number) break;
  }
  return text;
}

}  // namespace ffglhost
