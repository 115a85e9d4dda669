// Windows only: ffgl-host.exe started again as a child that reports on a pipe, with the plugin's
// standard output going to a file of its own, watched so that a hang is cut off and a crash is
// named by its exception code.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "check/ChildEnding.h"

namespace ffglhost {

class ChildProcess {
 public:
  // Starts the tool with `arguments(reportHandle)`: the child writes its report lines to the pipe
  // whose inherited handle number is `reportHandle`. Throws HostError when it cannot start.
  explicit ChildProcess(
      const std::function<std::vector<std::string>(const std::string&)>& arguments);
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  // Hands `onLine` each report line until the child closes the pipe (true) or is silent for
  // `timeout` seconds (false).
  bool readLines(double timeout, const std::function<void(const std::string&)>& onLine);
  // Waits for the child's end, killing it first when it did not answer in time.
  ChildEnding end(bool answered);
  // What came after the last line end: an answer written without one.
  const std::string& pending() const { return pending_; }

 private:
  void* process_ = nullptr;
  void* reportRead_ = nullptr;
  void* output_ = nullptr;  // the plugin's standard output, a temporary file
  std::string pending_;     // the start of a line not yet ended
};

// The tool's own path, to start it again.
std::wstring ownPath();

}  // namespace ffglhost
