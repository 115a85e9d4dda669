// A PulseAudio server of the test's own, on a socket in the test's folder, with one null sink
// ("null") whose monitor ("null.monitor") is its default source; and programs the tests run beside
// ffgl-host (the server, a player that plays into the sink), ended with the test.
#pragma once

#include <sys/types.h>

#include <memory>
#include <string>
#include <vector>

namespace hosttest {

// A child process started with its output thrown away, sent SIGTERM and waited for when this
// goes. pid() is -1 when it could not be started.
class BackgroundProcess {
 public:
  // `environment` replaces the child's; `inherit` keeps this process's and adds it.
  BackgroundProcess(const std::vector<std::string>& arguments,
                    const std::vector<std::string>& environment, bool inherit);
  ~BackgroundProcess();
  BackgroundProcess(const BackgroundProcess&) = delete;
  BackgroundProcess& operator=(const BackgroundProcess&) = delete;

  pid_t pid() const { return pid_; }

 private:
  pid_t pid_ = -1;
};

class PrivateSoundServer {
 public:
  explicit PrivateSoundServer(const std::string& folder);  // waits up to 5 s for its socket

  bool ready() const;
  std::string environment() const { return "PULSE_SERVER=unix:" + socket_; }  // for its clients
  // Whether the sink's monitor carries sound: parec records some that is not silence (waits up
  // to 5 s). An idle null sink renders in steps of two seconds, so its first sound comes late.
  bool awaitSoundOnMonitor() const;

 private:
  std::string socket_;
  std::unique_ptr<BackgroundProcess> server_;
};

}  // namespace hosttest
