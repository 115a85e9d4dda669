// How the parameters group judges what the plugin answers about its parameters: each definition
// in FFGL 1.5's terms, or in FFGL 2's with its range (FF_GET_RANGE) and a default inside it and a
// name that may be longer than 16 characters; FFGL 2's groups as runs of consecutive parameters,
// and the per-parameter answers FFGL 2 added.
#pragma once

#include "check/Checker.h"
#include "plugin/Driver.h"

namespace ffglhost {

// Name, type and default of one FFGL 1.5 definition, straight from the plugin.
Outcome definition(const Module& module, FFUInt32 index);
// Name, type, range and default of one FFGL 2 definition, straight from the plugin.
Outcome definitionWithRange(const Module& module, FFUInt32 index);

// FF_GET_PARAM_GROUP for every parameter: readable texts, each group one run of parameters (a
// host shows a run as one folding section, so a group that comes back would be two).
Outcome groupsAreRuns(const Module& module, FFUInt32 count);

// Every parameter's answer to `code` (usage, visibility) is 0 or 1.
Outcome zeroOrOneForEach(const Module& module, FFUInt32 code, FFUInt32 count);

// FF_GET_RANGE and FF_GET_PARAM_GROUP for indices beyond the last parameter answer FF_FAIL.
Outcome rangeBeyondTheLast(const Module& module, FFUInt32 count);
Outcome groupBeyondTheLast(const Module& module, FFUInt32 count);

}  // namespace ffglhost
