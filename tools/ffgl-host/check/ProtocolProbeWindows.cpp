// The Windows side of the probe: the tool started again with a hidden argument, so that a module
// that crashes on loading or on FF_GETINFO does not take the run with it.
#include "check/ChildCommand.h"
#include "check/ChildProcessWindows.h"
#include "check/ProtocolProbe.h"
#include "shared/Errors.h"

namespace ffglhost {

Protocol probeProtocol(const std::string& modulePath, double timeout) {
  ChildProcess child([&modulePath](const std::string& reportHandle) {
    return std::vector<std::string>{kProbeChildCommand, reportHandle, modulePath};
  });
  std::string answer;
  // The answer has no line end: it is what stands pending when the child closes the pipe.
  const bool answered =
      child.readLines(timeout, [&answer](const std::string& line) { answer += line; });
  const ChildEnding ending = child.end(answered);
  (void)ending;
  answer += child.pending();
  return protocolOfAnswer(answer, modulePath);
}

}  // namespace ffglhost
