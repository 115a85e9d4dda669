// What a check's failure means for the people who use the plugin. Every step of a check group
// declares one; there is no default.
#pragma once

namespace ffglhost {

enum class Severity {
  BreaksHosts,      // a host cannot list, load or draw the plugin, or its picture or state suffers
  BreaksSomeHosts,  // behaviour the standard leaves open and hosts differ on
  Robustness,       // what only a faulty host sends: null records, made-up handles, bad indices
};

constexpr int kSeverityCount = 3;

// "breaks hosts", "breaks some hosts", "robustness".
const char* severityName(Severity severity);

}  // namespace ffglhost
