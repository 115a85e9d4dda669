/*
 * Starts a child program, collects its two output streams until both close or the time limit
 * passes, and reports how it ended. The host, python and systemPython helpers only put together a
 * command line and hand it to run, which does the forking, reading and reaping. The other helpers
 * look up files, make scratch folders, split text and load PNGs for the tests. A failed lookup or
 * load comes back as an empty string or a zero-width image, not as an exception.
 */
#include "HostProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <sstream>

#include "png/PngFile.h"

namespace hosttest {

ProcessResult run(const std::string& program, const std::vector<std::string>& arguments,
                  const std::vector<std::string>& environment, double timeout) {
  ProcessResult result;
  int out[2], err[2];
  // Close-on-exec drops these descriptors at execvp, while the copies that dup2 puts on standard
  // output and error stay open, since dup2 clears that flag.
  if (pipe2(out, O_CLOEXEC) != 0 || pipe2(err, O_CLOEXEC) != 0) return result;
  const pid_t child = fork();
  if (child == 0) {
    dup2(out[1], STDOUT_FILENO);
    dup2(err[1], STDERR_FILENO);
    for (const std::string& entry : environment) putenv(strdup(entry.c_str()));
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& argument : arguments)
      argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    execvp(program.c_str(), argv.data());
    _exit(127);
  }
  // The parent must give up its own write ends, or read would never report end of file and the
  // loop would run on to the deadline.
  close(out[1]);
  close(err[1]);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeout);
  pollfd watch[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
  std::string* sinks[2] = {&result.out, &result.err};
  int open = 2;
  while (open > 0) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      result.timedOut = true;
      kill(child, SIGKILL);
      break;
    }
    // A timeout or an interrupted poll goes back to the top, where the time left is worked out
    // again.
    if (poll(watch, 2, static_cast<int>(left.count())) <= 0) continue;
    for (int i = 0; i < 2; ++i) {
      // A hang-up can arrive without POLLIN once the pipe is drained, and the read that then
      // returns 0 is what retires the entry. poll skips entries whose descriptor is negative.
      if (watch[i].fd < 0 || !(watch[i].revents & (POLLIN | POLLHUP))) continue;
      char chunk[4096];
      const ssize_t got = read(watch[i].fd, chunk, sizeof chunk);
      if (got > 0) {
        sinks[i]->append(chunk, static_cast<size_t>(got));
      } else {
        close(watch[i].fd);
        watch[i].fd = -1;
        --open;
      }
    }
  }
  for (const pollfd& entry : watch)
    if (entry.fd >= 0) close(entry.fd);
  int status = 0;
  waitpid(child, &status, 0);
  if (WIFEXITED(status)) result.exitStatus = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
  return result;
}

ProcessResult host(const std::vector<std::string>& arguments,
                   const std::vector<std::string>& environment, double timeout) {
  return run(kHost, arguments, environment, timeout);
}

bool fileExists(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0;
}

std::string findOnPath(const std::string& program) {
  const char* path = getenv("PATH");
  std::stringstream folders(path ? path : "");
  std::string folder;
  while (std::getline(folders, folder, ':')) {
    // An empty PATH entry means the current folder: "/bin::/opt" tries /bin, then ".", then /opt.
    const std::string candidate = (folder.empty() ? "." : folder) + "/" + program;
    if (access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return "";
}

std::string makeTempFolder() {
  const char* base = getenv("TMPDIR");
  std::string pattern = std::string(base && *base ? base : "/tmp") + "/ffgl-host-test-XXXXXX";
  // mkdtemp writes the name it chose over the X's in pattern itself, so pattern is the finished
  // path.
  return mkdtemp(pattern.data()) ? pattern : "";
}

std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> result;
  std::stringstream stream(text);
  std::string line;
  while (std::getline(stream, line)) result.push_back(line);
  return result;
}

ProcessResult python(const std::string& script, const std::vector<std::string>& arguments) {
  std::vector<std::string> all = {"-c", script};
  all.insert(all.end(), arguments.begin(), arguments.end());
  return run("python3", all, {"PYTHONIOENCODING=utf-8"});
}

ProcessResult systemPython(const std::string& script, const std::vector<std::string>& arguments) {
  std::vector<std::string> all = {"-c", script};
  all.insert(all.end(), arguments.begin(), arguments.end());
  const std::string system = "/usr/bin/python3";
  return run(fileExists(system) ? system : "python3", all, {"PYTHONIOENCODING=utf-8"});
}

bool systemPythonHas(const std::string& module) {
  return systemPython("import " + module, {}).exitStatus == 0;
}

Image readPng(const std::string& path) {
  Image image;
  pngfile::Image file;
  std::string error;
  if (!pngfile::read(path, file, error)) return image;
  image.width = file.width;
  image.height = file.height;
  image.pixels = std::move(file.rgba);
  return image;
}

}  // namespace hosttest
