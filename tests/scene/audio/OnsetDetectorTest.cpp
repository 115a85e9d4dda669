// The onset detector fed as an FFGL 2 host feeds a plugin: synthetic tracks written sample by
// sample, a Hann-windowed FFT of the 1024 samples that end at each 60 fps frame's time, 512 bins
// (tests/support/SpectrumFrames). A hit "is heard" when an onset comes in the first frame whose
// window holds the hit's start or in the next one.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "scene/audio/OnsetDetector.h"
#include "support/CountingAllocator.h"
#include "support/SpectrumFrames.h"
#include "support/SyntheticTrack.h"

namespace {

using namespace synthetic_track;
using Spectra = std::vector<std::vector<float>>;

constexpr double kStep = 1.0 / spectrum_frames::kFps;  // seconds a frame
constexpr int kBins = spectrum_frames::kBins;
constexpr int kFramesOfFirstSecond = 60;  // a sound's start may be an onset within them

Spectra spectraOf(const Track& track) {
  return spectrum_frames::spectraOf(track.samples, kSampleRate);
}

// The frames in which a fresh detector hears an onset.
std::vector<int> onsetFrames(const Spectra& spectra, AudioBand band,
                             float sensitivity = OnsetDetector::kDefaultSensitivity,
                             double minGap = OnsetDetector::kDefaultMinGap) {
  OnsetDetector detector(kBins, minGap);
  std::vector<int> frames;
  for (size_t frame = 0; frame < spectra.size(); ++frame) {
    const std::vector<float>& bins = spectra[frame];
    if (detector.process(bins.data(), static_cast<int>(bins.size()), kSampleRate, kStep,
                         sensitivity, band)) {
      frames.push_back(static_cast<int>(frame));
    }
  }
  return frames;
}

std::string listOf(const std::vector<int>& frames) {
  std::string text;
  for (int frame : frames) text += " " + std::to_string(frame);
  return text.empty() ? " none" : text;
}

// The first frame that can hear each hit.
std::vector<int> hitFrames(const Track& track) {
  std::vector<int> frames;
  for (double hit : track.hits)
    frames.push_back(spectrum_frames::firstFrameHearing(hit, kSampleRate));
  return frames;
}

bool heard(int hitFrame, const std::vector<int>& onsets) {
  for (int onset : onsets) {
    if (onset == hitFrame || onset == hitFrame + 1) return true;
  }
  return false;
}

int hitsHeard(const Track& track, const std::vector<int>& onsets) {
  int count = 0;
  for (int hit : hitFrames(track)) count += heard(hit, onsets) ? 1 : 0;
  return count;
}

// Onsets after the first second that are not within a frame of a hit.
std::vector<int> strayOnsets(const Track& track, const std::vector<int>& onsets) {
  std::vector<int> stray;
  const std::vector<int> hits = hitFrames(track);
  for (int onset : onsets) {
    bool onHit = false;
    for (int hit : hits) onHit = onHit || onset == hit || onset == hit + 1;
    if (!onHit && onset >= kFramesOfFirstSecond) stray.push_back(onset);
  }
  return stray;
}

// Ten kicks half a second apart from 0.5 s on; each a few milliseconds later within its frame
// than the one before, so that the hits fall all over the frames.
void addKicks(Track& track) {
  for (int i = 0; i < 10; ++i) addKick(track, 0.5 + i * 0.5 + i * 0.0037, 0.8f);
}

Track kicksOverNoise() {
  Track track = silence(6.0);
  addNoise(track, 0.01f, 7u);  // 40 dB under full scale
  addKicks(track);
  return track;
}

Track kicksUnderBass() {
  Track track = silence(6.0);
  addTone(track, 55.0f, 0.3f);  // a held low A, 8.5 dB under the kicks' peak
  addKicks(track);
  return track;
}

Track kicksAlone() {
  Track track = silence(6.0);
  addKicks(track);
  return track;
}

// A bass line side-chained to the kicks, as dance music has it: a low A (and two harmonics) 12 dB
// under the kicks' peak that ducks at each kick and swells back over the next 200 ms or so.
Track kicksOverSideChainedBass() {
  Track track = kicksAlone();
  constexpr double kPi = 3.14159265358979323846;
  double phase = 0.0;
  for (size_t n = 0; n < track.samples.size(); ++n) {
    const double t = static_cast<double>(n) / kSampleRate;
    double sinceKick = -1.0;
    for (double hit : track.hits) sinceKick = hit <= t ? t - hit : sinceKick;
    const double swell = sinceKick < 0.0 ? 1.0 : 1.0 - std::exp(-sinceKick / 0.07);
    phase += 2.0 * kPi * 55.0 / kSampleRate;
    const double note = std::sin(phase) + 0.5 * std::sin(2 * phase) + 0.25 * std::sin(3 * phase);
    track.samples[n] += static_cast<float>(0.2 * swell * swell * note);
  }
  return track;
}

// Kicks each with a snare 67 ms before it but the first, as fills and syncopated claps have
// them: the snare must not take the kick's place in the low band.
Track kicksAfterSnares() {
  Track track = kicksOverNoise();
  Track snares = silence(6.0);
  for (size_t i = 1; i < track.hits.size(); ++i) {
    addSnare(snares, track.hits[i] - 0.067, 0.6f, 200u + static_cast<uint32_t>(i));
  }
  for (size_t n = 0; n < track.samples.size(); ++n) track.samples[n] += snares.samples[n];
  return track;
}

Track hiHatsAlone() {
  Track track = silence(6.0);
  for (int i = 0; i < 20; ++i) addHiHat(track, 0.5 + i * 0.25 + i * 0.0037, 0.5f, 11u + i);
  return track;
}

Track snaresOverNoise() {
  Track track = silence(6.0);
  addNoise(track, 0.005f, 9u);
  for (int i = 0; i < 16; ++i) addSnare(track, 0.5 + i * 0.33 + i * 0.0041, 0.6f, 40u + i);
  return track;
}

// Sixteenth notes at 180 beats a minute: 83 ms apart, closer than the minimum gap.
Track sixteenthRoll() {
  Track track = silence(4.0);
  for (int i = 0; i < 36; ++i) addSnare(track, 0.5 + i * 60.0 / 180.0 / 4.0, 0.6f, 100u + i);
  return track;
}

struct HitCase {
  const char* name;
  Track (*make)();
  AudioBand band;
};

class HitsHeard : public testing::TestWithParam<HitCase> {};

TEST_P(HitsHeard, EveryHitWithinAFrameAndNothingElseAfterTheFirstSecond) {
  const Track track = GetParam().make();
  const std::vector<int> onsets = onsetFrames(spectraOf(track), GetParam().band);
  SCOPED_TRACE("onsets:" + listOf(onsets) + "\nhits:  " + listOf(hitFrames(track)));
  EXPECT_EQ(hitsHeard(track, onsets), static_cast<int>(track.hits.size()));
  EXPECT_EQ(listOf(strayOnsets(track, onsets)), listOf({}));
}

INSTANTIATE_TEST_SUITE_P(
    Tracks, HitsHeard,
    testing::Values(HitCase{"KicksOverNoiseAll", &kicksOverNoise, AudioBand::ALL},
                    HitCase{"KicksOverNoiseLow", &kicksOverNoise, AudioBand::LOW},
                    HitCase{"KicksUnderBassAll", &kicksUnderBass, AudioBand::ALL},
                    HitCase{"KicksAloneAll", &kicksAlone, AudioBand::ALL},
                    HitCase{"KicksAloneLow", &kicksAlone, AudioBand::LOW},
                    HitCase{"KicksOverSideChainedBassLow", &kicksOverSideChainedBass,
                            AudioBand::LOW},
                    HitCase{"KicksAfterSnaresLow", &kicksAfterSnares, AudioBand::LOW},
                    HitCase{"HiHatsAloneAll", &hiHatsAlone, AudioBand::ALL},
                    HitCase{"HiHatsAloneHigh", &hiHatsAlone, AudioBand::HIGH},
                    HitCase{"SnaresOverNoiseAll", &snaresOverNoise, AudioBand::ALL},
                    HitCase{"SnaresOverNoiseMid", &snaresOverNoise, AudioBand::MID}),
    [](const testing::TestParamInfo<HitCase>& info) { return std::string(info.param.name); });

// Other hosts' layouts: the FFGL SDK's 2048 bins, a coarse 256, 48 kHz, 30 and 120 fps, on kicks
// and hi-hats between them.
struct LayoutCase {
  const char* name;
  int bins;
  int sampleRate;  // Hz
  double fps;
};

class HostLayouts : public testing::TestWithParam<LayoutCase> {
 protected:
  // Kicks over a noise floor with hi-hats between them, at the layout's sample rate.
  static Track track(const LayoutCase& layout) {
    Track track = kicksOverNoise();
    for (int i = 0; i < 10; ++i) addHiHat(track, 0.75 + i * 0.5, 0.3f, 70u + i);
    if (layout.sampleRate != kSampleRate) {
      // Resampled to the nearest earlier sample: the same sounds at the same times.
      std::vector<float> resampled(track.samples.size() * layout.sampleRate / kSampleRate);
      for (size_t n = 0; n < resampled.size(); ++n) {
        resampled[n] = track.samples[n * kSampleRate / layout.sampleRate];
      }
      track.samples = resampled;
    }
    return track;
  }

