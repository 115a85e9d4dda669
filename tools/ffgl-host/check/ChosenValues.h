// Values a user leaves on an instance after moving every control, for the checks that compare
// instances given them: each of the parameter's own kind and inside its range, away from its
// default. Events (a press, not a value) and buffers (filled by the host's audio) take none.
#pragma once

#include <string>
#include <vector>

#include "plugin/Driver.h"
#include "plugin/ParameterTable.h"

namespace ffglhost {

// A parameter's value as a host sends, reads back and saves it.
struct ParameterState {
  const ParameterInfo* parameter = nullptr;
  float number = 0.0f;  // every type but text
  std::string text;     // text and FFGL 2's file
  bool read = true;     // false when FF_GETPARAMETER gave no value to read
  friend bool operator==(const ParameterState& a, const ParameterState& b);
};

// A value for each parameter but events and buffers, in the table's order: a float or integer
// at the far end of its range from its default, a switch flipped, an option's next element, a
// text of its own.
std::vector<ParameterState> chosenValues(const ParameterTable& table);

// FF_SETPARAMETER with the value; the raw answer.
FFMixed sendValue(const Module& module, FFInstanceID instance, const ParameterState& value);
// FF_GETPARAMETER of the same parameter, as a host reads it to save it.
ParameterState readValue(const Module& module, FFInstanceID instance,
                         const ParameterInfo& parameter);

// "0.8", "\"restored\"", or "no value", for messages.
std::string valueText(const ParameterState& value);

}  // namespace ffglhost
