// The spectrum and the level play takes from a live input each frame: those of the latest samples
// the ring holds, however the capture thread's blocks fell, and the same as a track's spectrum
// ending at the same sample (the spectra the onset detector's tests hand it); made without
// allocating anything once the first frame is done.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "audio/LevelMeter.h"
#include "audio/SampleRing.h"
#include "audio/Spectrum.h"
#include "audio/TrackSamples.h"
#include "support/CountingAllocator.h"
#include "support/SpectrumFrames.h"
#include "support/SyntheticTrack.h"

namespace {

using namespace ffglhost;
constexpr int kRate = synthetic_track::kSampleRate;
constexpr double kFps = 100.0;  // a frame every 441 samples
constexpr long kStep = 441;

std::vector<float> kicksOverBass(double seconds) {
  synthetic_track::Track track = synthetic_track::silence(seconds);
  synthetic_track::addTone(track, 55.0f, 0.1f);
  for (double at = 0.05; at < seconds; at += 0.25) synthetic_track::addKick(track, at, 0.8f);
  return track.samples;
}

void expectSameBins(const std::vector<float>& got, const std::vector<float>& expected) {
  ASSERT_EQ(got.size(), expected.size());
  for (size_t k = 0; k < got.size(); ++k)
    ASSERT_NEAR(got[k], expected[k], 1e-6f * (1.0f + expected[k])) << "bin " << k;
}

// The capture thread's blocks: frames one or several apart, their samples appended in pieces of
// odd sizes, or all at once in a block longer than the ring.
TEST(SpectrumOfLatest, IsTheSpectrumOfTheTrackEndingAtTheLatestSample) {
  const std::vector<float> samples = kicksOverBass(2.0);
  const auto expected = spectrum_frames::spectraOf(samples, kRate, kFps);
  SampleRing ring(2048, kRate);  // the window is 1024: the ring wraps every other frame
  Spectrum spectrum(spectrum_frames::kBins);
  const long pieces[] = {1, 37, 256, 1000};
  const int jumps[] = {1, 1, 2, 7, 1, 3};  // 7 frames: 3087 samples, one block past the ring
  long written = 0;
  int piece = 0, checked = 0;
  for (size_t frame = 0, jump = 0; frame < expected.size(); frame += jumps[jump++ % 6]) {
    const long end = static_cast<long>(frame) * kStep;
    const bool whole = end - written > 2048;
    while (written < end) {
      const long count = whole ? end - written : std::min(pieces[piece++ % 4], end - written);
      ring.append(samples.data() + written, static_cast<size_t>(count));
      written += count;
    }
    SCOPED_TRACE("frame " + std::to_string(frame));
    expectSameBins(spectrum.of(ring, 0.0), expected[frame]);
    ++checked;
  }
  EXPECT_GT(checked, 50);
}

TEST(SpectrumOfLatest, MatchesTheTracksSpectrumAndLevelAtTheSameSample) {
  AudioTrack track;
  track.sampleRate = kRate;
  track.samples = kicksOverBass(1.0);
  const TrackSamples fromTrack(track);
  SampleRing ring(4096, kRate);
  Spectrum live(512), recorded(512);
  LevelMeter liveLevel, trackLevel;
  for (long end = 0; end + kStep <= long(track.samples.size()); end += kStep) {
    const double seconds = double(end) / kRate;
    SCOPED_TRACE("sample " + std::to_string(end));
    expectSameBins(live.of(ring, seconds), recorded.of(fromTrack, seconds));
    EXPECT_EQ(liveLevel.of(ring, seconds), trackLevel.of(fromTrack, seconds));
    ring.append(track.samples.data() + end, kStep);
  }
}

TEST(SpectrumOfLatest, TheLevelIsTheRootMeanSquareOfTheLatest1024SamplesInDecibels) {
  struct Case {
    const char* what;
    std::vector<float> samples;
    double db;
  };
  std::vector<float> sine(2048);
  for (size_t n = 0; n < sine.size(); ++n)
    sine[n] = 0.5f * static_cast<float>(std::sin(2.0 * M_PI * 32 * n / 1024.0));
  std::vector<float> square(1024);
  for (size_t n = 0; n < square.size(); ++n) square[n] = n % 2 ? 1.0f : -1.0f;
  std::vector<float> halfFull(512, 1.0f);  // half the window, the rest silence
  std::vector<float> oldNoise(1024, 1.0f);
  oldNoise.insert(oldNoise.end(), 1024, 0.0f);  // loud, but before the latest 1024
  const Case cases[] = {
      {"nothing captured", {}, kQuietestDb},
      {"silence", std::vector<float>(4096, 0.0f), kQuietestDb},
      {"a full-scale square wave", square, 0.0},
      {"a sine of amplitude 0.5", sine, 20.0 * std::log10(0.5 / std::sqrt(2.0))},
      {"half the window at full scale", halfFull, 20.0 * std::log10(std::sqrt(0.5))},
      {"sound older than the window", oldNoise, kQuietestDb},
  };
  for (const Case& c : cases) {
    SampleRing ring(8192, kRate);
    ring.append(c.samples.data(), c.samples.size());
    LevelMeter meter;
    EXPECT_NEAR(meter.of(ring, 0.0), c.db, 1e-4) << c.what;
  }
}

TEST(SpectrumOfLatest, AFrameAllocatesNothing) {
  const std::vector<float> samples = kicksOverBass(1.0);
  SampleRing ring(1 << 17, kRate);
  Spectrum spectrum(512);
  LevelMeter meter;
  size_t at = 0;
  auto frame = [&] {
    ring.append(samples.data() + at, 256);
    at += 256;
    spectrum.of(ring, 0.0);
    meter.of(ring, 0.0);
  };
  frame();
  const uint64_t before = counting_allocator::counts().calls;
  for (int n = 0; n < 100; ++n) frame();
  EXPECT_EQ(counting_allocator::counts().calls, before);
}

}  // namespace
