// Windows only: the tool keeps its texts, paths among them, in UTF-8; the system's wide calls
// take UTF-16.
#pragma once

#include <string>

namespace ffglhost {

std::wstring widened(const std::string& utf8);
std::string narrowed(const std::wstring& utf16);

// The system's own words for an error code (GetLastError), without the line break it ends with.
std::string systemMessage(unsigned long code);

}  // namespace ffglhost
