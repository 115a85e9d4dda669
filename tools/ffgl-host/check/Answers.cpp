#include "check/Answers.h"

#include "plugin/FunctionNames.h"

namespace ffglhost {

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
  if (answer.PointerValue == nullptr) return pass();
  return expectFail(answer);
}

bool readNumber(FFMixed answer, FFUInt32& value, std::string& reason) {
  value = answer.UIntValue;
  if (upperBitsZero(answer)) return true;
  reason = "answered " + hex(wholeBits(answer)) + ": a number with a non-zero upper half";
  return false;
}

bool printable(const std::string& text) {
  for (unsigned char c : text)
    if (c < 0x20 || c == 0x7F) return false;
  return true;
}

std::string parameterLabel(const ParameterInfo& parameter) {
  return "parameter " + std::to_string(parameter.index) + " \"" + parameter.name + "\"";
}

}  // namespace ffglhost
