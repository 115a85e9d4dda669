// Launches on the onsets of the host's audio, in the FFGL 2 plugin linked into this program and
// driven through ffgl2::plugMain in a 4.1 core-profile context, with the clock and the seed
// injected. Before every frame the host writes the 512 bins of "audio" one by one
// (FF_SET_PARAMETER_ELEMENT_VALUE) from the spectrum of a synthetic track at that frame's time,
// as tests/support/SpectrumFrames makes it; the sample rate went with FF_SET_SAMPLERATE. A hit
// "launches" when a rocket leaves in the first frame that can hear it or in the next one.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "bridge/ofFFGLWindow.h"
#include "platform/ffgl2/FFGL2Entry.h"
#include "scene/App.h"
#include "support/CountingAllocator.h"
#include "support/GLFixture.h"
#include "support/LinkedFFGL2ShowAccess.h"
#include "support/PluginDriver.h"
#include "support/ShowParameters.h"
#include "support/ShowProbe.h"
#include "support/ShowWatch.h"
#include "support/SpectrumFrames.h"
#include "support/SyntheticTrack.h"

namespace {

using namespace show_parameters;
using namespace synthetic_track;
using Spectra = std::vector<std::vector<float>>;

constexpr uint32_t kClockStart = 7'000'000u;
constexpr uint32_t kSeed = 24681357u;
constexpr int kFramesOfFirstSecond = 60;  // a sound's start may launch within them

enum Band { kAll = 0, kLow = 1, kMid = 2, kHigh = 3 };  // the elements of "audio band"

struct Settings {
  bool launchOnAudio = true;
  bool burstOnAudio = false;
  bool autoShoot = false;  // off, so that every launch is the audio's
  Band band = kAll;
  float sensitivity = 0.5f;
  bool fingerprints = false;   // the show's state is read after every frame (which takes time)
  float particleSize = 35.0f;  // smaller points are quicker for the GL to fill
  uint32_t frameMs = 0;        // 0: frames 17 and 16 ms apart in turn; else all that far apart
};

// What one show heard and did, frame by frame.
struct AudioRun {
  std::vector<int> launches;        // rockets launched by each frame
  std::vector<FrameEvents> events;  // what each frame did
  std::vector<uint32_t> clock;      // the show's clock at each frame, ms
  std::vector<uint64_t> state;      // the show's fingerprint after each frame, when asked
  std::string nonFinite;            // the first field that was not finite, if any
  uint64_t allocations = 0;         // operator new calls in the frames after the first second

  std::vector<int> burstFrames() const {
    std::vector<int> frames;
    for (size_t i = 0; i < events.size(); ++i)
      if (events[i].bursts > 0) frames.push_back(static_cast<int>(i));
    return frames;
  }

