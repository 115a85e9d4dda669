/*
 * Makes plugin answers printable: a word becomes FF_FAIL or hexadecimal, and a possibly
 * unterminated text is copied up to a limit.
 */
#include <cstring>

#include "plugin/FunctionNames.h"
#include "plugin/Module.h"

namespace ffglhost {

std::string describeAnswer(FFMixed answer) {
  const uint64_t bits = wholeBits(answer);
  if (bits == FF_FAIL) return "FF_FAIL";
  return hex(bits);
}

std::string readText(const void* address, size_t limit) {
  if (!address) return "";
  const char* text = static_cast<const char*>(address);
  return std::string(text, strnlen(text, limit));
}

}  // namespace ffglhost
