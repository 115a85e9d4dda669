// The show on real recordings: the FFGL 2 plugin linked into this program, driven through
// ffgl2::plugMain in a 4.1 core-profile context at 60 frames a second of the recording's time,
// each frame's spectrum written into "audio" before it as a host writes it
// (tests/support/SpectrumFrames). The first 30 s (or less) of each recording are decoded once
// per program.
//
// Against the onsets aubio's aubioonset finds in the same excerpt: the share of the show's bursts
// within 50 ms of one ("burst on audio"), beside the share of launches that "launch on audio"
// gets and the share as many bursts at random times would get; and the share of aubio's onsets,
// merged to the detector's 100 ms, that got a burst. On the four-on-the-floor tracks with kick
// times (support/KickRecordings), the same for "low" against the kicks. Without the files or the
// tool a test is skipped, and says why.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "platform/ffgl2/FFGL2Entry.h"
#include "scene/App.h"
#include "support/AubioOnsets.h"
#include "support/GLFixture.h"
#include "support/KickRecordings.h"
#include "support/LinkedFFGL2ShowAccess.h"
#include "support/OnsetScoring.h"
#include "support/PluginDriver.h"
#include "support/ShowParameters.h"
#include "support/ShowWatch.h"
#include "support/SpectrumFrames.h"

namespace {

using namespace show_parameters;

constexpr double kSeconds = 30.0;    // of each recording at most
constexpr double kTolerance = 0.05;  // seconds between an event and an onset that pair
constexpr double kMergeGap = 0.1;    // the detector's least gap between two onsets, seconds
constexpr uint32_t kClockStart = 9'000'000u;
constexpr uint32_t kSeed = 8642u;
enum Band { kAll = 0, kLow = 1 };  // elements of "audio band"

// A recording as the tests hear it: its spectra at 60 fps and aubio's onsets.
struct Heard {
  bool read = false;
  std::vector<std::vector<float>> spectra;
  std::vector<double> onsets;  // seconds
  int sampleRate = 0;          // Hz
  double seconds = 0.0;
};

Heard hear(const sound_files::Recording& recording) {
  Heard heard;
  heard.read = true;
  heard.sampleRate = recording.sampleRate;
  heard.seconds = static_cast<double>(recording.samples.size()) / recording.sampleRate;
  heard.spectra = spectrum_frames::spectraOf(recording.samples, recording.sampleRate);
  heard.onsets = aubio_onsets::of(recording);
  return heard;
}

struct Settings {
  bool launchOnAudio = false;
  bool burstOnAudio = false;
  Band band = kAll;
};

// What one show did: the times of its launches and bursts, and the most a launch cut.
struct Show {
  std::vector<double> launches, bursts;  // seconds of the recording
  int worstCutPermille = 0;  // the most points a launch removed, per mille of the frame before's
};

class ShowOnMusic : public CoreGLFixture {
 protected:
  // The show with "auto shoot" off hearing the recording, frame i drawn at i / 60 s of it.
  Show run(const Heard& track, const Settings& settings) {
    PluginDriver driver(&ffgl2::plugMain, kClockStart, kSeed);
    headless::Framebuffer target(160, 90);
    DrivenInstance instance(driver, target);
    // The smallest points: the GL fills their pixels in software, and what is scored is the
    // show's state, which their size does not touch.
    EXPECT_EQ(instance.set(kParticleSize, kRanges[kParticleSize].min), FF_SUCCESS);
    EXPECT_EQ(instance.set(kAutoShoot, 0.0f), FF_SUCCESS);
    EXPECT_EQ(instance.set(kLaunchOnAudio, settings.launchOnAudio ? 1.0f : 0.0f), FF_SUCCESS);
    EXPECT_EQ(instance.set(kBurstOnAudio, settings.burstOnAudio ? 1.0f : 0.0f), FF_SUCCESS);
    EXPECT_EQ(instance.set(kAudioBand, static_cast<float>(settings.band)), FF_SUCCESS);
    EXPECT_EQ(driver.call(FF_SET_SAMPLERATE, ffNumber(track.sampleRate), instance.id()).UIntValue,
              FF_SUCCESS);
    ShowWatch watch(linked_ffgl2_show::appOf(instance.id()));
    Show show;
    for (size_t frame = 0; frame < track.spectra.size(); ++frame) {
      EXPECT_TRUE(linked_ffgl2_show::writeSpectrum(instance.id(), kAudio, track.spectra[frame]));
      watch.before();
      const uint32_t step = static_cast<uint32_t>(msAt(frame + 1) - msAt(frame));
      EXPECT_EQ(instance.frame(step), FF_SUCCESS);
      const FrameEvents events = watch.after();
      const double seconds = frame / spectrum_frames::kFps;
      for (int i = 0; i < events.launches; ++i) show.launches.push_back(seconds);
      for (int i = 0; i < events.bursts; ++i) show.bursts.push_back(seconds);
      if (events.pointsBefore > 0) {
        const int permille = static_cast<int>(1000LL * events.mostCut / events.pointsBefore);
        if (permille > show.worstCutPermille) show.worstCutPermille = permille;
      }
    }
    hostFramebuffer().bind();
    return show;
  }

