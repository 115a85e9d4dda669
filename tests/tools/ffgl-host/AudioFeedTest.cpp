// `--audio FILE`: ffgl-host feeds a track's spectrum to the FFT buffer of the audio test plugin
// before each frame, exactly as the onset detector's tests compute it (SpectrumFrames), with the
// sample rate; reads the sound formats libsndfile reads, stereo mixed to mono; lets a plugin
// without an FFT buffer simply play; refuses an unreadable file in one line; and muxes the track
// into the render's video, both streams as long as the render.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "HostProcess.h"
#include "PluginRecord.h"
#include "SoundFile.h"
#include "support/SpectrumFrames.h"
#include "support/SyntheticTrack.h"

namespace {

using hosttest::host;
constexpr int kRate = synthetic_track::kSampleRate;

// Kicks at known times over a bass note: a spectrum that changes from frame to frame.
std::vector<float> kicksOverBass(double seconds) {
  synthetic_track::Track track = synthetic_track::silence(seconds);
  synthetic_track::addTone(track, 55.0f, 0.1f);
  for (double at = 0.1; at < seconds; at += 0.3) synthetic_track::addKick(track, at, 0.8f);
  return track.samples;
}

class AudioFeed : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = hosttest::makeTempFolder();
    ASSERT_FALSE(folder_.empty());
    record_ = folder_ + "/record.txt";
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  std::string writeMono(const std::string& name, const std::vector<float>& samples,
                        int format = SF_FORMAT_WAV | SF_FORMAT_FLOAT) {
    const std::string path = folder_ + "/" + name;
    EXPECT_TRUE(hosttest::writeSound(path, samples, 1, kRate, format)) << path;
    return path;
  }
  std::vector<hosttest::RecordedFrame> renderRecorded(const std::string& audio, double seconds,
                                                      double fps) {
    const auto result =
        host({"render", kAudioPlugin2, "--size", "64x36", "--seconds", std::to_string(seconds),
              "--fps", std::to_string(fps), "--audio", audio},
             {"FFGL_TEST_RECORD=" + record_});
    EXPECT_EQ(result.exitStatus, 0) << result.err;
    EXPECT_NE(result.out.find("; sound " + audio + " fed to 1 FFT buffer (512 bins)"),
              std::string::npos)
        << result.out;
    return hosttest::readRecord(record_);
  }

  std::string folder_;
  std::string record_;
};

// Every frame's bins are those the detector's tests hand it for the same samples, to the last
// bit but for the rounding of a different compilation, and each frame gets every bin.
void expectSpectraOf(const std::vector<float>& samples,
                     const std::vector<hosttest::RecordedFrame>& frames, double fps) {
  const auto expected = spectrum_frames::spectraOf(samples, kRate, fps);
  ASSERT_GE(expected.size(), frames.size());
  for (size_t f = 0; f < frames.size(); ++f) {
    ASSERT_EQ(frames[f].sampleRate, unsigned(kRate)) << "frame " << f;
    ASSERT_EQ(frames[f].binWrites, spectrum_frames::kBins) << "frame " << f;
    ASSERT_EQ(frames[f].bins.size(), size_t(spectrum_frames::kBins));
    for (int k = 0; k < spectrum_frames::kBins; ++k)
      ASSERT_NEAR(frames[f].bins[k], expected[f][k], 1e-6f * (1.0f + expected[f][k]))
          << "frame " << f << " bin " << k;
  }
}

TEST_F(AudioFeed, WritesTheSpectrumEndingAtEachFrameAndTheSampleRate) {
  const std::vector<float> samples = kicksOverBass(1.2);
  const auto frames = renderRecorded(writeMono("kicks.wav", samples), 1.0, 30);
  ASSERT_EQ(frames.size(), 30u);
  expectSpectraOf(samples, frames, 30);
  // The first frame's window ends at the track's start: all silence. Later ones hear the kicks.
  for (float bin : frames[0].bins) EXPECT_EQ(bin, 0.0f);
  float loudest = 0.0f;
  for (float bin : frames[5].bins) loudest = std::max(loudest, bin);
  EXPECT_GT(loudest, 0.05f);
}

