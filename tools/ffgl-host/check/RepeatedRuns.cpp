/*
 * Lines up the results of several runs by group id and check id, then either merges them into one
 * result or words the differences. Both public functions start from the same gathering, which
 * gives each check one slot per run, holding a pointer into the caller's results or null. The runs
 * passed in must therefore outlive the gathered groups. Slots are compared by outcome alone, so
 * two failures with different texts count as the same.
 */
#include "check/RepeatedRuns.h"

#include <map>

namespace ffglhost {
namespace {

// A check as each run had it; null for a run that never came to it.
struct CheckOverRuns {
  // Indexed by run number from 0 and sized to the number of runs as soon as the check is first
  // seen, so a gathered check has at least one slot that is not null.
  std::vector<const CheckResult*> runs;
};

// A group as the runs had it, its checks in the order they first came.
struct GroupOverRuns {
  // The group in the earliest run that had it; the combined group takes everything but its checks
  // from here.
  const GroupResults* first = nullptr;
  std::vector<std::string> order;
  std::map<std::string, CheckOverRuns> checks;
};

// Every group and check of the runs, in the order they first came.
std::vector<GroupOverRuns> gathered(const std::vector<RunResults>& runs) {
  std::vector<GroupOverRuns> groups;
  // Positions rather than pointers, because groups may move its elements as it grows.
  std::map<std::string, size_t> groupAt;
  for (size_t run = 0; run < runs.size(); ++run)
    for (const GroupResults& group : runs[run].groups) {
      if (!groupAt.count(group.id)) {
        groupAt[group.id] = groups.size();
        groups.emplace_back();
        groups.back().first = &group;
      }
      GroupOverRuns& over = groups[groupAt[group.id]];
      for (const CheckResult& check : group.checks) {
        CheckOverRuns& each = over.checks[check.id];
        // Empty means the check is new: once sized, the vector has at least one slot, as this loop
        // only runs when there is a run.
        if (each.runs.empty()) {
          each.runs.resize(runs.size(), nullptr);
          over.order.push_back(check.id);
        }
        // An id that comes twice in one run keeps its first result.
        if (!each.runs[run]) each.runs[run] = &check;
      }
    }
  return groups;
}

// What a run's result for a check was, for telling outcomes apart.
enum class Had { Passed, Failed, NotRun, NotReached };

Had had(const CheckResult* result) {
  if (!result) return Had::NotReached;
  switch (result->status) {
    case Status::Passed:
      return Had::Passed;
    case Status::Failed:
      return Had::Failed;
    case Status::NotRun:
      break;
  }
  return Had::NotRun;
}

const char* wording(Had outcome) {
  switch (outcome) {
    case Had::Passed:
      return "passed";
    case Had::Failed:
      return "failed";
    case Had::NotRun:
      return "not run";
    case Had::NotReached:
      break;
  }
  return "not reached";
}

// "run 2", "runs 1 and 3", "runs 1, 3 and 4" (runs counted from 1).
std::string runsText(const std::vector<size_t>& runs) {
  std::string text = runs.size() == 1 ? "run " : "runs ";
  for (size_t i = 0; i < runs.size(); ++i)
    text += (i == 0 ? "" : i + 1 == runs.size() ? " and " : ", ") + std::to_string(runs[i] + 1);
  return text;
}

// The runs in which the check had that outcome.
std::vector<size_t> runsWith(const CheckOverRuns& check, Had outcome) {
  std::vector<size_t> found;
  for (size_t run = 0; run < check.runs.size(); ++run)
    if (had(check.runs[run]) == outcome) found.push_back(run);
  return found;
}

// A run that never reached the check differs from one that did, so passed followed by a null slot
// is a change.
bool changed(const CheckOverRuns& check) {
  for (const CheckResult* result : check.runs)
    if (had(result) != had(check.runs[0])) return true;
  return false;
}

}  // namespace

RunResults combinedRuns(const std::vector<RunResults>& runs) {
  // A single run is returned untouched, without folding repeated ids or rewording a text.
  if (runs.size() == 1) return runs[0];
  RunResults combined = runs.empty() ? RunResults() : runs[0];
  combined.groups.clear();
  for (const GroupOverRuns& over : gathered(runs)) {
    GroupResults group = *over.first;
    group.checks.clear();
    for (const std::string& id : over.order) {
      const CheckOverRuns& check = over.checks.at(id);
      const std::vector<size_t> failed = runsWith(check, Had::Failed);
      const CheckResult* chosen = nullptr;
      // Takes the earliest result there is, skipping runs that never reached the check; a failure,
      // if there is one, then replaces it.
      for (const CheckResult* result : check.runs) chosen = chosen ? chosen : result;
      if (!failed.empty()) chosen = check.runs[failed[0]];
      CheckResult result = *chosen;
      // With three runs and a failure only at index 1, the text becomes "failed in run 2 of 3: "
      // and the reason. A check that failed in every run keeps its text as it was.
      if (!failed.empty() && failed.size() < runs.size())
        result.text = "failed in " + runsText(failed) + " of " + std::to_string(runs.size()) +
                      ": " + result.text;
      group.checks.push_back(std::move(result));
    }
    combined.groups.push_back(std::move(group));
  }
  return combined;
}

std::vector<std::string> changedOutcomes(const std::vector<RunResults>& runs) {
  std::vector<std::string> lines;
  for (const GroupOverRuns& over : gathered(runs))
    for (const std::string& id : over.order) {
      const CheckOverRuns& check = over.checks.at(id);
      if (!changed(check)) continue;
      std::string line = id + ":";
      const char* separator = " ";
      for (Had outcome : {Had::Failed, Had::Passed, Had::NotRun, Had::NotReached}) {
        const std::vector<size_t> in = runsWith(check, outcome);
        if (in.empty()) continue;
        line += separator + std::string(wording(outcome)) + " in " + runsText(in);
        // The slot cannot be null here, since a null one is never Failed. Only the first failing
        // run's reason is quoted.
        if (outcome == Had::Failed) line += " (" + check.runs[in[0]]->text + ")";
        separator = ", ";
      }
      lines.push_back(line);
    }
  return lines;
}

}  // namespace ffglhost
