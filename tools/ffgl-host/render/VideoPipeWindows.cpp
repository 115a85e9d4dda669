// The Windows side of the video pipe: ffmpeg.exe started with CreateProcessW, fed through an
// anonymous pipe, its messages in the log file.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <cstdlib>

#include "render/VideoPipe.h"
#include "shared/Errors.h"
#include "shared/WideText.h"

namespace ffglhost {
namespace {

// A path that cannot be queried counts as no file, and so does a folder.
bool isFile(const std::wstring& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace

std::string findOnPath(const std::string& program) {
  const wchar_t* path = _wgetenv(L"PATH");
  if (!path) return "";
  const std::wstring name = widened(program) + L".exe";
  const std::wstring folders = path;
  size_t start = 0;
  while (start <= folders.size()) {
    size_t end = folders.find(L';', start);
    if (end == std::wstring::npos) end = folders.size();
    std::wstring folder = folders.substr(start, end - start);
    // Empty entries are skipped here, unlike on the Linux side, where they mean the current
    // folder.
    if (!folder.empty()) {
      // The separator is added only where the entry lacks one: both `C:\bin` and `C:\bin\` give
      // `C:\bin\ffmpeg.exe` for the program "ffmpeg".
      if (folder.back() != L'\\' && folder.back() != L'/') folder += L'\\';
      if (isFile(folder + name)) return narrowed(folder + name);
    }
    start = end + 1;
  }
  return "";
}

void VideoPipe::start(const std::string& ffmpeg, std::vector<std::string> arguments,
                      const std::string& logPath) {
  // TRUE makes the handles created with these attributes inheritable, which ffmpeg needs to use
  // them as its standard streams.
  SECURITY_ATTRIBUTES inherited = {sizeof inherited, nullptr, TRUE};
  HANDLE log = CreateFileW(widened(logPath).c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherited,
                           CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (log == INVALID_HANDLE_VALUE)
    throw HostError("cannot write " + logPath + ": " + systemMessage(GetLastError()));
  HANDLE read = nullptr, write = nullptr;
  if (!CreatePipe(&read, &write, &inherited, 1 << 20)) {
    CloseHandle(log);
    throw HostError("cannot start ffmpeg: " + systemMessage(GetLastError()));
  }
  // If ffmpeg inherited the writing end as well, closeInput would not end its input: the pipe
  // would still have an open writer.
  SetHandleInformation(write, HANDLE_FLAG_INHERIT, 0);  // only the reading end goes to ffmpeg

  // Windows passes one command line instead of a list, so each argument is quoted for the C
  // runtime to split again. The first is the program's own name, since the path to run is given to
  // CreateProcessW separately. That call may write into the buffer, hence `&line[0]` on a string
  // that is not const.
  std::wstring line;
  for (const std::string& argument : arguments)
    line += (line.empty() ? L"" : L" ") + quotedArgument(widened(argument));
  STARTUPINFOW startup = {};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = read;
  startup.hStdOutput = log;
  startup.hStdError = log;
  PROCESS_INFORMATION started = {};
  // The encoder yields to the render loop, whose pace is the show's.
  const BOOL ok = CreateProcessW(widened(ffmpeg).c_str(), &line[0], nullptr, nullptr, TRUE,
                                 BELOW_NORMAL_PRIORITY_CLASS | CREATE_NO_WINDOW, nullptr, nullptr,
                                 &startup, &started);
  // Read before the CloseHandle calls, which may replace the last error.
  const DWORD error = GetLastError();
  // ffmpeg holds its own copies by now. Keeping the reading end open here would let a write block
  // on a full pipe after ffmpeg has exited, rather than fail.
  CloseHandle(read);
  CloseHandle(log);
  if (!ok) {
    CloseHandle(write);
    throw HostError("cannot start " + ffmpeg + ": " + systemMessage(error));
  }
  // Only the process handle is needed later: waitForEncoder waits on it and closes it.
  CloseHandle(started.hThread);
  process_ = reinterpret_cast<intptr_t>(started.hProcess);
  input_ = reinterpret_cast<intptr_t>(write);
  // Started last, because writeBytes reads input_.
  writer_ = std::thread(&VideoPipe::writeFrames, this);
}

bool VideoPipe::writeBytes(const uint8_t* data, size_t left) {
  while (left > 0) {
    // WriteFile counts in 32 bits, so a plain cast of exactly 4 GiB would give 0. With the cap of
    // 1 GiB, 3 GiB go out in three or more writes.
    const DWORD chunk = left > (1u << 30) ? (1u << 30) : static_cast<DWORD>(left);
    DWORD written = 0;
    if (!WriteFile(reinterpret_cast<HANDLE>(input_), data, chunk, &written, nullptr) ||
        written == 0)
      return false;
    data += written;
    left -= written;
  }
  return true;
}

void VideoPipe::closeInput() {
  // The -1 marks a closed pipe, so a second call does nothing.
  if (input_ != -1) CloseHandle(reinterpret_cast<HANDLE>(input_));
  input_ = -1;
}

std::string VideoPipe::waitForEncoder() {
  // Set below once the handle is closed; a repeated call returns an empty text and does not wait
  // again.
  if (process_ == -1) return "";
  HANDLE process = reinterpret_cast<HANDLE>(process_);
  WaitForSingleObject(process, INFINITE);
  DWORD code = 0;
  GetExitCodeProcess(process, &code);
  CloseHandle(process);
  process_ = -1;
  if (code == 0) return "";
  // A crash shows up here as its exception code in decimal: 0xC0000005 reads as 3221225477.
  return "ffmpeg exited with status " + std::to_string(code);
}

}  // namespace ffglhost
