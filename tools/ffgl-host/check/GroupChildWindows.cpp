// The Windows side of a group's child: there is no fork, so the tool starts itself again with
// the group named in a hidden argument (check/ChildCommand.h) and reads its report on a pipe.
#include "check/ChildCommand.h"
#include "check/ChildProcessWindows.h"
#include "check/GroupChild.h"
#include "check/RunSettings.h"

namespace ffglhost {

ChildEnding runGroupChild(const GroupChildTask& task,
                          const std::function<void(const std::string&)>& onLine) {
  ChildProcess child([&task](const std::string& reportHandle) {
    std::vector<std::string> arguments = {kGroupChildCommand,
                                          task.protocol == Protocol::FFGL_2 ? "2" : "1",
                                          task.group.slug,
                                          std::to_string(task.resumeAfter),
                                          task.blockAtResume ? "1" : "0",
                                          reportHandle,
                                          task.modulePath};
    for (const std::string& name : task.selection.only())
      arguments.insert(arguments.end(), {"--only", name});
    for (const std::string& name : task.selection.skip())
      arguments.insert(arguments.end(), {"--skip", name});
    if (runSettings().framesPerDraw > 1)
      arguments.insert(arguments.end(), {"--frames", std::to_string(runSettings().framesPerDraw)});
    if (runSettings().frameBudgetMs > 0)
      arguments.insert(arguments.end(),
                       {"--frame-budget", std::to_string(runSettings().frameBudgetMs)});
    return arguments;
  });
  const bool answered = child.readLines(task.timeout, onLine);
  return child.end(answered);
}

}  // namespace ffglhost
