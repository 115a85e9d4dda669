// The list of every check `check` can run: its stable id, what a failure means for the people
// who use the plugin (the severity) and what it looks at. Check sites name their checks by these
// ids; `check --list`, `--only`, `--skip`, the exit status and the reports read them from here.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "plugin/Driver.h"

namespace ffglhost {

enum class Severity {
  BreaksHosts,      // a host cannot list, load or draw the plugin, or its picture or state suffers
  BreaksSomeHosts,  // behaviour the standard leaves open and hosts differ on
  Robustness,       // what only a faulty host sends: null records, made-up handles, bad indices
};

constexpr int kSeverityCount = 3;

// "breaks hosts", "breaks some hosts", "robustness".
const char* severityName(Severity severity);

enum class StepKind {
  Check,    // reported pass or fail
  Require,  // a check the rest of its group needs
  Setup,    // a step the group needs, reported only when it fails
};

struct CheckEntry {
  std::string id;  // "ffgl2.strings.group-null-buffer"; a per-parameter check adds "[3]" when run
  Severity severity;
  StepKind kind;
  std::string looksAt;  // what it looks at, for --list
};

// Every check of a plugin of that protocol, group by group in running order; the setup steps
// every group shares come last, under "<protocol>.setup".
const std::vector<CheckEntry>& checkList(Protocol protocol);

// The entry of a full id as reported ("ffgl1.values.round-trip[3]"), or null.
const CheckEntry* findCheck(const std::string& id);

// "ffgl1" or "ffgl2": the first part of every id of that protocol.
const char* idPrefix(Protocol protocol);

// The part of an id for a function code: FF_SET_BEATINFO is "set-beatinfo".
std::string codeSlug(FFUInt32 code);
// The part of an id for a capability: FF_CAP_SETTIME is "settime".
std::string capabilitySlug(FFUInt32 capability);

// `check --list`: one line a check, both protocols.
void printCheckList(FILE* out);

}  // namespace ffglhost
