// How a child process of `check` ended, as each system tells it, and the one wording of it that
// the runners of every system report.
#pragma once

#include <string>

namespace ffglhost {

struct ChildEnding {
  enum class Kind {
    Exited,    // by itself, with `exitStatus`
    Crashed,   // by a signal or an exception nobody handled, named by `crash`
    TimedOut,  // killed: no report line within the timeout
  };
  Kind kind = Kind::Exited;
  int exitStatus = 0;
  std::string crash;       // "signal 11, SIGSEGV" or "exception 0xC0000005, access violation"
  std::string output;      // the start of what the plugin wrote to standard output
  bool outputCut = false;  // it wrote more than `output` holds
};

// The most of the plugin's standard output that a note shows, in bytes.
constexpr size_t kShownOutput = 200;

// Why the child stopped before its group's end; "" when it came to the end. `stepOpen`: it was
// inside a step, so even an exit status of 0 is an early end.
std::string stopReason(const ChildEnding& ending, double timeout, bool stepOpen);

}  // namespace ffglhost
