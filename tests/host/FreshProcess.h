// Running one test again in a process of its own, where nothing has loaded a module yet: the test
// program starts itself with a filter for just the current test and a marker in its environment.
#pragma once

namespace fresh_process {

// True inside the process that runFreshCopy started.
bool isFreshCopy();

// Runs the current test in a new process of this program and adds a failure unless it passes
// there; the test does its checks when isFreshCopy() says it is that process.
void runFreshCopy();

}  // namespace fresh_process
