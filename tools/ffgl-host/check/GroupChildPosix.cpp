// The Linux side of a group's child: a fork that runs the group and reports on a pipe.
#include "check/Checker.h"
#include "check/ForkedChild.h"
#include "check/GroupChild.h"

namespace ffglhost {

ChildEnding runGroupChild(const GroupChildTask& task,
                          const std::function<void(const std::string&)>& onLine) {
  return runForked(
      [&task](int reportFd) {
        Checker checker(reportFd, task.resumeAfter, task.blockAtResume, task.selection);
        task.group.run(checker, task.modulePath, task.protocol);
      },
      task.timeout, onLine);
}

}  // namespace ffglhost
