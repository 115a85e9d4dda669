// The Linux side of the video pipe: ffmpeg forked and exec'd, fed through a pipe.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "render/VideoPipe.h"
#include "shared/Errors.h"

// execve gets this as it stands, so ffmpeg runs with the tool's own environment.
extern char** environ;

namespace ffglhost {

std::string findOnPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  if (!path) return "";
  std::string folders = path;
  size_t start = 0;
  // `<=` lets an empty last entry count: for "/bin:" the second turn starts at 5, the length of
  // the text, and still yields a folder.
  while (start <= folders.size()) {
    size_t end = folders.find(':', start);
    if (end == std::string::npos) end = folders.size();
    std::string folder = folders.substr(start, end - start);
    // An empty entry in PATH stands for the current folder.
    if (folder.empty()) folder = ".";
    const std::string candidate = folder + "/" + program;
    struct stat info {};
    // Folders can carry the execute bit too, hence the test for a regular file beside the one for
    // permission.
    if (stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
        access(candidate.c_str(), X_OK) == 0)
      return candidate;
    start = end + 1;
  }
  return "";
}

void VideoPipe::start(const std::string& ffmpeg, std::vector<std::string> arguments,
                      const std::string& logPath) {
  int fds[2];
  // Close-on-exec keeps the write end out of ffmpeg, where a copy would stop its input from ever
  // ending. The dup2 copies below lose the flag and survive the exec.
  if (pipe2(fds, O_CLOEXEC) != 0)
    throw HostError(std::string("cannot start ffmpeg: ") + std::strerror(errno));
  // These pointers lead into `arguments`, whose first entry becomes the program's argv[0]; the
  // null ends the list for execve.
  std::vector<char*> argv;
  for (auto& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);

  // Opened before the fork: between fork and exec only async-signal-safe calls are allowed.
  const int log = open(logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (log < 0) {
    close(fds[0]);
    close(fds[1]);
    throw HostError("cannot write " + logPath + ": " + std::strerror(errno));
  }
  process_ = fork();
  if (process_ == 0) {
    // The encoder yields to the render loop, whose pace is the show's.
    setpriority(PRIO_PROCESS, 0, 10);
    dup2(fds[0], STDIN_FILENO);
    dup2(log, STDOUT_FILENO);
    dup2(log, STDERR_FILENO);
    execve(ffmpeg.c_str(), argv.data(), environ);
    // Reached only when execve fails; waitForEncoder then reports status 127. _exit skips the exit
    // handlers and stdio buffers copied from the parent.
    _exit(127);
  }
  // Saved before the calls to close, which may overwrite errno.
  const int forkError = errno;
  // With the reading end held by ffmpeg alone, a write fails once ffmpeg is gone instead of
  // filling the pipe and blocking.
  close(fds[0]);
  close(log);
  if (process_ < 0) {
    close(fds[1]);
    throw HostError("cannot start " + ffmpeg + ": " + std::strerror(forkError));
  }
  input_ = fds[1];
  writer_ = std::thread(&VideoPipe::writeFrames, this);
}

bool VideoPipe::writeBytes(const uint8_t* data, size_t left) {
  // A pipe may take only part of the data, so the loop goes on from where the last write stopped.
  while (left > 0) {
    const ssize_t written = write(static_cast<int>(input_), data, left);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    data += written;
    left -= static_cast<size_t>(written);
  }
  return true;
}

void VideoPipe::closeInput() {
  if (input_ >= 0) close(static_cast<int>(input_));
  input_ = -1;
}

std::string VideoPipe::waitForEncoder() {
  int status = 0;
  // A signal can interrupt the wait, which is then taken up again. Without a process the status
  // stays 0 and the result is empty.
  while (process_ > 0 && waitpid(static_cast<pid_t>(process_), &status, 0) < 0 && errno == EINTR) {
  }
  process_ = -1;
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return "";
  return WIFSIGNALED(status) ? "ffmpeg was killed by signal " + std::to_string(WTERMSIG(status))
                             : "ffmpeg exited with status " + std::to_string(WEXITSTATUS(status));
}

}  // namespace ffglhost
