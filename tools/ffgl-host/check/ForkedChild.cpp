/*
 * Runs a piece of work in a forked process and turns the way it ended into a ChildEnding.
 * runForked makes the pipe and a temporary file before the fork so that both processes share them;
 * readReports then splits the pipe's bytes into lines until end of file or timeout. The child is
 * reaped before its captured output is read.
 */
#include "check/ForkedChild.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <string.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>

#include "shared/Errors.h"

namespace ffglhost {
namespace {

std::string signalText(int signal) {
  const char* abbreviation = sigabbrev_np(signal);
  return "signal " + std::to_string(signal) + ", SIG" + (abbreviation ? abbreviation : "?");
}

// Reads report lines until the child closes its end or stays silent past the timeout.
bool readReports(int fd, double timeout, const std::function<void(const std::string&)>& onLine) {
  std::string buffer;
  // Restarted only by a complete line, so a child that keeps sending bytes without a newline still
  // runs out of time.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeout);
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    pollfd watch = {fd, POLLIN, 0};
    const int ready = poll(&watch, 1, static_cast<int>(left.count()));
    if (ready < 0 && errno == EINTR) continue;
    if (ready == 0) return false;
    char chunk[4096];
    const ssize_t got = read(fd, chunk, sizeof chunk);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return true;  // the child is gone
    buffer.append(chunk, static_cast<size_t>(got));
    size_t newline;
    while ((newline = buffer.find('\n')) != std::string::npos) {
      // Text after the last newline waits in the buffer; if the pipe closes first, that unfinished
      // line is never handed on.
      onLine(buffer.substr(0, newline));
      buffer.erase(0, newline + 1);
      deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeout);
    }
  }
}

void readOutput(FILE* file, ChildEnding& ending) {
  std::rewind(file);
  char text[kShownOutput];
  const size_t got = std::fread(text, 1, sizeof text, file);
  ending.output.assign(text, got);
  // Trying for one byte more tells output that just fits from output that was cut.
  ending.outputCut = got > 0 && std::fgetc(file) != EOF;
}

}  // namespace

ChildEnding runForked(const std::function<void(int reportFd)>& work, double timeout,
                      const std::function<void(const std::string&)>& onLine) {
  int fds[2];
  if (pipe(fds) != 0) throw HostError(std::string("cannot make a pipe: ") + strerror(errno));
  // The plugin's own standard output is kept apart and shown as a note after the child.
  FILE* pluginOutput = std::tmpfile();
  // Text still buffered here would be copied into the child, where a flush would send it out a
  // second time.
  std::fflush(stdout);
  std::fflush(stderr);
  const pid_t child = fork();
  if (child < 0) throw HostError(std::string("cannot fork: ") + strerror(errno));
  if (child == 0) {
    close(fds[0]);
    dup2(pluginOutput ? fileno(pluginOutput) : STDERR_FILENO, STDOUT_FILENO);
    work(fds[1]);
    _exit(0);
  }
  // While the parent held a write end, read could not report end of file when the child exits.
  close(fds[1]);
  const bool answered = readReports(fds[0], timeout, onLine);
  close(fds[0]);
  if (!answered) kill(child, SIGKILL);
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  ChildEnding ending;
  // Tested first, because the parent's own SIGKILL would otherwise read as a crash.
  if (!answered) {
    ending.kind = ChildEnding::Kind::TimedOut;
  } else if (WIFSIGNALED(status)) {
    ending.kind = ChildEnding::Kind::Crashed;
    ending.crash = signalText(WTERMSIG(status));
  } else if (WIFEXITED(status)) {
    ending.exitStatus = WEXITSTATUS(status);
  }
  if (pluginOutput) {
    readOutput(pluginOutput, ending);
    std::fclose(pluginOutput);
  }
  return ending;
}

}  // namespace ffglhost
