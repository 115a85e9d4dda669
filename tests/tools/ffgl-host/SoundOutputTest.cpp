// `play --audio` with an audio server to play to: a private PulseAudio server with a null sink,
// started by the test on a socket of its own. play says it plays the sound, and stops it at once
// when it quits, long before the track's end.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <filesystem>

#include "HostProcess.h"
#include "PrivateSoundServer.h"
#include "SoundFile.h"
#include "support/SyntheticTrack.h"

namespace {

using hosttest::PrivateSoundServer;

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
