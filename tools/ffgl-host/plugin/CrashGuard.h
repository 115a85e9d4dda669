// Turns a crash inside a plugin call into one clear line and exit status 2, naming the call.
// Crashes outside plugin calls (the host's own faults) keep their default behaviour.
#pragma once

#include <string>

#include "driver/CallWatch.h"
#include "plugin/Driver.h"

namespace ffglhost {

// Installs the handlers for SIGSEGV, SIGBUS, SIGFPE, SIGILL and SIGABRT (on an alternate stack,
// so a stack overflow in the plugin is reported too; on Windows an exception filter of last
// resort). Call once, early, in commands that drive the plugin directly.
void installCrashGuard();

#if defined(_WIN32)
// For a check's child process: an exception nobody handles ends the process at once, without a
// dialogue or a debugger, with the exception's code as its exit code, which the parent names.
void endCrashesWithTheirCode();
#endif

// Names the calls in crash reports as the plugin's standard names them (FFGL 1.5 until told).
void nameCallsAs(Protocol protocol);

// A line that crash reports add after the call's name, saying what the tool was doing ("while
// checking ID; to repeat it: COMMAND"), for work without a child process to blame; "" for none.
// Kept, cut to 1000 bytes, until the next note.
void noteForCrashes(const std::string& note);

// The watch that marks every call of a plugin whose calls go through it, and names them as the
// plugin's standard does once its info record is read: what loadModule gives every module.
driver::CallWatch& crashGuardWatch();

// Marks the span of one plugin call, so a signal inside it is blamed on the plugin.
class PluginCallMark {
 public:
  explicit PluginCallMark(FFUInt32 code);
  ~PluginCallMark();
  PluginCallMark(const PluginCallMark&) = delete;
  PluginCallMark& operator=(const PluginCallMark&) = delete;

 private:
  long previous_;
};

}  // namespace ffglhost
