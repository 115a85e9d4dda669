/*
 * Starts this executable again with a report pipe and a temporary file for its standard output,
 * then follows it to its end. The constructor makes both before the start, since the child gets
 * them by inheritance. The caller then runs readLines, which cuts the reports into lines, and
 * passes its result to end, which kills a silent child, waits, and reads the exit code and the
 * output file. The destructor only closes handles and does not stop the child, so end has to come
 * first.
 */
#include "check/ChildProcessWindows.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <chrono>

#include "shared/Errors.h"
#include "shared/ExceptionNames.h"
#include "shared/WideText.h"

namespace ffglhost {
namespace {

constexpr int kStartAttempts = 5;

// The tool's path comes first because the child expects its program name there. Quoting keeps a
// path with spaces in one argument.
std::wstring commandLine(const std::vector<std::string>& arguments) {
  std::wstring line = quotedArgument(ownPath());
  for (const std::string& argument : arguments) line += L" " + quotedArgument(widened(argument));
  return line;
}

// GetTempFileNameW already creates the file to reserve its name, so CREATE_ALWAYS opens it anew.
// The handle is inheritable for the child, and the file vanishes when the last handle to it
// closes.
HANDLE temporaryOutputFile() {
  wchar_t folder[MAX_PATH + 1];
  wchar_t path[MAX_PATH + 1];
  if (!GetTempPathW(MAX_PATH, folder) || !GetTempFileNameW(folder, L"ffh", 0, path))
    return INVALID_HANDLE_VALUE;
  SECURITY_ATTRIBUTES inherited = {sizeof inherited, nullptr, TRUE};
  return CreateFileW(path, GENERIC_READ | GENERIC_WRITE,
                     FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, &inherited,
                     CREATE_ALWAYS, FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
}

void readOutput(HANDLE file, ChildEnding& ending) {
  if (file == INVALID_HANDLE_VALUE || !file) return;
  // The child writes through an inherited handle that shares this file position, which therefore
  // stands after its output.
  SetFilePointer(file, 0, nullptr, FILE_BEGIN);
  // The extra byte tells a full text from a cut one: 200 bytes read are all shown, 201 mean that
  // 200 are kept and `outputCut` is set.
  char text[kShownOutput + 1];
  DWORD got = 0;
  if (!ReadFile(file, text, sizeof text, &got, nullptr)) return;
  ending.outputCut = got > kShownOutput;
  ending.output.assign(text, got > kShownOutput ? kShownOutput : got);
}

}  // namespace

std::wstring ownPath() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, &path[0], static_cast<DWORD>(path.size()));
    // A path that does not fit returns the buffer's size, so only a smaller length is complete.
    // The buffer then doubles, from 260 to 520 characters and so on.
    if (length < path.size()) {
      path.resize(length);
      return path;
    }
    path.resize(path.size() * 2);
  }
}

ChildProcess::ChildProcess(
    const std::function<std::vector<std::string>(const std::string&)>& arguments) {
  SECURITY_ATTRIBUTES inherited = {sizeof inherited, nullptr, TRUE};
  HANDLE reportRead = nullptr, reportWrite = nullptr;
  if (!CreatePipe(&reportRead, &reportWrite, &inherited, 0))
    throw HostError("cannot make a pipe: " + systemMessage(GetLastError()));
  SetHandleInformation(reportRead, HANDLE_FLAG_INHERIT, 0);  // the parent's end stays here
  reportRead_ = reportRead;
  output_ = temporaryOutputFile();

  STARTUPINFOW startup = {};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  startup.hStdOutput = output_ != INVALID_HANDLE_VALUE ? static_cast<HANDLE>(output_)
                                                       : GetStdHandle(STD_ERROR_HANDLE);
  startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
  const std::string handleNumber =
      std::to_string(static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(reportWrite)));
  std::wstring line = commandLine(arguments(handleNumber));
  PROCESS_INFORMATION started = {};
  // Text still buffered here would otherwise appear after what the child writes to the same
  // standard error.
  std::fflush(stdout);
  std::fflush(stderr);
  // A start refused at once (Wine's server, busy with the last child's end, answers so now and
  // then) is tried again a few times before the group is given up.
  BOOL ok = FALSE;
  DWORD error = 0;
  for (int attempt = 0; attempt < kStartAttempts && !ok; ++attempt) {
    // The waits grow from 100 to 400 ms, one second in all over five attempts.
    if (attempt > 0) Sleep(100 * attempt);
    // CreateProcessW may change the command line in place, so it gets a writable buffer. Handle
    // inheritance must be on, or the pipe and the output file would not reach the child.
    ok = CreateProcessW(nullptr, &line[0], nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup,
                        &started);
    // Kept at once, because the CloseHandle below may overwrite the last error.
    error = GetLastError();
  }
  CloseHandle(reportWrite);  // the child's copy is the only writer left: its end closes the pipe
  if (!ok) throw HostError("cannot start " + narrowed(ownPath()) + ": " + systemMessage(error));
  CloseHandle(started.hThread);
  process_ = started.hProcess;
}

