// What the process holds besides the plugin's answers, for the unload checks: its threads, and
// whether a module file is still mapped into it.
#pragma once

#include <string>
#include <vector>

namespace ffglhost {

// The process's threads now, each by its name where the system keeps one ("" where not).
std::vector<std::string> processThreads();

// Is the module at `path` loaded in this process (after it was unloaded: did it stay)?
bool moduleLoaded(const std::string& path);

}  // namespace ffglhost