  // The frames in which a fresh detector hears an onset in band.
  static std::vector<int> onsets(const LayoutCase& layout, const Track& track, AudioBand band) {
    const auto spectra =
        spectrum_frames::spectraOf(track.samples, layout.sampleRate, layout.fps, layout.bins);
    OnsetDetector detector(layout.bins);
    std::vector<int> frames;
    for (size_t frame = 0; frame < spectra.size(); ++frame) {
      if (detector.process(spectra[frame].data(), layout.bins, layout.sampleRate, 1.0 / layout.fps,
                           0.5f, band)) {
        frames.push_back(static_cast<int>(frame));
      }
    }
    return frames;
  }
};

TEST_P(HostLayouts, EveryHitWithinAFrame) {
  const LayoutCase layout = GetParam();
  const Track hits = track(layout);
  const std::vector<int> onsets = HostLayouts::onsets(layout, hits, AudioBand::ALL);
  SCOPED_TRACE("onsets:" + listOf(onsets));
  for (double hit : hits.hits) {
    const int first = spectrum_frames::firstFrameHearing(hit, layout.sampleRate, layout.fps);
    EXPECT_TRUE(heard(first, onsets)) << "hit at " << hit << " s, frame " << first;
  }
  EXPECT_LE(onsets.size(), hits.hits.size() + 1);
}

// "low" hears each kick within two frames of the first that can hear it (that frame's window
// holds only the kick's start, tapered: in 2048 bins, 93 ms, next to nothing of it), and none of
// the hi-hats.
TEST_P(HostLayouts, EveryKickInLowWithinTwoFrames) {
  const LayoutCase layout = GetParam();
  const Track hits = track(layout);
  const std::vector<int> onsets = HostLayouts::onsets(layout, hits, AudioBand::LOW);
  SCOPED_TRACE("onsets:" + listOf(onsets));
  constexpr int kKicks = 10;  // as kicksOverNoise places them
  for (int i = 0; i < kKicks; ++i) {
    const double kick = 0.5 + i * 0.5 + i * 0.0037;
    const int first = spectrum_frames::firstFrameHearing(kick, layout.sampleRate, layout.fps);
    EXPECT_TRUE(heard(first, onsets) || heard(first + 1, onsets))
        << "kick at " << kick << " s, frame " << first;
  }
  EXPECT_LE(onsets.size(), static_cast<size_t>(kKicks + 1));
}

INSTANTIATE_TEST_SUITE_P(Hosts, HostLayouts,
                         testing::Values(LayoutCase{"Sdk2048Bins", 2048, 44100, 60.0},
                                         LayoutCase{"Coarse256Bins", 256, 44100, 60.0},
                                         LayoutCase{"At48kHz", 512, 48000, 60.0},
                                         LayoutCase{"At30fps", 512, 44100, 30.0},
                                         LayoutCase{"At120fps", 512, 44100, 120.0}),
                         [](const testing::TestParamInfo<LayoutCase>& info) {
                           return std::string(info.param.name);
                         });

// A drum heard in its own band is nearly deaf in the other end of the spectrum.
struct BandCase {
  const char* name;
  Track (*make)();
  AudioBand deafBand;
};

class BandDeafness : public testing::TestWithParam<BandCase> {};

TEST_P(BandDeafness, FewOnsetsInTheOtherBand) {
  const Track track = GetParam().make();
  const std::vector<int> onsets = onsetFrames(spectraOf(track), GetParam().deafBand);
  SCOPED_TRACE("onsets:" + listOf(onsets));
  EXPECT_LE(onsets.size() * 10, track.hits.size());  // at most one in ten hits
}

INSTANTIATE_TEST_SUITE_P(Drums, BandDeafness,
                         testing::Values(BandCase{"KicksInHigh", &kicksAlone, AudioBand::HIGH},
                                         BandCase{"HiHatsInLow", &hiHatsAlone, AudioBand::LOW}),
                         [](const testing::TestParamInfo<BandCase>& info) {
                           return std::string(info.param.name);
                         });

// Sounds without a hit: whatever their start does, nothing after the first second.
Track silentTrack() { return silence(4.0); }

struct QuietCase {
  const char* name;
  std::function<Spectra()> spectra;
};

Spectra constantSpectrum() {
  std::vector<float> bins(kBins);
  for (int k = 0; k < kBins; ++k) bins[k] = 0.5f / (1.0f + k);
  return Spectra(240, bins);
}

// Bins of every size up to the silence floor, changing every frame.
Spectra underTheSilenceFloor() {
  Spectra spectra(240, std::vector<float>(kBins));
  uint32_t state = 99u;
  for (auto& bins : spectra) {
    for (float& bin : bins) {
      state = state * 1664525u + 1013904223u;
      bin = OnsetDetector::kSilenceFloor * static_cast<float>(state >> 8) / 16777216.0f;
    }
  }
  return spectra;
}

class QuietTracks : public testing::TestWithParam<QuietCase> {};

TEST_P(QuietTracks, NoOnsetAfterTheFirstSecondInAnyBand) {
  const Spectra spectra = GetParam().spectra();
  for (AudioBand band : {AudioBand::ALL, AudioBand::LOW, AudioBand::MID, AudioBand::HIGH}) {
    // The default, and some way above it.
    for (float sensitivity : {0.5f, 0.6f, 0.7f}) {
      std::vector<int> late;
      for (int onset : onsetFrames(spectra, band, sensitivity)) {
        if (onset >= kFramesOfFirstSecond) late.push_back(onset);
      }
      EXPECT_EQ(listOf(late), listOf({}))
          << "band " << static_cast<int>(band) << ", sensitivity " << sensitivity;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Sounds, QuietTracks,
    testing::Values(QuietCase{"Silence", [] { return spectraOf(silentTrack()); }},
                    QuietCase{"SteadyNoise", [] { return spectraOf(steadyNoise(6.0)); }},
                    QuietCase{"SustainedChord", [] { return spectraOf(sustainedChord(6.0)); }},
                    QuietCase{"SlowCrescendo", [] { return spectraOf(slowCrescendo(10.0)); }},
                    QuietCase{"ConstantSpectrum", &constantSpectrum},
                    QuietCase{"UnderTheSilenceFloor", &underTheSilenceFloor}),
    [](const testing::TestParamInfo<QuietCase>& info) { return std::string(info.param.name); });

TEST(OnsetDetectorSilence, NoOnsetInAnySilentFrame) {
  const Spectra spectra = underTheSilenceFloor();
  EXPECT_EQ(listOf(onsetFrames(spectra, AudioBand::ALL, 1.0f)), listOf({}));
  EXPECT_EQ(listOf(onsetFrames(spectraOf(silentTrack()), AudioBand::ALL, 1.0f)), listOf({}));
}

// The host's level is its own: the track played 40 dB softer or 20 dB louder, or its spectra
// scaled by the host, give the same onset frames.
struct LevelCase {
  const char* name;
  float trackDb;       // gain of the samples
  float spectrumGain;  // factor on every bin
};

class LevelIndependence : public testing::TestWithParam<LevelCase> {};

TEST_P(LevelIndependence, SameOnsetFramesAsAtFullLevel) {
  for (Track (*make)() : {&kicksOverNoise, &hiHatsAlone, &sixteenthRoll}) {
    const Track track = make();
    Track changed = track;
    applyGain(changed, GetParam().trackDb);
    Spectra spectra = spectraOf(changed);
    for (auto& bins : spectra) {
      for (float& bin : bins) bin *= GetParam().spectrumGain;
    }
    for (AudioBand band : {AudioBand::ALL, AudioBand::LOW, AudioBand::HIGH}) {
      EXPECT_EQ(listOf(onsetFrames(spectra, band)), listOf(onsetFrames(spectraOf(track), band)))
          << "band " << static_cast<int>(band);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelIndependence,
                         testing::Values(LevelCase{"Minus40dB", -40.0f, 1.0f},
                                         LevelCase{"Plus20dB", 20.0f, 1.0f},
                                         LevelCase{"SpectraTimes0001", 0.0f, 0.001f},
                                         LevelCase{"SpectraTimes1000", 0.0f, 1000.0f}),
                         [](const testing::TestParamInfo<LevelCase>& info) {
                           return std::string(info.param.name);
                         });

// Bad bins from a host: every kind in the same places of a kick track.
struct BadBinCase {
  const char* name;
  float value;
};

class BadBins : public testing::TestWithParam<BadBinCase> {};

TEST_P(BadBins, CountAsZeroAndRaiseNoStorm) {
  const Track track = kicksOverNoise();
  Spectra bad = spectraOf(track), zeroed = bad;
  for (size_t frame = 0; frame < bad.size(); ++frame) {
    // A tenth of the bins in every third frame, and every bin of one frame in forty.
    for (int k = 0; k < kBins; ++k) {
      if ((frame % 3 == 0 && (k + frame) % 10 == 0) || frame % 40 == 7) {
        bad[frame][k] = GetParam().value;
        zeroed[frame][k] = 0.0f;
      }
    }
  }
  for (AudioBand band : {AudioBand::ALL, AudioBand::LOW, AudioBand::HIGH}) {
    const std::vector<int> onsets = onsetFrames(bad, band);
    EXPECT_EQ(listOf(onsets), listOf(onsetFrames(zeroed, band)))
        << "band " << static_cast<int>(band);
    EXPECT_LE(onsets.size(), track.hits.size() * 3) << "band " << static_cast<int>(band);
  }
  Spectra allBad(120, std::vector<float>(kBins, GetParam().value));
  EXPECT_EQ(listOf(onsetFrames(allBad, AudioBand::ALL, 1.0f)), listOf({}));
}

INSTANTIATE_TEST_SUITE_P(
    Values, BadBins,
    testing::Values(BadBinCase{"NaN", std::numeric_limits<float>::quiet_NaN()},
                    BadBinCase{"PlusInfinity", std::numeric_limits<float>::infinity()},
                    BadBinCase{"MinusInfinity", -std::numeric_limits<float>::infinity()},
                    BadBinCase{"Negative", -0.5f}, BadBinCase{"OverTheLargestBin", 1e31f},
                    BadBinCase{"LargestFloat", std::numeric_limits<float>::max()},
                    BadBinCase{"LargestNegative", -std::numeric_limits<float>::max()}),
    [](const testing::TestParamInfo<BadBinCase>& info) { return std::string(info.param.name); });

// One frame of absurd but valid bins from a host raises the running level by a bounded factor:
// hard of hearing for some seconds, not deaf for minutes.
TEST(OnsetDetectorBadBins, AnAbsurdFrameIsForgottenWithinSeconds) {
  Track track = silence(18.0);
  addNoise(track, 0.01f, 7u);
  for (int i = 0; i < 30; ++i) addKick(track, 3.0 + i * 0.5 + i * 0.0037, 0.8f);
  Spectra spectra = spectraOf(track);
  std::fill(spectra[60].begin(), spectra[60].end(), 0.5f * OnsetDetector::kLargestBin);
  const std::vector<int> onsets = onsetFrames(spectra, AudioBand::ALL);
  SCOPED_TRACE("onsets:" + listOf(onsets));
  const std::vector<int> hits = hitFrames(track);
  for (int hit : hits) {
    if (hit >= 60 + 10 * 60) {
      EXPECT_TRUE(heard(hit, onsets)) << "hit at frame " << hit;
    }
  }
  EXPECT_LE(onsets.size(), hits.size() + 2);
}

// The minimum gap holds however dense the hits; the roll at 180 bpm keeps 100 ms by default and
// is heard on every other sixteenth, from its first.
struct GapCase {
  double minGap;  // seconds
  int leastOnsets;
};

class MinimumGap : public testing::TestWithParam<GapCase> {};

TEST_P(MinimumGap, KeptOnTheSixteenthRoll) {
  const Track track = sixteenthRoll();
  const std::vector<int> onsets = onsetFrames(
      spectraOf(track), AudioBand::ALL, OnsetDetector::kDefaultSensitivity, GetParam().minGap);
  SCOPED_TRACE("onsets:" + listOf(onsets));
  ASSERT_FALSE(onsets.empty());
  EXPECT_TRUE(heard(hitFrames(track).front(), onsets));
  for (size_t i = 1; i < onsets.size(); ++i) {
    EXPECT_GE((onsets[i] - onsets[i - 1]) * kStep, GetParam().minGap - 1e-6) << "onset " << i;
  }
  EXPECT_GE(static_cast<int>(onsets.size()), GetParam().leastOnsets);
}

INSTANTIATE_TEST_SUITE_P(Gaps, MinimumGap,
                         testing::Values(GapCase{OnsetDetector::kDefaultMinGap, 18},
                                         GapCase{0.25, 11}, GapCase{0.0, 36}));

// The reading a level meter would show: above 1 in every onset's frame, under 1 all along a
// steady noise once it has started.
TEST(OnsetDetectorReading, RiseOverThresholdAboveOneInOnsetFramesOnly) {
  for (AudioBand band : {AudioBand::ALL, AudioBand::LOW, AudioBand::MID, AudioBand::HIGH}) {
    OnsetDetector kicks(kBins), noise(kBins);
    const Spectra kickSpectra = spectraOf(kicksOverNoise()),
                  noiseSpectra = spectraOf(steadyNoise(6.0));
    for (const auto& bins : kickSpectra) {
      if (kicks.process(bins.data(), kBins, kSampleRate, kStep, 0.5f, band)) {
        EXPECT_GT(kicks.lastRiseOverThreshold(band), 1.0f) << "band " << static_cast<int>(band);
      }
    }
    for (size_t frame = 0; frame < noiseSpectra.size(); ++frame) {
      noise.process(noiseSpectra[frame].data(), kBins, kSampleRate, kStep, 0.5f, band);
      if (frame >= kFramesOfFirstSecond) {
        EXPECT_LT(noise.lastRiseOverThreshold(band), 1.0f) << "band " << static_cast<int>(band);
      }
    }
  }
}

TEST(OnsetDetectorSensitivity, HearsMoreOfAFadingTrackTheHigherItIs) {
  // Kicks fading from full level to 42 dB under it, over a steady noise 34 dB under full level.
  Track track = silence(8.0);
  addNoise(track, 0.02f, 21u);
  for (int i = 0; i < 15; ++i) addKick(track, 0.5 + i * 0.5, 0.8f * std::pow(10.0f, -0.15f * i));
  const Spectra spectra = spectraOf(track);
  const int least = hitsHeard(track, onsetFrames(spectra, AudioBand::ALL, 0.0f));
  const int middle = hitsHeard(track, onsetFrames(spectra, AudioBand::ALL, 0.5f));
  const int most = hitsHeard(track, onsetFrames(spectra, AudioBand::ALL, 1.0f));
  EXPECT_LT(least, middle);
  EXPECT_LT(middle, most);
}

TEST(OnsetDetectorState, InstancesHearOnlyTheirOwnSpectra) {
  const Spectra kicks = spectraOf(kicksOverNoise()), hats = spectraOf(hiHatsAlone());
  OnsetDetector first(kBins), second(kBins);
  std::vector<int> firstOnsets, secondOnsets;
  for (size_t frame = 0; frame < kicks.size() && frame < hats.size(); ++frame) {
    if (first.process(kicks[frame].data(), kBins, kSampleRate, kStep, 0.5f, AudioBand::ALL)) {
      firstOnsets.push_back(static_cast<int>(frame));
    }
    if (second.process(hats[frame].data(), kBins, kSampleRate, kStep, 0.5f, AudioBand::ALL)) {
      secondOnsets.push_back(static_cast<int>(frame));
    }
  }
  EXPECT_EQ(listOf(firstOnsets), listOf(onsetFrames(kicks, AudioBand::ALL)));
  EXPECT_EQ(listOf(secondOnsets), listOf(onsetFrames(hats, AudioBand::ALL)));
}

TEST(OnsetDetectorState, ResetHearsTheTrackAsAFreshDetector) {
  const Spectra kicks = spectraOf(kicksOverNoise());
  OnsetDetector detector(kBins);
  for (const auto& bins : spectraOf(hiHatsAlone())) {
    detector.process(bins.data(), kBins, kSampleRate, kStep, 0.5f, AudioBand::ALL);
  }
  detector.reset();
  std::vector<int> onsets;
  for (size_t frame = 0; frame < kicks.size(); ++frame) {
    if (detector.process(kicks[frame].data(), kBins, kSampleRate, kStep, 0.5f, AudioBand::ALL)) {
      onsets.push_back(static_cast<int>(frame));
    }
  }
  EXPECT_EQ(listOf(onsets), listOf(onsetFrames(kicks, AudioBand::ALL)));
}

TEST(OnsetDetectorFrames, AllocateNothing) {
  const Spectra spectra = spectraOf(kicksOverNoise());
  OnsetDetector detector(kBins);
  const uint64_t before = counting_allocator::counts().calls;
  int onsets = 0;
  for (const auto& bins : spectra) {
    for (AudioBand band : {AudioBand::ALL, AudioBand::LOW, AudioBand::MID, AudioBand::HIGH}) {
      onsets += detector.process(bins.data(), kBins, kSampleRate, kStep / 4, 0.5f, band) ? 1 : 0;
    }
  }
  EXPECT_EQ(counting_allocator::counts().calls, before);
  EXPECT_GT(onsets, 0);
}

// What a host may hand over besides good spectra: no crash, and a sensible answer.
TEST(OnsetDetectorFrames, OddArgumentsAreSafe) {
  std::vector<float> loud(2 * kBins, 1.0f);
  OnsetDetector detector(kBins);
  EXPECT_FALSE(detector.process(nullptr, kBins, kSampleRate, kStep, 0.5f, AudioBand::ALL));
  EXPECT_FALSE(detector.process(loud.data(), 0, kSampleRate, kStep, 0.5f, AudioBand::ALL));
  EXPECT_FALSE(detector.process(loud.data(), -3, kSampleRate, kStep, 0.5f, AudioBand::ALL));
  EXPECT_FALSE(detector.process(loud.data(), 1, kSampleRate, kStep, 0.5f, AudioBand::ALL));
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // More bins than it has room for: the first maxBins are heard, nothing is read past them.
  EXPECT_TRUE(detector.process(loud.data(), 2 * kBins, nan, nan, nan, AudioBand::HIGH));
  EXPECT_FALSE(detector.process(loud.data(), 2 * kBins, -1.0f, -1.0, 7.0f, AudioBand::LOW));
  EXPECT_FALSE(detector.process(loud.data(), 2 * kBins, 0.0f, 1e30, -7.0f, AudioBand::MID));
  // Spectra of a few bins still fill every band.
  for (AudioBand band : {AudioBand::ALL, AudioBand::LOW, AudioBand::MID, AudioBand::HIGH}) {
    OnsetDetector coarse(2);
    EXPECT_TRUE(coarse.process(loud.data(), 2, 8000.0f, kStep, 1.0f, band));
  }
}

TEST(OnsetDetectorFrames, ANewBinCountOrSampleRateStartsAfresh) {
  std::vector<float> loud(kBins, 1.0f);
  OnsetDetector detector(kBins);
  EXPECT_TRUE(detector.process(loud.data(), kBins, kSampleRate, kStep, 0.5f, AudioBand::ALL));
  EXPECT_FALSE(detector.process(loud.data(), kBins, kSampleRate, 1.0, 0.5f, AudioBand::ALL));
  // The same level in a new layout is a new start: heard as a sound starting, once.
  EXPECT_TRUE(detector.process(loud.data(), kBins / 2, kSampleRate, 1.0, 0.5f, AudioBand::ALL));
  EXPECT_FALSE(detector.process(loud.data(), kBins / 2, kSampleRate, 1.0, 0.5f, AudioBand::ALL));
  EXPECT_TRUE(detector.process(loud.data(), kBins / 2, 48000.0f, 1.0, 0.5f, AudioBand::ALL));
  EXPECT_FALSE(detector.process(loud.data(), kBins / 2, 48000.0f, 1.0, 0.5f, AudioBand::ALL));
}

}  // namespace
