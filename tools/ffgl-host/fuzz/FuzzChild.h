// A fuzz child process: the plugin read for the generator, or a run's calls played
// (fuzz/RunPlayer.h), away from the tool, so that a crash or a hang of the plugin ends only the
// child. Forked on Linux (check/ForkedChild.h); on Windows the tool started again with a hidden
// argument, as check's groups are, the calls handed over in a file.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "check/ChildEnding.h"
#include "fuzz/FuzzCall.h"

namespace ffglhost {

struct FuzzChildTask {
  const std::string& modulePath;
  const std::vector<FuzzCall>* calls;  // the run to play; null to read the plugin
  double timeout;                      // seconds the child may go without a report line
};

// Runs the child to its end, handing `onLine` each report line as it comes.
ChildEnding runFuzzChild(const FuzzChildTask& task,
                         const std::function<void(const std::string&)>& onLine);

// Windows only: `--run-fuzz-child HANDLE MODULE [CALLS-FILE]`, the child's side: reads the plugin
// (no file) or plays the calls of the file, reporting on the inherited pipe HANDLE.
constexpr const char* kFuzzChildCommand = "--run-fuzz-child";
int runFuzzChildCommand(const std::vector<std::string>& arguments);

}  // namespace ffglhost
