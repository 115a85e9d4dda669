#include "shared/ExceptionNames.h"

#include <cstdio>

namespace ffglhost {
namespace {

struct ExceptionName {
  unsigned long code;
  const char* name;
};

// The codes a faulty plugin ends a process with, as the system's headers name them.
const ExceptionName kNames[] = {
    {0xC0000005, "access violation"},
    {0xC000001D, "illegal instruction"},
    {0xC0000025, "noncontinuable exception"},
    {0xC000008C, "array bounds exceeded"},
    {0xC000008E, "float divide by zero"},
    {0xC0000090, "float invalid operation"},
    {0xC0000094, "integer divide by zero"},
    {0xC0000095, "integer overflow"},
    {0xC0000096, "privileged instruction"},
    {0xC00000FD, "stack overflow"},
    {0xC0000409, "stack buffer overrun"},
    {0xC0000374, "heap corruption"},
    {0x80000003, "breakpoint"},
    {0xC0000006, "in-page error"},
    {0xE06D7363, "C++ exception"},
};

}  // namespace

std::string exceptionText(unsigned long code) {
  char text[64];
  std::snprintf(text, sizeof text, "exception 0x%08lX", code);
  for (const ExceptionName& entry : kNames)
    if (entry.code == code) return std::string(text) + ", " + entry.name;
  return text;
}

bool isExceptionCode(unsigned long code) {
  // Errors and warnings carry severity bits 11 and 10 in the top two bits of the code.
  return (code & 0xC0000000ul) == 0xC0000000ul || (code & 0xC0000000ul) == 0x80000000ul ||
         code == 0xE06D7363ul;
}

}  // namespace ffglhost
