// The list of every check `check` can run, read from the groups' declarations (check/Steps.h):
// its stable id, what a failure means for the people who use the plugin (the severity) and what
// it looks at. `check --list`, --only and --skip read it.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "check/Checker.h"
#include "plugin/Driver.h"

namespace ffglhost {

struct CheckEntry {
  std::string id;  // "ffgl2.strings.group-null-buffer"; a per-parameter check adds "[3]" when run
  Severity severity;
  StepKind kind;
  std::string looksAt;  // what it looks at, for --list
};

// Every check of a plugin of that protocol, group by group in running order; the setup steps
// every group shares come last, under "<protocol>.setup".
const std::vector<CheckEntry>& checkList(Protocol protocol);

// "ffgl1" or "ffgl2": the first part of every id of that protocol.
const char* idPrefix(Protocol protocol);

// The part of an id for a function code: FF_SET_BEATINFO is "set-beatinfo".
std::string codeSlug(FFUInt32 code);
// The part of an id for a capability: FF_CAP_SETTIME is "settime".
std::string capabilitySlug(FFUInt32 capability);

// `check --list`: one line a check, both protocols.
void printCheckList(FILE* out);

}  // namespace ffglhost
