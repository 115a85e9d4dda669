// Windows only: an exception code as a crash report names it.
#pragma once

#include <string>

namespace ffglhost {

// "exception 0xC0000005, access violation"; the code alone for one without a name here.
std::string exceptionText(unsigned long code);

// Is this process exit code an exception's code (one that ended a process nobody caught it in)?
bool isExceptionCode(unsigned long code);

}  // namespace ffglhost
