// What a check's failure means for the people who use the plugin. Every step of a check group
// declares one; there is no default.
#pragma once

namespace ffglhost {

enum class Severity {
  BreaksHosts,  // a host cannot list, load or draw the plugin, or its picture or state suffers
  // Only hosts that do what hosts differ on suffer: those that initialise a module twice, draw
  // without setting their own colour, read glGetError, keep their own copy of each value, pass
  // a short buffer, ...
  BreaksSomeHosts,
  Robustness,  // what only a faulty host sends: null records, made-up handles, bad indices
};

constexpr int kSeverityCount = 3;

// "breaks hosts", "breaks some hosts", "robustness".
const char* severityName(Severity severity);

}  // namespace ffglhost
