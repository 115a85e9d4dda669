// Linux: work done in a forked child process that reports on a pipe, line by line, while the
// parent watches with poll, so that a crash ends only the child and a hang is cut off. What the
// child writes to its standard output (the plugin's own output) is kept apart and handed back.
// Check groups (check/GroupChild.h) and fuzz runs (fuzz/FuzzChild.h) run in it.
#pragma once

#include <functional>
#include <string>

#include "check/ChildEnding.h"

namespace ffglhost {

// Forks; the child does `work` with the pipe's write end and exits with status 0 when it returns.
// The parent hands `onLine` each report line as it comes and kills the child when it has been
// silent for `timeout` seconds. Throws HostError when there is no pipe or no fork.
ChildEnding runForked(const std::function<void(int reportFd)>& work, double timeout,
                      const std::function<void(const std::string&)>& onLine);

}  // namespace ffglhost
