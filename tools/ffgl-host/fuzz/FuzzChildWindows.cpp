// The Windows side of a fuzz child: there is no fork, so the tool starts itself again with a
// hidden argument, the run's calls in a temporary file, and reads the report on a pipe.
#define WIN32_LEAN_AND_MEAN
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>
#include <cstdlib>

#include "check/Checker.h"
#include "check/ChildProcessWindows.h"
#include "fuzz/FuzzChild.h"
#include "fuzz/RunPlayer.h"
#include "plugin/CrashGuard.h"
#include "shared/Errors.h"
#include "shared/WideText.h"

namespace ffglhost {
namespace {

// A file of the run's calls in the temporary folder, removed when it goes.
class CallsFile {
 public:
  explicit CallsFile(const std::vector<FuzzCall>& calls) {
    wchar_t folder[MAX_PATH + 1];
    wchar_t path[MAX_PATH + 1];
    if (!GetTempPathW(MAX_PATH, folder) || !GetTempFileNameW(folder, L"ffz", 0, path))
      throw HostError("cannot make a temporary file for the run's calls");
    path_ = path;
    FILE* file = _wfopen(path, L"wb");
    if (!file) throw HostError("cannot write " + narrowed(path_));
    const std::string text = callFileText({}, calls);
    std::fwrite(text.data(), 1, text.size(), file);
    std::fclose(file);
  }
  ~CallsFile() { DeleteFileW(path_.c_str()); }
  CallsFile(const CallsFile&) = delete;
  CallsFile& operator=(const CallsFile&) = delete;

  std::string path() const { return narrowed(path_); }

 private:
  std::wstring path_;
};

}  // namespace

ChildEnding runFuzzChild(const FuzzChildTask& task,
                         const std::function<void(const std::string&)>& onLine) {
  std::unique_ptr<CallsFile> file;
  if (task.calls) file = std::make_unique<CallsFile>(*task.calls);
  ChildProcess child([&](const std::string& reportHandle) {
    std::vector<std::string> arguments = {kFuzzChildCommand, reportHandle, task.modulePath};
    if (file) arguments.push_back(file->path());
    return arguments;
  });
  const bool answered = child.readLines(task.timeout, onLine);
  return child.end(answered);
}

int runFuzzChildCommand(const std::vector<std::string>& arguments) {
  if (arguments.size() < 2) return 3;
  endCrashesWithTheirCode();
  const auto handle = static_cast<uintptr_t>(std::strtoull(arguments[0].c_str(), nullptr, 10));
  const int fd = _open_osfhandle(static_cast<intptr_t>(handle), _O_WRONLY | _O_BINARY);
  if (fd < 0) return 3;
  const ReportSink sink = pipeTo(fd);
  if (arguments.size() < 3) {
    describeForFuzzing(arguments[1], sink);
  } else {
    try {
      playRun(arguments[1], readCallFile(arguments[2]), sink);
    } catch (const HostError& error) {
      sink(std::string("E\t") + error.what());
    }
  }
  std::fflush(stdout);
  return 0;
}

}  // namespace ffglhost
