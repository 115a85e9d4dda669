// What the process holds besides the plugin's answers, for the unload checks: its threads, and
// whether a module file is still mapped into it.
#pragma once

#include <string>
#include <vector>

namespace ffglhost {

struct ProcessThread {
  unsigned long id = 0;  // the system's thread id, unique among the process's live threads
  std::string name;      // where the system keeps one; "" where not
};

// The process's threads now.
std::vector<ProcessThread> processThreads();

// Is the module at `path` loaded in this process (after it was unloaded: did it stay)?
bool moduleLoaded(const std::string& path);

}  // namespace ffglhost