ChildProcess::~ChildProcess() {
  if (process_) CloseHandle(static_cast<HANDLE>(process_));
  if (reportRead_) CloseHandle(static_cast<HANDLE>(reportRead_));
  if (output_ && output_ != INVALID_HANDLE_VALUE) CloseHandle(static_cast<HANDLE>(output_));
}

bool ChildProcess::readLines(double timeout,
                             const std::function<void(const std::string&)>& onLine) {
  using Clock = std::chrono::steady_clock;
  const auto patience =
      std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(timeout));
  // Only a finished line moves the deadline: with a timeout of 10 s, a line at second 7 allows
  // silence until second 17. Bytes without a line end do not extend it.
  auto deadline = Clock::now() + patience;
  HANDLE pipe = static_cast<HANDLE>(reportRead_);
  for (;;) {
    DWORD waiting = 0;
    // An anonymous pipe cannot be waited on: it is looked at, and the child waited for briefly.
    if (!PeekNamedPipe(pipe, nullptr, 0, nullptr, &waiting, nullptr)) return true;  // closed
    if (waiting == 0) {
      if (Clock::now() >= deadline) return false;
      WaitForSingleObject(static_cast<HANDLE>(process_), 5);
      continue;
    }
    char chunk[4096];
    DWORD got = 0;
    // Asks for no more than is already waiting, so the read cannot block past the deadline.
    if (!ReadFile(pipe, chunk, waiting < sizeof chunk ? waiting : sizeof chunk, &got, nullptr))
      return true;
    pending_.append(chunk, got);
    size_t newline;
    // A chunk may hold several lines or part of one: "a\nb\nc" hands over "a" and "b" and leaves
    // "c" in `pending_` for the next chunk.
    while ((newline = pending_.find('\n')) != std::string::npos) {
      onLine(pending_.substr(0, newline));
      pending_.erase(0, newline + 1);
      deadline = Clock::now() + patience;
    }
  }
}

ChildEnding ChildProcess::end(bool answered) {
  HANDLE process = static_cast<HANDLE>(process_);
  if (!answered) TerminateProcess(process, 1);
  // TerminateProcess only requests the end, so the wait is needed after a kill too; before it the
  // exit code would not be final.
  WaitForSingleObject(process, INFINITE);
  DWORD code = 0;
  GetExitCodeProcess(process, &code);
  ChildEnding ending;
  // Tested first, so that the status 1 given by the kill is not taken for the plugin's own.
  if (!answered) {
    ending.kind = ChildEnding::Kind::TimedOut;
  } else if (isExceptionCode(code)) {
    ending.kind = ChildEnding::Kind::Crashed;
    ending.crash = exceptionText(code);
  } else {
    ending.exitStatus = static_cast<int>(code);
  }
  readOutput(static_cast<HANDLE>(output_), ending);
  return ending;
}

}  // namespace ffglhost
