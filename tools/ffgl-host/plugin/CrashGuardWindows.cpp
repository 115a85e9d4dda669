// The Windows side of the crash guard: an exception filter of last resort instead of signal
// handlers. It runs on the crashing thread, so it keeps to writing a line and ending the process.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <cstring>

#include "plugin/CrashGuard.h"
#include "plugin/FunctionNames.h"
#include "shared/ExceptionNames.h"

namespace ffglhost {
namespace {

// The function code being called, or -1 outside plugin calls.
volatile long currentCall = -1;
// The generation the plugin is known to speak (FFGL 1 until told).
volatile long spokenGeneration = Protocol::FFGL_1;

// The note for crash reports, terminated.
char crashNote[1024] = "";

void writeText(const std::string& text) {
  DWORD written = 0;
  WriteFile(GetStdHandle(STD_ERROR_HANDLE), text.data(), static_cast<DWORD>(text.size()), &written,
            nullptr);
}

LONG WINAPI reportPluginCrash(EXCEPTION_POINTERS* exception) {
  const long code = currentCall;
  if (code < 0) return EXCEPTION_CONTINUE_SEARCH;  // not the plugin: the system's own handling
  const DWORD exceptionCode = exception->ExceptionRecord->ExceptionCode;
  writeText("\nffgl-host: the plugin crashed (" + exceptionText(exceptionCode) + ") in " +
            functionName(static_cast<FFUInt32>(code),
                         static_cast<Protocol::Generation>(spokenGeneration)) +
            "\n" + (crashNote[0] ? std::string(crashNote) + "\n" : std::string()));
  TerminateProcess(GetCurrentProcess(), 2);
  return EXCEPTION_EXECUTE_HANDLER;
}

LONG WINAPI endWithTheCode(EXCEPTION_POINTERS* exception) {
  TerminateProcess(GetCurrentProcess(), exception->ExceptionRecord->ExceptionCode);
  return EXCEPTION_EXECUTE_HANDLER;
}

}  // namespace

void installCrashGuard() {
  // No error dialogue and no debugger for a crash: the filter reports it.
  SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX | SEM_NOOPENFILEERRORBOX);
  SetUnhandledExceptionFilter(reportPluginCrash);
}

void endCrashesWithTheirCode() {
  SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX | SEM_NOOPENFILEERRORBOX);
  SetUnhandledExceptionFilter(endWithTheCode);
}

void nameCallsAs(Protocol protocol) { spokenGeneration = protocol.generation(); }

void noteForCrashes(const std::string& note) {
  const size_t length = note.size() < sizeof crashNote ? note.size() : sizeof crashNote - 1;
  crashNote[0] = '\0';  // never half a note, should a crash come while it is written
  if (length == 0) return;
  std::memcpy(crashNote + 1, note.data() + 1, length - 1);
  crashNote[length] = '\0';
  crashNote[0] = note[0];
}

PluginCallMark::PluginCallMark(FFUInt32 code) : previous_(currentCall) {
  currentCall = static_cast<long>(code & 0x7FFFFFFF);
}

PluginCallMark::~PluginCallMark() { currentCall = previous_; }

}  // namespace ffglhost
