// `ffgl-host check`: for each module named, every selected check group of the plugin's protocol
// in turn, each in child processes of its own (or with --in-process in the tool's own), as many
// times as --repeat asks, and the module's summary line, which names the protocol whose checks
// ran and counts the failures by severity; then the report file of them all, and the exit status:
// the highest of the modules'.
#include <algorithm>
#include <cstdio>
#include <vector>

#include "Commands.h"
#include "check/CheckGroups.h"
#include "check/CheckList.h"
#include "check/GroupRunner.h"
#include "check/ProtocolProbe.h"
#include "check/RepeatedRuns.h"
#include "check/Reports.h"
#include "check/RunSettings.h"
#include "plugin/CrashGuard.h"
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

// How the groups of `module` run, from the options: in child processes, or in this process with
// the command that repeats one check there.
RunMode runModeOf(const CommandLine& line, const std::string& module) {
  RunMode mode;
  mode.timeout = line.timeout;
  mode.inProcess = line.inProcess;
  mode.repeatCommand = {line.program, "check", module, "--in-process"};
  if (line.framesPerDraw > 1)
    mode.repeatCommand.insert(mode.repeatCommand.end(),
                              {"--frames", std::to_string(line.framesPerDraw)});
  mode.repeatCommand.push_back("--only");
  return mode;
}

// Runs the checks of `module` into `results`; throws HostError when the plugin cannot be checked
// at all.
void runChecks(const CommandLine& line, const std::string& module, const Selection& selection,
               RunResults& results) {
  const std::string missing = missingModuleReason(module);
  if (!missing.empty()) throw HostError(missing);
  const Protocol protocol =
      line.inProcess ? protocolHere(module) : probeProtocol(module, line.timeout);
  results.protocol = protocol.name();
  const RunMode mode = runModeOf(line, module);
  for (const CheckGroup* group : checkGroups(protocol)) {
    if (!selection.selectsGroup(group->id(protocol))) continue;
    results.groups.emplace_back();
    runGroup(*group, module, protocol, mode, selection, results.groups.back());
  }
}

// The checks of `module` run --repeat times into `runs`, each run with its summary, then the
// checks whose outcome changed between them. Throws HostError when the plugin cannot be checked at
// all, the run that found it so left as far as it came.
void repeatChecks(const CommandLine& line, const std::string& module, const Selection& selection,
                  std::vector<RunResults>& runs) {
  const size_t count = static_cast<size_t>(line.repeat);
  for (size_t run = 0; run < count; ++run) {
    runs.emplace_back();
    runs.back().module = module;
    runs.back().strict = line.strict;
    if (count > 1) std::printf("run %zu of %zu\n", run + 1, count);
    runChecks(line, module, selection, runs.back());
    if (count > 1) printSummary(runs.back());
  }
  if (count == 1) return;
  const std::vector<std::string> changes = changedOutcomes(runs);
  if (changes.empty())
    std::printf("%zu runs of %s: every check had the same outcome in each\n", count,
                module.c_str());
  else
    std::printf("%zu runs of %s: %zu %s changed outcome between runs\n", count, module.c_str(),
                changes.size(), changes.size() == 1 ? "check" : "checks");
  for (const std::string& change : changes) std::printf("  %s\n", change.c_str());
}

// One module's checks (its runs made one) and its summary line; a plugin that cannot be checked
// is one line on standard error, and its results hold why.
RunResults checkModule(const CommandLine& line, const std::string& module,
                       const Selection& selection) {
  std::vector<RunResults> runs;
  try {
    repeatChecks(line, module, selection, runs);
  } catch (const HostError& error) {
    RunResults results = combinedRuns(runs);
    results.error = error.what();
    std::fflush(stdout);
    std::fprintf(stderr, "ffgl-host: %s\n", error.what());
    return results;
  }
  const RunResults results = combinedRuns(runs);
  printSummary(results);
  return results;
}

}  // namespace

int runCheck(const CommandLine& line) {
  if (line.listChecks) {
    printCheckList(stdout);
    return 0;
  }
  const Selection selection(line.only, line.skip, line.skipFiles);
  setRunSettings({line.framesPerDraw, line.frameBudget});
  // With no child to fail, a crash in the plugin ends the tool, saying in which call and check.
  if (line.inProcess) installCrashGuard();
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
