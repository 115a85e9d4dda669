// `play --audio` with an audio server to play to: a private PulseAudio server with a null sink,
// started by the test on a socket of its own. play says it plays the sound, and stops it at once
// when it quits, long before the track's end.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sndfile.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "HostProcess.h"
#include "SoundFile.h"
#include "support/SyntheticTrack.h"

extern char** environ;

namespace {

// A PulseAudio server of its own with one null sink, ended with the test.
class PrivateSoundServer {
 public:
  explicit PrivateSoundServer(const std::string& folder) : socket_(folder + "/native") {
    const std::string program = hosttest::findOnPath("pulseaudio");
    if (program.empty()) return;
    std::vector<std::string> arguments = {
        program,
        "-n",
        "--daemonize=no",
        "--exit-idle-time=-1",
        "--use-pid-file=no",
        "-L",
        "module-null-sink sink_name=null",
        "-L",
        "module-native-protocol-unix auth-anonymous=1 socket=" + socket_};
    std::vector<char*> argv;
    for (auto& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    const std::string runtime = "XDG_RUNTIME_DIR=" + folder;
    std::vector<char*> environment = {const_cast<char*>(runtime.c_str()), nullptr};
    // Its warnings (no D-Bus, no cookie) are no business of the test's.
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    if (posix_spawn(&pid_, program.c_str(), &quiet, nullptr, argv.data(), environment.data()) != 0)
      pid_ = -1;
    posix_spawn_file_actions_destroy(&quiet);
    for (int i = 0; i < 100 && pid_ > 0 && !hosttest::fileExists(socket_); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  ~PrivateSoundServer() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
  bool ready() const { return pid_ > 0 && hosttest::fileExists(socket_); }
  std::string environment() const { return "PULSE_SERVER=unix:" + socket_; }

 private:
  std::string socket_;
  pid_t pid_ = -1;
};

TEST(HostSound, PlayPlaysTheTrackAndStopsItWhenItQuits) {
  if (hosttest::findOnPath("xvfb-run").empty()) GTEST_SKIP() << "xvfb-run is not installed";
  const std::string folder = hosttest::makeTempFolder();
  {
    PrivateSoundServer server(folder);
    if (!server.ready()) GTEST_SKIP() << "no PulseAudio server could be started (pulseaudio)";
    synthetic_track::Track track = synthetic_track::silence(60.0);
    synthetic_track::addTone(track, 440.0f, 0.2f);
    const std::string audio = folder + "/tone.wav";
    ASSERT_TRUE(hosttest::writeSound(audio, track.samples, 1, synthetic_track::kSampleRate,
                                     SF_FORMAT_WAV | SF_FORMAT_PCM_16));
    // A minute of sound, twenty frames: play must not wait for the sound's end.
    const auto result = hosttest::run("xvfb-run",
                                      {"-a", kHost, "play", kAudioPlugin2, "--size", "320x180",
                                       "--frames", "20", "--audio", audio},
                                      {server.environment()}, 30.0);
    ASSERT_FALSE(result.timedOut);
    ASSERT_EQ(result.exitStatus, 0) << result.out << result.err;
    EXPECT_NE(result.out.find("; sound " + audio), std::string::npos) << result.out;
    EXPECT_EQ(result.err.find("no audio output"), std::string::npos) << result.err;
  }
  std::filesystem::remove_all(folder);
}

}  // namespace