  static long msAt(size_t frame) { return std::lround(frame * 1000.0 / spectrum_frames::kFps); }
};

// An excerpt of a recording.
struct RecordingCase {
  const char* name;  // of the test
  const char* path;  // the recording
  double from;       // seconds into it where the excerpt starts
  const char* package;
};

void PrintTo(const RecordingCase& recording, std::ostream* out) { *out << recording.name; }

// The excerpt, decoded once per program.
const Heard& heard(const RecordingCase& recording) {
  static std::map<std::string, Heard> cache;
  Heard& entry = cache[recording.name];
  if (entry.read || entry.sampleRate != 0) return entry;
  entry.sampleRate = -1;  // tried
  sound_files::Recording excerpt;
  if (!sound_files::readMono(recording.path, &excerpt, recording.from + kSeconds)) return entry;
  const size_t skipped = static_cast<size_t>(recording.from * excerpt.sampleRate);
  if (excerpt.samples.size() <= skipped) return entry;
  excerpt.samples.erase(excerpt.samples.begin(), excerpt.samples.begin() + skipped);
  return entry = hear(excerpt);
}

class Recording : public ShowOnMusic, public testing::WithParamInterface<RecordingCase> {
 protected:
  void SetUp() override {
    ShowOnMusic::SetUp();
    if (!aubio_onsets::present()) GTEST_SKIP() << "aubioonset is missing (Debian: aubio-tools)";
    if (!heard(GetParam()).read)
      GTEST_SKIP() << GetParam().path << " is missing (Debian: " << GetParam().package << ")";
  }

