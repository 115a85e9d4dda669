// How the checks judge the plugin's answers, and how their messages name what they judged.
#pragma once

#include <functional>
#include <string>

#include "check/Checker.h"
#include "plugin/Driver.h"
#include "plugin/ParameterTable.h"

namespace ffglhost {

// Judging answers. FF_FAIL is the whole value 0xFFFFFFFF: its upper half must be zero on 64-bit.
Outcome expectFail(FFMixed answer);
Outcome expectSuccess(FFMixed answer);
Outcome expectNoAddress(FFMixed answer);  // null, or FF_FAIL
// A number answer with a zero upper half; fills `value`, else says why not.
bool readNumber(FFMixed answer, FFUInt32& value, std::string& reason);

// Is every byte a printable ASCII or UTF-8 byte (no control characters)?
bool printable(const std::string& text);
// "\"name\"" for messages, with the index: parameter 3 "duration".
std::string parameterLabel(const ParameterInfo& parameter);

// A fixed-size field of the info record: printable characters, then only zero bytes to its end;
// at least one character. A pass notes the text.
Outcome zeroFilledField(const char* field, size_t size, const char* what);
// FF_GETEXTENDEDINFO: a record whose texts are terminated and printable.
Outcome extendedInfoReadable(const Module& module);

// `judge` for each of the indices count, count + 1 and 0xFFFFFFFF, past the last of `count`;
// the first failure is named by its index ("index 6 answered 0x0 instead of FF_FAIL").
Outcome beyondTheLast(FFUInt32 count, const std::function<Outcome(FFUInt32 index)>& judge);

// One value of a parameter's range: the fraction `share` of the way from min to max (a whole
// number for an integer parameter); for a parameter without a range, `share` itself.
float pointInRange(const ParameterInfo& parameter, float share);

}  // namespace ffglhost
