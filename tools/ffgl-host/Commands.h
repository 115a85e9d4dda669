// The five commands. Each returns the process exit status; errors the user can act on are
// thrown as HostError and reported by main.
#pragma once

#include "Options.h"

namespace ffglhost {

int runInfo(const CommandLine& line);    // identity, capabilities, parameter table
int runRender(const CommandLine& line);  // headless frames, PNGs, contact sheet, video
int runPlay(const CommandLine& line);    // window with a control panel
int runCheck(const CommandLine& line);   // conformance checks in child processes
int runFuzz(const CommandLine& line);    // seeded runs of random host calls in child processes

}  // namespace ffglhost
