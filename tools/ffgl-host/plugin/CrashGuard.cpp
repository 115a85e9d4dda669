#include "plugin/CrashGuard.h"

#include <signal.h>
#include <string.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "plugin/FunctionNames.h"

namespace ffglhost {
namespace {

// The function code being called, or -1 outside plugin calls. Read by the signal handler.
volatile sig_atomic_t currentCall = -1;
// The generation the plugin is known to speak (FFGL 1 until told). Read by the signal handler.
volatile sig_atomic_t spokenGeneration = Protocol::FFGL_1;

// The note for crash reports, terminated; read by the signal handler.
char crashNote[1024] = "";

void writeText(const char* text) {
  ssize_t ignored = write(STDERR_FILENO, text, strlen(text));
  (void)ignored;
}

void onCrash(int signal) {
  const long code = currentCall;
  if (code < 0) {
    // Not the plugin: let the default action (core dump) happen.
    ::signal(signal, SIG_DFL);
    raise(signal);
    return;
  }
  // Only async-signal-safe calls from here on.
  char number[16];
  int length = 0;
  for (int value = signal; value > 0 && length < 15; value /= 10)
    number[length++] = '0' + value % 10;
  char digits[16];
  for (int i = 0; i < length; ++i) digits[i] = number[length - 1 - i];
  digits[length] = '\0';
  writeText("\nffgl-host: the plugin crashed (signal ");
  writeText(digits);
  writeText(", SIG");
  writeText(sigabbrev_np(signal) ? sigabbrev_np(signal) : "?");
  writeText(") in ");
  writeText(functionName(static_cast<FFUInt32>(code),
                         static_cast<Protocol::Generation>(spokenGeneration)));
  writeText("\n");
  if (crashNote[0]) {
    writeText(crashNote);
    writeText("\n");
  }
  _exit(2);
}

}  // namespace

void installCrashGuard() {
  static char alternateStack[64 * 1024];
  stack_t stack = {};
  stack.ss_sp = alternateStack;
  stack.ss_size = sizeof alternateStack;
  sigaltstack(&stack, nullptr);

  struct sigaction action = {};
  action.sa_handler = onCrash;
  action.sa_flags = SA_ONSTACK;
  sigemptyset(&action.sa_mask);
  for (int signal : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) sigaction(signal, &action, nullptr);
}

void nameCallsAs(Protocol protocol) { spokenGeneration = protocol.generation(); }

void noteForCrashes(const std::string& note) {
  const size_t length = std::min(note.size(), sizeof crashNote - 1);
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
