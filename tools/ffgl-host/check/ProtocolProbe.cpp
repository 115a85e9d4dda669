/*
 * Forks a child that loads the module and writes its answer to a pipe, while the parent waits for
 * it up to the timeout. A child that crashes closes the pipe unwritten, and one that hangs is
 * killed; either way the answer stays empty, which reads as FFGL_1.
 */
#include "check/ProtocolProbe.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "plugin/Driver.h"
#include "shared/Errors.h"

namespace ffglhost {
namespace {

// The child's side: the answer on the pipe, and the process ended.
[[noreturn]] void answerInChild(int fd, const std::string& path) {
  const std::string answer = protocolAnswer(path);
  ssize_t written = write(fd, answer.data(), answer.size());
  (void)written;
  // Ends without the exit handlers and static destructors inherited from the parent.
  _exit(0);
}

}  // namespace

Protocol probeProtocol(const std::string& modulePath, double timeout) {
  int fds[2];
  if (pipe(fds) != 0) return Protocol::FFGL_1;
  // The child gets a copy of unwritten stdio buffers, which a flush there would print a second
  // time.
  std::fflush(stdout);
  std::fflush(stderr);
  const pid_t child = fork();
  if (child < 0) {
    close(fds[0]);
    close(fds[1]);
    return Protocol::FFGL_1;
  }
  if (child == 0) {
    close(fds[0]);
    // The plugin's own output belongs to no check.
    const int nowhere = open("/dev/null", O_WRONLY);
    if (nowhere >= 0) dup2(nowhere, STDOUT_FILENO);
    answerInChild(fds[1], modulePath);
  }
  // While the parent holds a write end, read would never report the end of the answer.
  close(fds[1]);
  std::string answer;
  pollfd watch = {fds[0], POLLIN, 0};
  int ready;
  while ((ready = poll(&watch, 1, static_cast<int>(timeout * 1000))) < 0 && errno == EINTR) {
  }
  if (ready > 0) {
    char chunk[4096];
    ssize_t got;
    while ((got = read(fds[0], chunk, sizeof chunk)) > 0 || (got < 0 && errno == EINTR))
      if (got > 0) answer.append(chunk, static_cast<size_t>(got));
  }
  close(fds[0]);
  if (ready == 0) kill(child, SIGKILL);
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  return protocolOfAnswer(answer, modulePath);
}

}  // namespace ffglhost
