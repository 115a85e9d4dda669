// Windows only: the tool keeps its texts, paths among them, in UTF-8; the system's wide calls
// take UTF-16.
#pragma once

#include <string>

namespace ffglhost {

std::wstring widened(const std::string& utf8);
std::string narrowed(const std::wstring& utf16);

// One argument of a command line as the C runtime's parser reads it back: quoted, with
// backslashes doubled only where they come before a quote.
std::wstring quotedArgument(const std::wstring& argument);

// The system's own words for an error code (GetLastError), without the line break it ends with.
std::string systemMessage(unsigned long code);

}  // namespace ffglhost
