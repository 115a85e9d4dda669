/*
 * Words a plugin's answer for messages: FF_FAIL by name, others in hex.
 */
#include "plugin/Driver.h"
#include "plugin/FunctionNames.h"

namespace ffglhost {

std::string describeAnswer(FFMixed answer) {
  const uint64_t bits = wholeBits(answer);
  if (bits == FF_FAIL) return "FF_FAIL";
  return hex(bits);
}

}  // namespace ffglhost
