// The commands the tool prints for the user to run again (a check repeated in process, a fuzz run
// replayed): each word quoted as the system's shell reads it back whole.
#pragma once

#include <string>
#include <vector>

namespace ffglhost {

// The word as the shell reads it back: as it is when it holds nothing the shell would take
// apart, else quoted (single quotes on Linux, double quotes on Windows).
std::string shellWord(const std::string& word);

// The words, each quoted as needed, joined by spaces.
std::string shellCommand(const std::vector<std::string>& words);

}  // namespace ffglhost
