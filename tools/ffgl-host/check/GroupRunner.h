// The parent's side of `check` for one group: the group runs in a child process
// (check/GroupChild.h) that reports each check on a pipe as it starts and ends. A crash or a hang
// of the plugin is pinned on the running check, reported as a failure, and the group is run again
// from the check after it.
#pragma once

#include <string>

#include "check/CheckGroups.h"
#include "check/Results.h"
#include "check/Selection.h"
#include "check/Steps.h"

namespace ffglhost {

// Runs the group's selected checks to their end for a plugin of that protocol, printing a line
// for each check and keeping its result in `results`; gives a check `timeout` seconds before it
// counts as hanging. Throws HostError when a child says the module cannot be used at all.
void runGroup(const CheckGroup& group, const std::string& modulePath, Protocol protocol,
              double timeout, const Selection& selection, GroupResults& results);

// The step the parent reports when the plugin crashes or hangs between two steps of a group, a
// setup of every group's ("ffgl2.setup.between-checks").
const StepDeclaration& betweenChecks();

}  // namespace ffglhost
