/*
 * Parses the command line's assignments with the parameter table, and stops at the first timed one
 * that no frame of the run would reach.
 */
#include "frames/Settings.h"

#include <cstdio>

#include "shared/Errors.h"

namespace ffglhost {

std::vector<Setting> resolveSets(const ParameterTable& table, const CommandLine& line) {
  std::vector<Setting> settings;
  for (const std::string& assignment : line.sets)
    settings.push_back(table.parse(assignment, false));
  return settings;
}

Schedule resolveSchedule(const ParameterTable& table, const CommandLine& line, double lastTime) {
  std::vector<TimedSetting> timed;
  for (const TimedAssignment& at : line.ats) {
    // The end itself is refused: with lastTime 10, a setting at 10 throws and one at 9.9 passes. A
    // negative lastTime skips the test.
    if (lastTime >= 0 && at.time >= lastTime) {
      char text[128];
      std::snprintf(text, sizeof text, "--at %g:%s comes after the end of the run (%g s)", at.time,
                    at.assignment.c_str(), lastTime);
      throw HostError(text);
    }
    timed.push_back({at.time, table.parse(at.assignment, true)});
  }
  return Schedule(std::move(timed));
}

}  // namespace ffglhost
