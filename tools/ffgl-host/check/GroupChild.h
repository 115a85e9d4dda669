// One run of a check group in a child process of its own (forked on Linux; on Windows the tool
// started again with the group named in a hidden argument). The child reports each step on a
// pipe as a line of tab-separated fields: "B" when a step begins, "P", "F" or "S" when it passed,
// failed or was skipped, each with the step's number, id, severity (its number) and title, and
// then whether the step is a check ("C") or one the group needs ("R"), or its result's text; "D"
// and the number when a silent step is done, "E" and why when the module cannot be used at all.
#pragma once

#include <functional>
#include <string>

#include "check/CheckGroups.h"
#include "check/ChildEnding.h"
#include "check/Selection.h"

namespace ffglhost {

struct GroupChildTask {
  const CheckGroup& group;
  const std::string& modulePath;
  Protocol protocol;
  const Selection& selection;
  int resumeAfter;     // the steps up to this one were reported by an earlier run
  bool blockAtResume;  // that step was a setup that crashed: skip the rest
  double timeout;      // seconds the child may go without a report line
};

// Runs the child to its end, handing `onLine` each report line as it comes.
ChildEnding runGroupChild(const GroupChildTask& task,
                          const std::function<void(const std::string&)>& onLine);

}  // namespace ffglhost
