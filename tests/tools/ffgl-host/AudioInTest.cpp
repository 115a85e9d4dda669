// `play --audio-in [DEVICE]` against a live input: the monitor of a private PulseAudio server's
// null sink, into which the test plays a tone. Each frame the audio test plugin gets the sample
// rate and every bin of its FFT buffer, and the tone stands out in its own bin at its own
// strength, whether the source is named or left to the server's default. Without a server, or
// with a source the server does not have, play says so and runs silent, feeding nothing.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "HostProcess.h"
#include "PluginRecord.h"
#include "PrivateSoundServer.h"
#include "SoundFile.h"

namespace {

using hosttest::BackgroundProcess;
using hosttest::PrivateSoundServer;

constexpr int kInputRate = 48000;  // what play asks of the server
constexpr int kBins = 512;         // the audio test plugin's FFT buffer
// A sine centred on bin 32 of 512 at 48 kHz (46.875 Hz a bin), of amplitude 0.5.
constexpr double kToneHz = 32 * kInputRate / (2.0 * kBins);
constexpr float kToneGain = 0.5f;

#define SKIP_WITHOUT_XVFB() \
  if (hosttest::findOnPath("xvfb-run").empty()) GTEST_SKIP() << "xvfb-run is not installed"

class AudioIn : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = hosttest::makeTempFolder();
    ASSERT_FALSE(folder_.empty());
    record_ = folder_ + "/record.txt";
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  // play for `frames` frames with --audio-in and `extra`, the audio test plugin recording.
  hosttest::ProcessResult play(long frames, const std::vector<std::string>& extra,
                               const std::string& environment) {
    std::vector<std::string> arguments = {"-a",     kHost,     "play",     kAudioPlugin2,
                                          "--size", "320x180", "--frames", std::to_string(frames)};
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    return hosttest::run("xvfb-run", arguments, {environment, "FFGL_TEST_RECORD=" + record_}, 60.0);
  }

  std::string writeTone(double seconds) {
    std::vector<float> samples(static_cast<size_t>(seconds * kInputRate));
    for (size_t n = 0; n < samples.size(); ++n)
      samples[n] = kToneGain * static_cast<float>(std::sin(2.0 * M_PI * kToneHz * n / kInputRate));
    const std::string path = folder_ + "/tone.wav";
    EXPECT_TRUE(
        hosttest::writeSound(path, samples, 1, kInputRate, SF_FORMAT_WAV | SF_FORMAT_FLOAT));
    return path;
  }

  // One line on standard error, the run played through, and the plugin given no sample rate
  // and no bins.
  void expectSilentRun(const std::vector<std::string>& options, const std::string& environment,
                       const std::string& message) {
    const auto result = play(5, options, environment);
    ASSERT_EQ(result.exitStatus, 0) << result.out << result.err;
    EXPECT_NE(result.err.find(message), std::string::npos) << result.err;
    EXPECT_NE(result.err.find("): playing without sound\n"), std::string::npos) << result.err;
    EXPECT_NE(result.out.find("played 5 frames"), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("; silent (no audio input)"), std::string::npos) << result.out;
    const auto recorded = hosttest::readRecord(record_);
    ASSERT_EQ(recorded.size(), 5u);
    for (const auto& frame : recorded) {
      EXPECT_EQ(frame.sampleRate, 0u);
      EXPECT_EQ(frame.binWrites, 0);
    }
  }

  std::string folder_;
  std::string record_;
};

TEST_F(AudioIn, FeedsTheSpectrumOfTheLiveInputBeforeEachFrame) {
  SKIP_WITHOUT_XVFB();
  if (hosttest::findOnPath("paplay").empty() || hosttest::findOnPath("parec").empty())
    GTEST_SKIP() << "paplay and parec are not installed (pulseaudio-utils)";
  PrivateSoundServer server(folder_);
  if (!server.ready()) GTEST_SKIP() << "no PulseAudio server could be started (pulseaudio)";
  // A short buffer for the player: the null sink renders, and its monitor hears, in steps as long
  // as its clients' latency, some two seconds for a player that asks for none.
  BackgroundProcess player({"paplay", "--latency-msec=20", "-d", "null", writeTone(60.0)},
                           {server.environment()}, true);
  ASSERT_TRUE(server.awaitSoundOnMonitor()) << "paplay plays nothing into the null sink";

  struct Case {
    const char* what;
    std::vector<std::string> options;
    const char* listening;
  };
  const Case cases[] = {{"a named source", {"--audio-in", "null.monitor"}, "\"null.monitor\""},
                        {"the default source", {"--audio-in"}, "the default source"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(record_);
    const long frames = 90;
    const auto result = play(frames, c.options, server.environment());
    ASSERT_FALSE(result.timedOut);
    ASSERT_EQ(result.exitStatus, 0) << result.out << result.err;
    EXPECT_NE(result.out.find(std::string("; listening to ") + c.listening), std::string::npos)
        << result.out;
    EXPECT_EQ(result.err.find("no audio input"), std::string::npos) << result.err;

    const auto recorded = hosttest::readRecord(record_);
    ASSERT_EQ(recorded.size(), size_t(frames));
    for (const auto& frame : recorded) {
      ASSERT_EQ(frame.sampleRate, unsigned(kInputRate));
      ASSERT_EQ(frame.binWrites, kBins);
      ASSERT_EQ(frame.bins.size(), size_t(kBins));
    }
    // By the last frame the input has long filled the window: the tone's bin reads its amplitude
    // and stands far above every bin not next to it.
    const std::vector<float>& last = recorded.back().bins;
    const auto loudest = std::max_element(last.begin(), last.end()) - last.begin();
    EXPECT_EQ(loudest, 32);
    EXPECT_NEAR(last[32], kToneGain, 0.01f);
    for (int k = 0; k < kBins; ++k) {
      if (std::abs(k - 32) > 2) {
        EXPECT_LT(last[k], 1e-3f) << "bin " << k;
      }
    }
  }
}

TEST_F(AudioIn, RunsSilentFeedingNothingWithoutAServer) {
  SKIP_WITHOUT_XVFB();
  expectSilentRun({"--audio-in"}, "PULSE_SERVER=unix:" + folder_ + "/none",
                  "ffgl-host: no audio input from the default source (");
}

TEST_F(AudioIn, RunsSilentFeedingNothingWithoutTheSource) {
  SKIP_WITHOUT_XVFB();
  PrivateSoundServer server(folder_);
  if (!server.ready()) GTEST_SKIP() << "no PulseAudio server could be started (pulseaudio)";
  expectSilentRun({"--audio-in", "nosuch.monitor"}, server.environment(),
                  "ffgl-host: no audio input from \"nosuch.monitor\" (");
}

TEST(HostAudioIn, IsRefusedBesideAnAudioFileAndDescribedByTheUsage) {
  const auto both = hosttest::host({"play", kAudioPlugin2, "--audio", "track.wav", "--audio-in"});
  EXPECT_EQ(both.exitStatus, 2);
  EXPECT_EQ(both.err.rfind("ffgl-host: --audio and --audio-in both give the sound", 0), 0u)
      << both.err;
  const auto render = hosttest::host({"render", kAudioPlugin2, "--audio-in"});
  EXPECT_EQ(render.exitStatus, 2);
  EXPECT_EQ(render.err.rfind("ffgl-host: option --audio-in is not used by render", 0), 0u)
      << render.err;
  const auto help = hosttest::host({"play", "--help"});
  EXPECT_EQ(help.exitStatus, 0);
  EXPECT_NE(help.out.find("--audio-in [DEVICE]"), std::string::npos) << help.out;
}

}  // namespace