  Show run(const Settings& settings) { return ShowOnMusic::run(heard(GetParam()), settings); }
};

double chanceOf(int events, double seconds, const std::vector<double>& references) {
  return onset_scoring::randomBaseline(events, seconds, references, kTolerance, 50, 2027u)
      .precision();
}

// With "burst on audio", the bursts fall on aubio's onsets about as often as the launches of
// "launch on audio" do (5 points less at most), and well above chance (10 points at least).
TEST_P(Recording, BurstsOnAudioFallOnTheOnsets) {
  const Heard& track = heard(GetParam());
  ASSERT_GT(track.onsets.size(), 20u) << "aubioonset found too little";
  Settings launching;
  launching.launchOnAudio = true;
  const Show launched = run(launching);
  Settings bursting;
  bursting.burstOnAudio = true;
  const Show burst = run(bursting);

  const auto onLaunches = onset_scoring::score(launched.launches, track.onsets, kTolerance);
  const auto onBursts = onset_scoring::score(burst.bursts, track.onsets, kTolerance);
  const auto merged = onset_scoring::mergedWithin(track.onsets, kMergeGap);
  const auto onsetsBurst = onset_scoring::score(burst.bursts, merged, kTolerance);
  const double chance = chanceOf(onBursts.events, track.seconds, track.onsets);
  std::printf(
      "%s: %zu onsets (%zu merged) in %.1f s\n"
      "  launch on audio: %d launches, %.3f within 50 ms of an onset\n"
      "  burst on audio:  %d bursts, %.3f within 50 ms (at random %.3f); %.3f of the merged "
      "onsets got a burst; most cut by a launch %.1f %%\n",
      GetParam().name, track.onsets.size(), merged.size(), track.seconds, onLaunches.events,
      onLaunches.precision(), onBursts.events, onBursts.precision(), chance, onsetsBurst.recall(),
      burst.worstCutPermille / 10.0);
  RecordProperty("launchShare", std::to_string(onLaunches.precision()));
  RecordProperty("burstShare", std::to_string(onBursts.precision()));
  RecordProperty("randomShare", std::to_string(chance));
  RecordProperty("onsetsBurst", std::to_string(onsetsBurst.recall()));
  ASSERT_GT(onBursts.events, 20);
  EXPECT_GE(onBursts.precision(), onLaunches.precision() - 0.05);
  EXPECT_GE(onBursts.precision(), chance + 0.10);
  EXPECT_LT(burst.worstCutPermille, 50) << "a launch cut a lit burst";
  EXPECT_LT(launched.worstCutPermille, 50) << "a launch cut a lit burst";
}

// "low" on the kicks of the four-on-the-floor tracks of support/KickRecordings: the share of the
// bursts within 50 ms of a kick and of the kicks that got a burst, each against chance.
class KickRecording : public ShowOnMusic,
                      public testing::WithParamInterface<kick_recordings::KickTrack> {};

TEST_P(KickRecording, BurstsOnLowFallOnTheKicks) {
  const kick_recordings::KickTrack& track = GetParam();
  const sound_files::Recording* recording = kick_recordings::firstSeconds(track);
  if (recording == nullptr)
    GTEST_SKIP() << track.path << " is missing (Debian: " << track.package << ")";
  const std::vector<double> kicks = kick_recordings::kickTimes(track);
  ASSERT_GT(kicks.size(), 40u);
  const Heard heard = hear(*recording);
  Settings low;
  low.burstOnAudio = true;
  low.band = kLow;
  const Show burst = run(heard, low);
  const auto onKicks = onset_scoring::score(burst.bursts, kicks, kTolerance);
  const auto chance =
      onset_scoring::randomBaseline(onKicks.events, heard.seconds, kicks, kTolerance, 50, 2027u);
  std::printf(
      "%s, low: %zu kicks, %d bursts: %.3f within 50 ms of a kick (at random %.3f); %.3f of the "
      "kicks got a burst (at random %.3f)\n",
      track.name, kicks.size(), onKicks.events, onKicks.precision(), chance.precision(),
      onKicks.recall(), chance.recall());
  RecordProperty("burstsOnKicks", std::to_string(onKicks.precision()));
  RecordProperty("kicksBurst", std::to_string(onKicks.recall()));
  EXPECT_GE(onKicks.precision(), chance.precision() + 0.10);
  EXPECT_LT(burst.worstCutPermille, 50) << "a launch cut a lit burst";
}

// Three kinds of music, all from colobot-common-sounds (GPL-3+): a four-on-the-floor track with
// a steady pad; a track of a drum kit's hits over a bass line; and one of tonal, softly struck
// notes, where the detector's launches are least sure of themselves.
const RecordingCase kRecordings[] = {
    {"FourOnTheFloor", "/usr/share/games/colobot/music/Hv2.ogg", 0.0, "colobot-common-sounds"},
    {"Drums", "/usr/share/games/colobot/music/music013.ogg", 20.0, "colobot-common-sounds"},
    {"SoftOnsets", "/usr/share/games/colobot/music/Intro2.ogg", 20.0, "colobot-common-sounds"},
};

INSTANTIATE_TEST_SUITE_P(Music, Recording, testing::ValuesIn(kRecordings),
                         [](const testing::TestParamInfo<RecordingCase>& info) {
                           return std::string(info.param.name);
                         });
INSTANTIATE_TEST_SUITE_P(Kicks, KickRecording, testing::ValuesIn(kick_recordings::tracks()),
                         [](const testing::TestParamInfo<kick_recordings::KickTrack>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
