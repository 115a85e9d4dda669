/*
 * Runs a sound server of the tests' own, with a null sink whose monitor can be recorded.
 * BackgroundProcess starts a child and ends it on destruction; PrivateSoundServer holds one and
 * waits for its socket to appear. Callers check ready() first, then awaitSoundOnMonitor() records
 * the monitor until something other than silence is heard.
 */
#include "PrivateSoundServer.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "HostProcess.h"

extern char** environ;

namespace hosttest {

BackgroundProcess::BackgroundProcess(const std::vector<std::string>& arguments,
                                     const std::vector<std::string>& environment, bool inherit) {
  if (arguments.empty()) return;
  std::vector<std::string> words = arguments;
  std::vector<char*> argv;
  for (auto& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  // These copies own the strings envp points to, so they must outlive the spawn call.
  std::vector<std::string> entries = environment;
  std::vector<char*> envp;
  if (inherit)
    for (char** entry = environ; *entry; ++entry) envp.push_back(*entry);
  for (auto& entry : entries) envp.push_back(entry.data());
  envp.push_back(nullptr);
  // Their warnings (no D-Bus, no cookie) are no business of the tests'.
  posix_spawn_file_actions_t quiet;
  posix_spawn_file_actions_init(&quiet);
  posix_spawn_file_actions_addopen(&quiet, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&quiet, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  // -1 marks a failed start, which pid() reports and the destructor checks.
  if (posix_spawnp(&pid_, argv[0], &quiet, nullptr, argv.data(), envp.data()) != 0) pid_ = -1;
  posix_spawn_file_actions_destroy(&quiet);
}

BackgroundProcess::~BackgroundProcess() {
  // kill with 0 or -1 would signal a whole group of processes instead of one child.
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  // Reaps the child, so it is gone before the destructor returns.
  waitpid(pid_, nullptr, 0);
}

PrivateSoundServer::PrivateSoundServer(const std::string& folder) : socket_(folder + "/native") {
  const std::string program = findOnPath("pulseaudio");
  if (program.empty()) return;
  server_ = std::make_unique<BackgroundProcess>(
      std::vector<std::string>{program, "-n", "--daemonize=no", "--exit-idle-time=-1",
                               "--use-pid-file=no", "-L", "module-null-sink sink_name=null", "-L",
                               "module-native-protocol-unix auth-anonymous=1 socket=" + socket_},
      std::vector<std::string>{"XDG_RUNTIME_DIR=" + folder}, false);
  // Waits up to 100 x 50 ms, five seconds, and gives up without an error; ready() tells the
  // outcome.
  for (int i = 0; i < 100 && server_->pid() > 0 && !fileExists(socket_); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
}

bool PrivateSoundServer::ready() const {
  return server_ && server_->pid() > 0 && fileExists(socket_);
}

bool PrivateSoundServer::awaitSoundOnMonitor() const {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (std::chrono::steady_clock::now() < deadline) {
    // A quarter of a second of 8-bit samples, cut off by the time limit: 128 is silence.
    const ProcessResult heard =
        run("parec", {"-d", "null.monitor", "--latency-msec=10", "--format=u8", "--channels=1"},
            {environment()}, 0.25);
    // The cast matters where char is signed: silence would read as -128 there and pass for sound.
    for (char sample : heard.out)
      if (static_cast<unsigned char>(sample) != 128) return true;
  }
  return false;
}

}  // namespace hosttest