TEST_F(AudioFeed, MixesStereoToMonoAndFeedsSilencePastTheEnd) {
  const std::vector<float> left = kicksOverBass(0.5);
  std::vector<float> interleaved, mono;
  for (float sample : left) {
    interleaved.insert(interleaved.end(), {sample, 0.5f * sample});
    mono.push_back((sample + 0.5f * sample) / 2.0f);
  }
  const std::string path = folder_ + "/stereo.wav";
  ASSERT_TRUE(hosttest::writeSound(path, interleaved, 2, kRate, SF_FORMAT_WAV | SF_FORMAT_FLOAT));
  const auto frames = renderRecorded(path, 1.0, 20);
  ASSERT_EQ(frames.size(), 20u);
  std::vector<float> padded = mono;
  padded.resize(static_cast<size_t>(kRate), 0.0f);  // the track as long as the render, silent
  expectSpectraOf(padded, frames, 20);
  for (float bin : frames.back().bins) EXPECT_EQ(bin, 0.0f);  // 0.45 s after the track ended
}

TEST_F(AudioFeed, ReadsTheFormatsLibsndfileReads) {
  const std::vector<float> samples = kicksOverBass(0.6);
  struct Case {
    const char* name;
    int format;
  };
  const Case cases[] = {{"track.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16},
                        {"track.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16},
                        {"track.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS},
                        {"track.mp3", SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::remove(record_.c_str());
    const auto frames = renderRecorded(writeMono(c.name, samples, c.format), 0.5, 10);
    ASSERT_EQ(frames.size(), 5u);
    float loudest = 0.0f;
    for (float bin : frames[2].bins) loudest = std::max(loudest, bin);
    EXPECT_GT(loudest, 0.05f);  // the kick at 0.1 s rings at 0.2 s
    EXPECT_EQ(frames[2].sampleRate, unsigned(kRate));
  }
}

TEST_F(AudioFeed, APluginWithoutAnFFTBufferSimplyPlays) {
  const std::string audio = writeMono("kicks.wav", kicksOverBass(0.5));
  for (const char* plugin : {kTestPlugin2, kTestPlugin}) {
    const auto result = host(
        {"render", plugin, "--size", "64x36", "--seconds", "0.3", "--fps", "10", "--audio", audio});
    EXPECT_EQ(result.exitStatus, 0) << plugin << ": " << result.err;
    EXPECT_NE(result.out.find("rendered 3 frames"), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("; sound " + audio + " the plugin has no FFT buffer to feed"),
              std::string::npos)
        << result.out;
  }
}

// Without a track there is no sound to hand over: the plugin gets no sample rate (0 is no rate,
// and a plugin may refuse it) and no bins, and draws as it would in a host that feeds no audio.
TEST_F(AudioFeed, WithoutATrackThePluginGetsNeitherARateNorBins) {
  const auto result =
      host({"render", kAudioPlugin2, "--size", "64x36", "--seconds", "0.3", "--fps", "10"},
           {"FFGL_TEST_RECORD=" + record_});
  ASSERT_EQ(result.exitStatus, 0) << result.err;
  const auto frames = hosttest::readRecord(record_);
  ASSERT_EQ(frames.size(), 3u);
  for (const auto& frame : frames) {
    EXPECT_EQ(frame.sampleRate, 0u);
    EXPECT_EQ(frame.binWrites, 0);
  }
}

TEST_F(AudioFeed, RefusesAValueForABufferParameter) {
  for (const char* option : {"--set", "--at"}) {
    const std::string value = std::string(option) == "--set" ? "audio=0.5" : "0.1:audio=0.5";
    const auto result = host({"render", kAudioPlugin2, "--seconds", "0.2", option, value});
    EXPECT_EQ(result.exitStatus, 2) << option;
    EXPECT_EQ(result.err,
              "ffgl-host: \"audio\" is a buffer parameter: it takes no value, its bins "
              "are written one by one (--audio FILE feeds an FFT buffer)\n");
  }
}

TEST_F(AudioFeed, RefusesAFileItCannotReadInOneLine) {
  const std::string text = folder_ + "/notes.txt";
  std::ofstream(text) << "not a sound\n";
  // play reads the track before it opens a window: no display is needed to see it refused.
  const std::vector<std::vector<std::string>> commands = {{"render", "--seconds", "0.1"},
                                                          {"play", "--frames", "1"}};
  for (const std::string& file : {text, folder_ + "/missing.wav", folder_}) {
    for (std::vector<std::string> arguments : commands) {
      SCOPED_TRACE(arguments[0] + " --audio " + file);
      arguments.insert(arguments.begin() + 1, {kAudioPlugin2, "--audio", file});
      const auto result = host(arguments);
      EXPECT_EQ(result.exitStatus, 2);
      EXPECT_EQ(hosttest::lines(result.err).size(), 1u) << result.err;
      EXPECT_EQ(result.err.rfind("ffgl-host: cannot read the sound file " + file, 0), 0u)
          << result.err;
    }
  }
}

// ffprobe's reading of one stream: "start_time,duration".
std::pair<double, double> streamTimes(const std::string& ffprobe, const std::string& video,
                                      const char* stream) {
  const auto result =
      hosttest::run(ffprobe, {"-v", "error", "-select_streams", stream, "-show_entries",
                              "stream=start_time,duration", "-of", "csv=p=0", video});
  double start = -1, duration = -1;
  std::sscanf(result.out.c_str(), "%lf,%lf", &start, &duration);
  return {start, duration};
}

TEST_F(AudioFeed, MuxesTheTrackIntoTheVideoAsLongAsTheRender) {
  const std::string ffprobe = hosttest::findOnPath("ffprobe");
  if (ffprobe.empty() || hosttest::findOnPath("ffmpeg").empty())
    GTEST_SKIP() << "ffmpeg is not installed";
  // A track shorter than the render is padded with silence; a longer one is cut.
  for (double trackSeconds : {0.8, 3.0}) {
    SCOPED_TRACE(trackSeconds);
    const std::string audio = writeMono("track.wav", kicksOverBass(trackSeconds));
    const auto result = host({"render", kAudioPlugin2, "--size", "64x36", "--seconds", "1.5",
                              "--fps", "30", "--audio", audio, "--out", folder_});
    ASSERT_EQ(result.exitStatus, 0) << result.err;
    ASSERT_NE(result.out.find("video " + folder_ + "/show.mp4"), std::string::npos) << result.out;
    const auto video = streamTimes(ffprobe, folder_ + "/show.mp4", "v:0");
    const auto sound = streamTimes(ffprobe, folder_ + "/show.mp4", "a:0");
    EXPECT_NEAR(video.second, 1.5, 0.05);
    EXPECT_NEAR(sound.second, 1.5, 0.05);
    EXPECT_NEAR(video.first, sound.first, 0.05);
    EXPECT_NEAR(video.first, 0.0, 0.05);
  }
}

}  // namespace

namespace {

// With no audio server to reach, play says once that it plays silent, and feeds the plugin all
// the same.
TEST_F(AudioFeed, PlayFeedsTheTrackBeforeEachFrameAndRunsSilentWithoutAudioOutput) {
  if (hosttest::findOnPath("xvfb-run").empty()) GTEST_SKIP() << "xvfb-run is not installed";
  // A steady tone: whatever the moment each frame is drawn, its bins hear it.
  synthetic_track::Track track = synthetic_track::silence(30.0);
  synthetic_track::addTone(track, 440.0f, 0.5f);
  const std::string audio = writeMono("tone.wav", track.samples);
  const auto result = hosttest::run(
      "xvfb-run",
      {"-a", kHost, "play", kAudioPlugin2, "--size", "320x180", "--frames", "10", "--audio", audio},
      {"FFGL_TEST_RECORD=" + record_});
  ASSERT_EQ(result.exitStatus, 0) << result.out << result.err;
  const auto frames = hosttest::readRecord(record_);
  ASSERT_EQ(frames.size(), 10u);
  const int toneBin = static_cast<int>(std::lround(440.0 * 2 * spectrum_frames::kBins / kRate));
  for (const auto& frame : frames) {
    EXPECT_EQ(frame.sampleRate, unsigned(kRate));
    EXPECT_EQ(frame.binWrites, spectrum_frames::kBins);
  }
  EXPECT_GT(frames.back().bins[toneBin], 0.1f);
}

}  // namespace
