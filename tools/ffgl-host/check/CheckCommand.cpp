// `ffgl-host check`: every check group in turn, each in child processes of its own, and the
// summary line.
#include <string.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>

#include "Commands.h"
#include "check/CheckGroups.h"
#include "check/GroupRunner.h"
#include "shared/Errors.h"

namespace ffglhost {

int runCheck(const CommandLine& line) {
  struct stat info {};
  if (stat(line.module.c_str(), &info) != 0)
    throw HostError("no plugin module at " + line.module + " (" + strerror(errno) + ")");
  Tally tally;
  for (const CheckGroup& group : checkGroups()) runGroup(group, line.module, line.timeout, tally);
  const int total = tally.passed + tally.failed + tally.skipped;
  std::printf("%s: %d checks, %d passed, %d failed", line.module.c_str(), total, tally.passed,
              tally.failed);
  if (tally.skipped) std::printf(", %d skipped", tally.skipped);
  std::printf("\n");
  return tally.failed == 0 && tally.skipped == 0 ? 0 : 1;
}

}  // namespace ffglhost
