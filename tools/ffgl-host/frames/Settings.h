// The command line's parameter settings resolved against the plugin's parameter table.
#pragma once

#include <vector>

#include "Options.h"
#include "frames/Schedule.h"
#include "plugin/ParameterTable.h"

namespace ffglhost {

// `--set` values in command-line order; throws HostError for unknown names or bad values.
std::vector<Setting> resolveSets(const ParameterTable& table, const CommandLine& line);

// `--at` values as a schedule; `lastTime` (seconds, < 0 for none) refuses later times.
Schedule resolveSchedule(const ParameterTable& table, const CommandLine& line, double lastTime);

}  // namespace ffglhost
