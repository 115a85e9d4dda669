// `ffgl-host check`: for each module named, every selected check group of the plugin's protocol
// in turn, each in child processes of its own, and the module's summary line, which names the
// protocol whose checks ran and counts the failures by severity; then the report file of them
// all, and the exit status: the highest of the modules'.
#include <algorithm>
#include <cstdio>
#include <vector>

#include "Commands.h"
#include "check/CheckGroups.h"
#include "check/CheckList.h"
#include "check/GroupRunner.h"
#include "check/ProtocolProbe.h"
#include "check/Reports.h"
#include "check/RunSettings.h"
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

// Runs the checks of `module` into `results`; throws HostError when the plugin cannot be checked
// at all.
void runChecks(const std::string& module, double timeout, const Selection& selection,
               RunResults& results) {
  const std::string missing = missingModuleReason(module);
  if (!missing.empty()) throw HostError(missing);
  const Protocol protocol = probeProtocol(module, timeout);
  results.protocol = protocol.name();
  for (const CheckGroup* group : checkGroups(protocol)) {
    if (!selection.selectsGroup(group->id(protocol))) continue;
    results.groups.emplace_back();
    runGroup(*group, module, protocol, timeout, selection, results.groups.back());
  }
}

// One module's checks and its summary line; a plugin that cannot be checked is one line on
// standard error, and its results hold why.
RunResults checkModule(const CommandLine& line, const std::string& module,
                       const Selection& selection) {
  RunResults results;
  results.module = module;
  results.strict = line.strict;
  try {
    runChecks(module, line.timeout, selection, results);
    printSummary(results);
  } catch (const HostError& error) {
    results.error = error.what();
    std::fflush(stdout);
    std::fprintf(stderr, "ffgl-host: %s\n", error.what());
  }
  return results;
}

}  // namespace

int runCheck(const CommandLine& line) {
  if (line.listChecks) {
    printCheckList(stdout);
    return 0;
  }
  const Selection selection(line.only, line.skip);
  setRunSettings({line.frameBudget});
  std::vector<RunResults> runs;
  int status = 0;
  for (const std::string& module : line.modules) {
    runs.push_back(checkModule(line, module, selection));
    status = std::max(status, runs.back().exitStatus());
  }
  if (!line.report.empty()) writeReport(runs, line.report);
  return status;
}

}  // namespace ffglhost