  std::vector<int> launchFrames() const {
    std::vector<int> frames;
    for (size_t i = 0; i < launches.size(); ++i)
      if (launches[i] > 0) frames.push_back(static_cast<int>(i));
    return frames;
  }
};

std::string listOf(const std::vector<int>& frames) {
  std::string text;
  for (int frame : frames) text += " " + std::to_string(frame);
  return text.empty() ? " none" : text;
}

Spectra spectraOf(const Track& track) {
  return spectrum_frames::spectraOf(track.samples, kSampleRate);
}

std::vector<int> hitFrames(const Track& track) {
  std::vector<int> frames;
  for (double hit : track.hits)
    frames.push_back(spectrum_frames::firstFrameHearing(hit, kSampleRate));
  return frames;
}

bool nearHit(int frame, const std::vector<int>& hits) {
  for (int hit : hits)
    if (frame == hit || frame == hit + 1) return true;
  return false;
}

class AudioLaunch : public CoreGLFixture {
 protected:
  // A show of one frame per spectrum and `silentFrames` more for which the host sends none;
  // frames 17 and 16 ms apart.
  AudioRun run(const Spectra& spectra, Settings settings, int silentFrames = 0) {
    PluginDriver driver(&ffgl2::plugMain, kClockStart, kSeed);
    headless::Framebuffer target(160, 120);
    DrivenInstance show(driver, target);
    EXPECT_EQ(show.set(kLaunchOnAudio, settings.launchOnAudio ? 1.0f : 0.0f), FF_SUCCESS);
    EXPECT_EQ(show.set(kAutoShoot, settings.autoShoot ? 1.0f : 0.0f), FF_SUCCESS);
    EXPECT_EQ(show.set(kAudioBand, static_cast<float>(settings.band)), FF_SUCCESS);
    EXPECT_EQ(show.set(kSensitivity, settings.sensitivity), FF_SUCCESS);
    EXPECT_EQ(show.set(kParticleSize, settings.particleSize), FF_SUCCESS);
    EXPECT_EQ(driver.call(FF_SET_SAMPLERATE, ffNumber(kSampleRate), show.id()).UIntValue,
              FF_SUCCESS);
    EXPECT_EQ(show.set(kBurstOnAudio, settings.burstOnAudio ? 1.0f : 0.0f), FF_SUCCESS);
    App& app = linked_ffgl2_show::appOf(show.id());
    ofFFGLWindow& window = linked_ffgl2_show::windowOf(show.id());
    ShowWatch watch(app);
    AudioRun result;
    const int frames = static_cast<int>(spectra.size()) + silentFrames;
    for (int frame = 0; frame < frames; ++frame) {
      const uint64_t callsBefore = counting_allocator::counts().calls;
      if (frame < static_cast<int>(spectra.size())) {
        EXPECT_TRUE(linked_ffgl2_show::writeSpectrum(show.id(), kAudio, spectra[frame]));
      }
      watch.before();
      const uint32_t step = settings.frameMs > 0 ? settings.frameMs : frame % 2 == 0 ? 17u : 16u;
      EXPECT_EQ(show.frame(step), FF_SUCCESS);
      if (frame >= kFramesOfFirstSecond)
        result.allocations += counting_allocator::counts().calls - callsBefore;
      result.events.push_back(watch.after());
      result.launches.push_back(result.events.back().launches);
      result.clock.push_back(driver.clock().milliseconds());
      if (settings.fingerprints) result.state.push_back(show_probe::fingerprint(app, window));
    }
    result.nonFinite = show_probe::firstNonFinite(app);
    hostFramebuffer().bind();
    return result;
  }
};

// Ten hits half a second apart from 0.5 s on, each a few milliseconds later within its frame.
Track kicksOverNoise() {
  Track track = silence(6.0);
  addNoise(track, 0.01f, 7u);
  for (int i = 0; i < 10; ++i) addKick(track, 0.5 + i * 0.5 + i * 0.0037, 0.8f);
  return track;
}

Track kicksUnderBass() {
  Track track = silence(6.0);
  addTone(track, 55.0f, 0.3f);
  for (int i = 0; i < 10; ++i) addKick(track, 0.5 + i * 0.5 + i * 0.0037, 0.8f);
  return track;
}

Track kicksAlone() {
  Track track = silence(6.0);
  for (int i = 0; i < 10; ++i) addKick(track, 0.5 + i * 0.5 + i * 0.0037, 0.8f);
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

struct HitCase {
  const char* name;
  Track (*make)();
  Band band;
};

class HitsLaunch : public AudioLaunch, public testing::WithParamInterface<HitCase> {};

// Every hit launches one rocket within a frame of being heard, and nothing else launches after
// the first second. A hit that finds every slot still lit (after fifteen launches within a few
// seconds) is let go rather than cut a burst short.
TEST_P(HitsLaunch, OneRocketWithinAFrameOfEachHitAndNoOtherAfterTheFirstSecond) {
  const Track track = GetParam().make();
  Settings settings;
  settings.band = GetParam().band;
  const AudioRun show = run(spectraOf(track), settings);
  const std::vector<int> hits = hitFrames(track);
  const std::vector<int> launched = show.launchFrames();
  SCOPED_TRACE("launches:" + listOf(launched) + "\nhits:    " + listOf(hits));
  for (int hit : hits) {
    const int rockets = show.launches[hit] + show.launches[hit + 1];
    if (show.events[hit].slotFree && show.events[hit + 1].slotFree) {
      EXPECT_EQ(rockets, 1) << "hit heard from frame " << hit;
    } else {
      EXPECT_LE(rockets, 1) << "hit heard from frame " << hit;
      int launchedBefore = 0;
      for (int frame = 0; frame < hit; ++frame) launchedBefore += show.launches[frame];
      if (rockets == 0) {
        EXPECT_GE(launchedBefore, App::kSlotCount) << "let go at frame " << hit;
      }
    }
  }
  for (int frame : launched) {
    if (frame >= kFramesOfFirstSecond) {
      EXPECT_TRUE(nearHit(frame, hits)) << "frame " << frame;
    }
  }
  EXPECT_EQ(show.nonFinite, "");
}

INSTANTIATE_TEST_SUITE_P(Tracks, HitsLaunch,
                         testing::Values(HitCase{"KicksOverNoiseAll", &kicksOverNoise, kAll},
                                         HitCase{"KicksUnderBassAll", &kicksUnderBass, kAll},
                                         HitCase{"KicksAloneLow", &kicksAlone, kLow},
                                         HitCase{"HiHatsAloneHigh", &hiHatsAlone, kHigh},
                                         HitCase{"SnaresOverNoiseMid", &snaresOverNoise, kMid}),
                         [](const testing::TestParamInfo<HitCase>& info) {
                           return std::string(info.param.name);
                         });

// A band hears its own drum only: kicks in "high", hi-hats in "low" launch next to nothing.
TEST_F(AudioLaunch, ADrumLaunchesFewRocketsInTheOtherBand) {
  struct Row {
    const char* what;
    Track (*make)();
    Band band;
  };
  const Row rows[] = {{"kicks in high", &kicksAlone, kHigh},
                      {"hi-hats in low", &hiHatsAlone, kLow}};
  for (const Row& row : rows) {
    Settings settings;
    settings.band = row.band;
    const Track track = row.make();
    const AudioRun show = run(spectraOf(track), settings);
    EXPECT_LE(show.launchFrames().size(), track.hits.size() / 5)
        << row.what << ":" << listOf(show.launchFrames());
  }
}

Spectra constantSpectrum() {
  std::vector<float> bins(App::kAudioBins);
  for (int k = 0; k < App::kAudioBins; ++k) bins[k] = 0.5f / (1.0f + k);
  return Spectra(300, bins);
}

// Sounds without a hit launch nothing after the first second; silence nothing at all.
TEST_F(AudioLaunch, SoundsWithoutAHitLaunchNothingAfterTheFirstSecond) {
  struct Row {
    const char* what;
    Spectra spectra;
    int fromFrame;  // no launch from here on
  };
  const Row rows[] = {
      {"silence", spectraOf(silence(4.0)), 0},
      {"steady noise", spectraOf(steadyNoise(5.0)), kFramesOfFirstSecond},
      {"sustained chord", spectraOf(sustainedChord(5.0)), kFramesOfFirstSecond},
      {"slow crescendo", spectraOf(slowCrescendo(8.0)), kFramesOfFirstSecond},
      {"constant spectrum", constantSpectrum(), kFramesOfFirstSecond},
  };
  for (const Row& row : rows) {
    const AudioRun show = run(row.spectra, Settings{});
    std::vector<int> late;
    for (int frame : show.launchFrames())
      if (frame >= row.fromFrame) late.push_back(frame);
    EXPECT_EQ(listOf(late), listOf({})) << row.what;
  }
}

// The host's scale is its own: the same track 40 dB quieter or 20 dB louder launches in the same
// frames.
TEST_F(AudioLaunch, TheSameFramesLaunchAtAnyLevel) {
  const std::vector<int> atFullLevel = run(spectraOf(kicksOverNoise()), Settings{}).launchFrames();
  ASSERT_FALSE(atFullLevel.empty());
  for (float db : {-40.0f, 20.0f}) {
    Track track = kicksOverNoise();
    applyGain(track, db);
    EXPECT_EQ(listOf(run(spectraOf(track), Settings{}).launchFrames()), listOf(atFullLevel))
        << db << " dB";
  }
}

// Sixteenth notes at 180 beats a minute come 83 ms apart: the launches keep 100 ms of show time
// between them, and still follow the roll.
TEST_F(AudioLaunch, ASixteenthRollKeepsTheMinimumGap) {
  Track track = silence(4.0);
  for (int i = 0; i < 36; ++i) addSnare(track, 0.5 + i * 60.0 / 180.0 / 4.0, 0.6f, 100u + i);
  const AudioRun show = run(spectraOf(track), Settings{});
  const std::vector<int> launched = show.launchFrames();
  SCOPED_TRACE("launches:" + listOf(launched));
  for (size_t i = 1; i < launched.size(); ++i)
    EXPECT_GE(show.clock[launched[i]] - show.clock[launched[i - 1]], 100u) << "launch " << i;
  EXPECT_GE(launched.size(), 15u);
}

// With "auto shoot" on, the timer waits while the kicks launch, and takes over again 2 s after
// the last one.
TEST_F(AudioLaunch, AutoShootWaitsWhileOnsetsLeadAndTakesOverTwoSecondsAfterTheLast) {
  Track track = silence(10.0);
  for (int i = 0; i < 8; ++i) addKick(track, 1.0 + i * 0.5 + i * 0.0037, 0.8f);
  Settings settings;
  settings.autoShoot = true;
  const AudioRun show = run(spectraOf(track), settings);
  const std::vector<int> hits = hitFrames(track);
  const std::vector<int> launched = show.launchFrames();
  SCOPED_TRACE("launches:" + listOf(launched) + "\nhits:    " + listOf(hits));
  int lastAudioLaunch = -1;
  for (int frame : launched)
    if (nearHit(frame, hits)) lastAudioLaunch = frame;
  ASSERT_GE(lastAudioLaunch, hits.back());
  const uint32_t handBack = show.clock[lastAudioLaunch] + 2000u;
  std::vector<int> automatic;
  for (int frame : launched) {
    if (frame < hits.front() || nearHit(frame, hits)) continue;
    automatic.push_back(frame);
    EXPECT_GE(show.clock[frame], handBack) << "an automatic launch at frame " << frame;
  }
  ASSERT_FALSE(automatic.empty()) << "auto shoot never took over again";
  // The timer had run before the kicks: its interval of at most 3 s ends soon after.
  EXPECT_LE(show.clock[automatic.front()], handBack + 3000u + 17u);
}

// Turned off, "launch on audio" leaves the show exactly as it is without audio: the spectra are
// heard but launch nothing, and the timer runs as always.
TEST_F(AudioLaunch, SwitchedOffTheSpectraLeaveTheShowAsWithoutAudio) {
  Settings off;
  off.launchOnAudio = false;
  off.autoShoot = true;
  off.fingerprints = true;
  const Spectra spectra = spectraOf(kicksOverNoise());
  const AudioRun withSpectra = run(spectra, off);
  const AudioRun withoutSpectra = run({}, off, static_cast<int>(spectra.size()));
  ASSERT_EQ(withSpectra.state.size(), withoutSpectra.state.size());
  EXPECT_EQ(withSpectra.state, withoutSpectra.state);
  EXPECT_FALSE(withSpectra.launchFrames().empty()) << "auto shoot launched";
}

// Hearing the spectra and launching on them allocates nothing: the frames make as many calls of
// operator new as those of a show that hears none (the host's side of the frame makes some).
TEST_F(AudioLaunch, HearingAndLaunchingAllocateNothing) {
  const Spectra spectra = spectraOf(kicksOverNoise());
  const AudioRun hearing = run(spectra, Settings{});
  const AudioRun deaf = run({}, Settings{}, static_cast<int>(spectra.size()));
  ASSERT_GE(hearing.launchFrames().size(), 10u);
  EXPECT_TRUE(deaf.launchFrames().empty());
  EXPECT_EQ(hearing.allocations, deaf.allocations);
}

// A host that stops sending spectra is silence: the last spectrum it sent is not heard again.
TEST_F(AudioLaunch, NoSpectrumNoLaunch) {
  Track track = kicksAlone();
  const Spectra spectra = spectraOf(track);
  const Spectra firstSecond(spectra.begin(), spectra.begin() + 40);  // one kick, at 0.5 s
  const AudioRun show = run(firstSecond, Settings{}, 300);
  std::vector<int> late;
  for (int frame : show.launchFrames())
    if (frame >= 40) late.push_back(frame);
  EXPECT_EQ(listOf(late), listOf({}));
  EXPECT_EQ(show.launchFrames().size(), 1u);
}

// NaN, infinite and negative bins count as zero: the launches are those of the same spectra with
// zeros in their place, and nothing in the show becomes other than finite.
TEST_F(AudioLaunch, BadBinsCountAsZero) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float infinity = std::numeric_limits<float>::infinity();
  const Track track = kicksOverNoise();
  const Spectra clean = spectraOf(track);
  // A tenth of the bins in every third frame, and every bin of one frame in forty.
  const auto spoilt = [&](float value) {
    Spectra spectra = clean;
    for (size_t frame = 0; frame < spectra.size(); ++frame)
      for (size_t k = 0; k < spectra[frame].size(); ++k)
        if ((frame % 3 == 0 && (k + frame) % 10 == 0) || frame % 40 == 7) spectra[frame][k] = value;
    return spectra;
  };
  const std::vector<int> zeroed = run(spoilt(0.0f), Settings{}).launchFrames();
  EXPECT_LE(zeroed.size(), track.hits.size() * 3) << listOf(zeroed);
  for (float bad : {nan, infinity, -infinity, -1.0f}) {
    const AudioRun show = run(spoilt(bad), Settings{});
    EXPECT_EQ(listOf(show.launchFrames()), listOf(zeroed)) << "bins of " << bad;
    EXPECT_EQ(show.nonFinite, "") << "bins of " << bad;
  }
}

// ---- bursts on the onsets ------------------------------------------------------------------

Track steadyKicks(double seconds, double until) {
  Track track = silence(seconds);
  addNoise(track, 0.01f, 17u);
  for (int i = 0; 0.5 + i * 0.5 < until; ++i) addKick(track, 0.5 + i * 0.5 + i * 0.0037, 0.8f);
  return track;
}

// After a warm-up of two seconds, every kick that finds a rocket climbing bursts one within a
// frame of being heard, and while the kicks go on no rocket bursts off them; the show keeps
// rockets climbing for the kicks to come. With "launch on audio" too, each kick also launches.
TEST_F(AudioLaunch, EachOnsetBurstsAClimbingRocketAtOnce) {
  const Track track = steadyKicks(10.0, 10.0);
  const std::vector<int> hits = hitFrames(track);
  for (bool launching : {false, true}) {
    SCOPED_TRACE(launching ? "with launch on audio" : "burst on audio alone");
    Settings settings;
    settings.launchOnAudio = launching;
    settings.burstOnAudio = true;
    settings.particleSize = 5.0f;
    const AudioRun show = run(spectraOf(track), settings);
    SCOPED_TRACE("bursts:" + listOf(show.burstFrames()) + "\nhits:  " + listOf(hits));
    int found = 0;
    for (int hit : hits) {
      if (hit < 2 * kFramesOfFirstSecond) continue;
      const int bursts = show.events[hit].bursts + show.events[hit + 1].bursts;
      if (show.events[hit].climbingBefore > 0) {
        ++found;
        EXPECT_EQ(bursts, 1) << "a kick heard from frame " << hit << " with a rocket climbing";
      }
      if (launching) {
        EXPECT_EQ(show.launches[hit] + show.launches[hit + 1], 1) << "frame " << hit;
      }
    }
    EXPECT_GE(found, static_cast<int>(hits.size()) - 5) << "rockets were climbing for the kicks";
    for (int frame : show.burstFrames()) {
      if (frame >= 2 * kFramesOfFirstSecond) {
        EXPECT_TRUE(nearHit(frame, hits)) << "a burst off the kicks at frame " << frame;
      }
    }
    EXPECT_EQ(show.nonFinite, "");
  }
}

// With "auto shoot" on, the timer waits while the kicks burst rockets, and takes over 2 s after
// the last one; the rockets launched for the kicks that did not come burst by themselves, a
// quarter of a second past their drawn lives at most.
TEST_F(AudioLaunch, AfterTwoSecondsWithoutAnOnsetTheAutomaticLaunchesReturn) {
  const Track track = steadyKicks(12.0, 5.0);
  const std::vector<int> hits = hitFrames(track);
  Settings settings;
  settings.launchOnAudio = false;
  settings.burstOnAudio = true;
  settings.autoShoot = true;
  settings.particleSize = 5.0f;
  const AudioRun show = run(spectraOf(track), settings);
  SCOPED_TRACE("launches:" + listOf(show.launchFrames()) + "\nhits:    " + listOf(hits));
  const uint32_t lastKick = show.clock[hits.back() + 1];
  const uint32_t handBack = lastKick + 2000u;
  bool returned = false;
  for (int frame : show.launchFrames()) {
    const uint32_t at = show.clock[frame];
    // Launches for the kicks stop within two and a half of their intervals after the last.
    if (at > lastKick + 1300u && at < handBack) ADD_FAILURE() << "a launch at frame " << frame;
    if (at >= handBack && !returned) {
      returned = true;
      // The timer had run before the kicks: its interval of at most 3 s ends soon after.
      EXPECT_LE(at, handBack + 3000u + 17u) << "the first automatic launch";
    }
  }
  EXPECT_TRUE(returned) << "auto shoot never took over again";
  const int lastBurst = show.burstFrames().empty() ? 0 : show.burstFrames().back();
  for (int frame : show.burstFrames()) {
    const uint32_t at = show.clock[frame];
    // A rocket launched for the kicks climbs 1.75 s at most.
    if (at > lastKick + 1300u + 1750u + 17u && at < handBack + 750u)
      ADD_FAILURE() << "a burst at frame " << frame << " (last " << lastBurst << ")";
  }
}

// Sixteenth notes at 180 beats a minute for a minute, every switch of the audio on and "auto
// shoot" too: no launch removes more than a twentieth of the points the frame before drew, and
// the frames after the first two seconds allocate no more than those of a show that hears
// nothing. At 30 frames a second, where a host that shows the fullest frames may well be.
TEST_F(AudioLaunch, AStormOfOnsetsCutsNoLitBurstAndAllocatesNothing) {
  Track track = silence(60.0);
  addNoise(track, 0.005f, 23u);
  for (int i = 0; 0.5 + i * 60.0 / 180.0 / 4.0 < 60.0; ++i)
    addSnare(track, 0.5 + i * 60.0 / 180.0 / 4.0, 0.6f, 200u + i);
  Settings storm;
  storm.burstOnAudio = true;
  storm.autoShoot = true;
  storm.particleSize = 5.0f;
  storm.frameMs = 33;
  const Spectra spectra = spectrum_frames::spectraOf(track.samples, kSampleRate, 1000.0 / 33);
  const AudioRun show = run(spectra, storm);
  Settings deafSettings = storm;
  deafSettings.autoShoot = false;
  const AudioRun deaf = run({}, deafSettings, static_cast<int>(spectra.size()));
  int launches = 0, bursts = 0;
  for (size_t frame = 0; frame < show.events.size(); ++frame) {
    const FrameEvents& events = show.events[frame];
    launches += events.launches;
    bursts += events.bursts;
    EXPECT_TRUE(events.mostCut == 0 || events.mostCut * 20 < events.pointsBefore)
        << "frame " << frame << ": a launch removed " << events.mostCut << " of "
        << events.pointsBefore << " points";
  }
  EXPECT_GT(launches, 100);
  EXPECT_GT(bursts, 100);
  EXPECT_EQ(show.allocations, deaf.allocations);
  EXPECT_EQ(show.nonFinite, "");
}

}  // namespace
