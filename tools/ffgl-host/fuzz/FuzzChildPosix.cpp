// The Linux side of a fuzz child: a fork that reports on a pipe.
#include "check/Checker.h"
#include "check/ForkedChild.h"
#include "fuzz/FuzzChild.h"
#include "fuzz/RunPlayer.h"

namespace ffglhost {

ChildEnding runFuzzChild(const FuzzChildTask& task,
                         const std::function<void(const std::string&)>& onLine) {
  return runForked(
      [&task](int reportFd) {
        const ReportSink sink = pipeTo(reportFd);
        if (task.calls)
          playRun(task.modulePath, *task.calls, sink);
        else
          describeForFuzzing(task.modulePath, sink);
      },
      task.timeout, onLine);
}

}  // namespace ffglhost
