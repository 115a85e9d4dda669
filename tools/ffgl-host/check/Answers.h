// How the checks judge the plugin's answers, and how their messages name what they judged.
#pragma once

#include <string>

#include "check/Checker.h"
#include "plugin/Module.h"
#include "plugin/ParameterTable.h"

namespace ffglhost {

// Judging answers. FF_FAIL is the whole value 0xFFFFFFFF: its upper half must be zero on 64-bit.
Outcome expectFail(FFMixed answer);
Outcome expectSuccess(FFMixed answer);
Outcome expectNoAddress(FFMixed answer);  // null, or FF_FAIL
// A number answer with a zero upper half; fills `value`, else says why not.
bool readNumber(FFMixed answer, FFUInt32& value, std::string& reason);

// The instance an FF_INSTANTIATEGL answer names; null when it names none.
inline FFInstanceID instanceIn(FFMixed answer) { return const_cast<void*>(addressOf(answer)); }

// Is every byte a printable ASCII or UTF-8 byte (no control characters)?
bool printable(const std::string& text);
// "\"name\"" for messages, with the index: parameter 3 "duration".
std::string parameterLabel(const ParameterInfo& parameter);

}  // namespace ffglhost
