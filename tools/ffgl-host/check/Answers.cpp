/*
 * Turns raw answers, records and texts into outcomes whose reasons say what was seen. The judges
 * of FF_FAIL and FF_SUCCESS compare the whole value and look at the lower half only to word the
 * failure. Their reasons start with "answered", so that a caller can put the index, bin or code in
 * front.
 */
#include "check/Answers.h"

#include <cmath>
#include <cstring>

#include "plugin/FunctionNames.h"

namespace ffglhost {

// An answer of 0x1FFFFFFFF has the lower half of FF_FAIL and still fails, with a message of its
// own.
Outcome expectFail(FFMixed answer) {
  const uint64_t bits = wholeBits(answer);
  if (bits == FF_FAIL) return pass();
  if (answer.UIntValue == FF_FAIL)
    return failure("answered FF_FAIL with a non-zero upper half (" + hex(bits) + ")");
  return failure("answered " + hex(bits) + " instead of FF_FAIL");
}

Outcome expectSuccess(FFMixed answer) {
  const uint64_t bits = wholeBits(answer);
  if (bits == FF_SUCCESS) return pass();
  if (answer.UIntValue == FF_SUCCESS)
    return failure("answered FF_SUCCESS with a non-zero upper half (" + hex(bits) + ")");
  return failure("answered " + describeAnswer(answer) + " instead of FF_SUCCESS");
}

Outcome expectNoAddress(FFMixed answer) {
  // Null has to be let through first, since expectFail would reject it.
  if (answer.PointerValue == nullptr) return pass();
  return expectFail(answer);
}

bool readNumber(FFMixed answer, FFUInt32& value, std::string& reason) {
  // Filled even when the answer is then refused, so the result must be looked at before the value
  // is used.
  value = answer.UIntValue;
  if (upperBitsZero(answer)) return true;
  reason = "answered " + hex(wholeBits(answer)) + ": a number with a non-zero upper half";
  return false;
}

bool printable(const std::string& text) {
  // Unsigned, because UTF-8 bytes from 0x80 up would be negative in a signed char and be taken for
  // control characters.
  for (unsigned char c : text)
    if (c < 0x20 || c == 0x7F) return false;
  return true;
}

std::string parameterLabel(const ParameterInfo& parameter) {
  return "parameter " + std::to_string(parameter.index) + " \"" + parameter.name + "\"";
}

Outcome zeroFilledField(const char* field, size_t size, const char* what) {
  // Bounded, as the text may fill the field without a terminator. With "Blur" in 16 bytes the
  // length is 4, and bytes 4 to 15 must be zero.
  size_t length = strnlen(field, size);
  if (length == 0) return failure(std::string(what) + " is empty");
  for (size_t i = 0; i < length; ++i) {
    const unsigned char c = static_cast<unsigned char>(field[i]);
    if (c < 0x20 || c > 0x7E)
      return failure(std::string(what) + " has an unprintable byte " + hex(c) + " at " +
                     std::to_string(i));
  }
  for (size_t i = length; i < size; ++i)
    if (field[i] != '\0')
      return failure(std::string(what) + " has a stray byte after its terminator, at " +
                     std::to_string(i));
  return pass("\"" + std::string(field, length) + "\"");
}

Outcome extendedInfoReadable(const Module& module) {
  const FFMixed answer = module.call(FF_GETEXTENDEDINFO, 0u);
  const auto* extended = static_cast<const PluginExtendedInfoStruct*>(addressIn(answer));
  if (!extended) return failure("answered " + describeAnswer(answer));
  for (const char* text : {extended->Description, extended->About}) {
    if (!text) continue;
    const size_t length = strnlen(text, 4096);
    // A length equal to the bound means no terminator was found; 4095 characters still pass.
    if (length == 4096) return failure("a text runs past 4096 bytes without a terminator");
    if (!printable(std::string(text, length))) return failure("a text has control characters");
  }
  if (extended->FreeFrameExtendedDataSize > 0 && !extended->FreeFrameExtendedDataBlock)
    return failure("extended data of " + std::to_string(extended->FreeFrameExtendedDataSize) +
                   " bytes without a block");
  return pass();
}

Outcome beyondTheLast(FFUInt32 count, const std::function<Outcome(FFUInt32 index)>& judge) {
  for (FFUInt32 index : {count, count + 1, 0xFFFFFFFFu}) {
    const Outcome outcome = judge(index);
    if (!outcome.passed) return failure("index " + std::to_string(index) + " " + outcome.reason);
  }
  return pass();
}

float pointInRange(const ParameterInfo& parameter, float share) {
  if (!parameter.ranged) return share;
  // From 0 to 10, a share of 0.25 gives 2.5, or 3 for an integer parameter, as std::round takes
  // halves away from zero.
  const float value = parameter.min + share * (parameter.max - parameter.min);
  return parameter.type == FF_TYPE_INTEGER ? std::round(value) : value;
}

}  // namespace ffglhost
