// ffgl-host.exe's entry point: the wide command line made UTF-8, so that paths in any script
// reach the plugin loader whole; the hidden commands of the tool's own child processes.
#include <cstring>
#include <string>
#include <vector>

#include "ToolMain.h"
#include "check/ChildCommand.h"
#include "fuzz/FuzzChild.h"
#include "shared/WideText.h"

int wmain(int argc, wchar_t** argv) {
  using namespace ffglhost;
  std::vector<std::string> arguments;
  for (int i = 0; i < argc; ++i) arguments.push_back(narrowed(argv[i]));
  if (arguments.size() >= 2) {
    const std::vector<std::string> rest(arguments.begin() + 2, arguments.end());
    if (arguments[1] == kGroupChildCommand) return runGroupChildCommand(rest);
    if (arguments[1] == kProbeChildCommand) return runProbeChildCommand(rest);
    if (arguments[1] == kFuzzChildCommand) return runFuzzChildCommand(rest);
  }
  std::vector<char*> pointers;
  for (std::string& argument : arguments) pointers.push_back(&argument[0]);
  pointers.push_back(nullptr);
  return runTool(argc, pointers.data());
}
