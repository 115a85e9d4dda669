// `ffgl-host check`: every check group of the plugin's protocol in turn, each in child processes
// of its own, and the summary line, which names the protocol whose checks ran.
#include <string.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>

#include "Commands.h"
#include "check/CheckGroups.h"
#include "check/GroupRunner.h"
#include "check/ProtocolProbe.h"
#include "shared/Errors.h"

namespace ffglhost {

int runCheck(const CommandLine& line) {
  struct stat info {};
  if (stat(line.module.c_str(), &info) != 0)
    throw HostError("no plugin module at " + line.module + " (" + strerror(errno) + ")");
  const Protocol protocol = probeProtocol(line.module, line.timeout);
  Tally tally;
  for (const CheckGroup& group : checkGroups(protocol))
    runGroup(group, line.module, protocol, line.timeout, tally);
  const int total = tally.passed + tally.failed + tally.skipped;
  std::printf("%s: %d %s checks, %d passed, %d failed", line.module.c_str(), total, protocol.name(),
              tally.passed, tally.failed);
  if (tally.skipped) std::printf(", %d skipped", tally.skipped);
  std::printf("\n");
  return tally.failed == 0 && tally.skipped == 0 ? 0 : 1;
}

}  // namespace ffglhost
