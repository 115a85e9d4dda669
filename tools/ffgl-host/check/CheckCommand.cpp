// `ffgl-host check`: every selected check group of the plugin's protocol in turn, each in child
// processes of its own; the summary line, which names the protocol whose checks ran and counts
// the failures by severity; the report file; the exit status.
#include <cstdio>

#include "Commands.h"
#include "check/CheckGroups.h"
#include "check/CheckList.h"
#include "check/GroupRunner.h"
#include "check/ProtocolProbe.h"
#include "check/Reports.h"
#include "plugin/Driver.h"
#include "shared/Errors.h"

namespace ffglhost {
namespace {

void printSummary(const RunResults& results) {
  const int passed = results.count(Status::Passed), failed = results.count(Status::Failed),
            notRun = results.count(Status::NotRun);
  std::printf(
      "%s: %d %s checks, %d passed, %d failed (%d breaks hosts, %d breaks some hosts, %d "
      "robustness)",
      results.module.c_str(), passed + failed + notRun, results.protocol.c_str(), passed, failed,
      results.failures(Severity::BreaksHosts), results.failures(Severity::BreaksSomeHosts),
      results.failures(Severity::Robustness));
  if (notRun) std::printf(", %d not run", notRun);
  std::printf("\n");
  const int robustness = results.failures(Severity::Robustness);
  if (robustness == 1 && !results.strict)
    std::printf("The robustness failure (a call only a faulty host makes) counts with --strict.\n");
  if (robustness > 1 && !results.strict)
    std::printf(
        "The %d robustness failures (calls only a faulty host makes) count with --strict.\n",
        robustness);
}

// Runs the checks into `results`; throws HostError when the plugin cannot be checked at all.
void runChecks(const CommandLine& line, const Selection& selection, RunResults& results) {
  const std::string missing = missingModuleReason(line.module);
  if (!missing.empty()) throw HostError(missing);
  const Protocol protocol = probeProtocol(line.module, line.timeout);
  results.protocol = protocol.name();
  for (const CheckGroup* group : checkGroups(protocol)) {
    if (!selection.selectsGroup(group->id(protocol))) continue;
    results.groups.emplace_back();
    runGroup(*group, line.module, protocol, line.timeout, selection, results.groups.back());
  }
}

}  // namespace

int runCheck(const CommandLine& line) {
  if (line.listChecks) {
    printCheckList(stdout);
    return 0;
  }
  const Selection selection(line.only, line.skip);
  RunResults results;
  results.module = line.module;
  results.strict = line.strict;
  try {
    runChecks(line, selection, results);
  } catch (const HostError& error) {
    if (!line.report.empty()) {
      results.error = error.what();
      writeReport(results, line.report);
    }
    throw;
  }
  printSummary(results);
  if (!line.report.empty()) writeReport(results, line.report);
  return results.exitStatus();
}

}  // namespace ffglhost
