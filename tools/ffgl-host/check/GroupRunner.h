// The parent's side of `check` for one group: the group runs in a child process
// (check/GroupChild.h) that reports each check on a pipe as it starts and ends. A crash or a hang
// of the plugin is pinned on the running check, reported as a failure, and the group is run again
// from the check after it. With --in-process the group runs in the tool's own process instead,
// for a debugger, and its FAIL lines end with the command that repeats that one check.
#pragma once

#include <string>
#include <vector>

#include "check/CheckGroups.h"
#include "check/Results.h"
#include "check/Selection.h"
#include "check/Steps.h"

namespace ffglhost {

// How the groups run.
struct RunMode {
  double timeout = 10.0;   // seconds a check may take in a child before it counts as hanging
  bool inProcess = false;  // in the tool's own process: no crash isolation, no timeout
  // The command that repeats one check in process, the check's id left out: "ffgl-host check
  // MODULE --in-process --only"; a FAIL line in process ends with it and the id.
  std::vector<std::string> repeatCommand;
};

// Runs the group's selected checks to their end for a plugin of that protocol, printing a line
// for each check and keeping its result in `results`. Throws HostError when the module cannot be
// used at all.
void runGroup(const CheckGroup& group, const std::string& modulePath, Protocol protocol,
              const RunMode& mode, const Selection& selection, GroupResults& results);

// The step the parent reports when the plugin crashes or hangs between two steps of a group, a
// setup of every group's ("ffgl2.setup.between-checks").
const StepDeclaration& betweenChecks();

}  // namespace ffglhost
