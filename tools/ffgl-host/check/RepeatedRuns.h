// `check --repeat N`: the results of N runs of the same checks made one, and the checks whose
// outcome changed between the runs (a flaky plugin's).
#pragma once

#include <string>
#include <vector>

#include "check/Results.h"

namespace ffglhost {

// One result for each check over the runs, in the order the checks first came: the first
// failure's when it failed in any run (its text then saying in which runs, when not in all), else
// the first run's. A check that a run never came to counts as not run in that run.
RunResults combinedRuns(const std::vector<RunResults>& runs);

// A line for each check whose outcome changed between the runs, saying in which runs it had each
// ("ffgl1.instances.draw-in-turn: failed in run 2 (plugin crashed ...), passed in runs 1 and 3").
std::vector<std::string> changedOutcomes(const std::vector<RunResults>& runs);

}  // namespace ffglhost
