// The parent's side of `check` for one group: the group runs in a forked child that reports each
// check on a pipe as it starts and ends. A crash or a hang of the plugin is pinned on the running
// check, reported as a failure, and the group is run again from the check after it.
#pragma once

#include <string>

#include "check/CheckGroups.h"

namespace ffglhost {

// Checks reported so far, over all groups.
struct Tally {
  int passed = 0;
  int failed = 0;
  int skipped = 0;
};

// Runs the group to its end for a plugin of that protocol, printing a line for each check and
// counting it in `tally`; gives a check `timeout` seconds before it counts as hanging. Throws
// HostError when a child says the module cannot be used at all.
void runGroup(const CheckGroup& group, const std::string& modulePath, Protocol protocol,
              double timeout, Tally& tally);

}  // namespace ffglhost
