// The show launching on the kicks of real music: the FFGL 2 plugin linked into this program,
// driven through ffgl2::plugMain in a 4.1 core-profile context with the clock and the seed
// injected, "launch on audio" on, "auto shoot" off, "audio band" low, the default sensitivity.
// Before every frame the host writes the 512 bins of "audio" one by one
// (FF_SET_PARAMETER_ELEMENT_VALUE) from the spectrum of the recording at that frame's time, as
// tests/support/SpectrumFrames makes it, 60 frames a second; the sample rate went with
// FF_SET_SAMPLERATE. A rocket launched in frame i launched at i / 60 s. The recordings and their
// kicks: support/KickRecordings (the first 30 s of each), skipped when their package is missing.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/ffgl2/FFGL2Entry.h"
#include "scene/App.h"
#include "support/GLFixture.h"
#include "support/KickRecordings.h"
#include "support/LinkedFFGL2ShowAccess.h"
#include "support/OnsetScoring.h"
#include "support/PluginDriver.h"
#include "support/ShowParameters.h"
#include "support/SpectrumFrames.h"

namespace {

using namespace show_parameters;

constexpr uint32_t kClockStart = 7'000'000u;
constexpr uint32_t kSeed = 24681357u;
constexpr double kTolerance = 0.05;  // seconds between a launch and the kick it pairs with
constexpr float kLow = 1.0f;         // the element of "audio band"

class KickLaunches : public CoreGLFixture,
                     public testing::WithParamInterface<kick_recordings::KickTrack> {
 protected:
  // The launch times of a show that hears the spectra, one frame each.
  std::vector<double> launchTimes(const std::vector<std::vector<float>>& spectra, int sampleRate) {
    PluginDriver driver(&ffgl2::plugMain, kClockStart, kSeed);
    headless::Framebuffer target(32, 24);
    std::vector<double> times;
    {
      DrivenInstance show(driver, target);
      EXPECT_EQ(show.set(kLaunchOnAudio, 1.0f), FF_SUCCESS);
      EXPECT_EQ(show.set(kAutoShoot, 0.0f), FF_SUCCESS);
      EXPECT_EQ(show.set(kAudioBand, kLow), FF_SUCCESS);
      // The shortest bursts and the smallest sparks: fewer to draw, the same launches.
      EXPECT_EQ(show.set(kDuration, kRanges[kDuration].min), FF_SUCCESS);
      EXPECT_EQ(show.set(kParticleSize, kRanges[kParticleSize].min), FF_SUCCESS);
      EXPECT_EQ(
          driver.call(FF_SET_SAMPLERATE, ffNumber(static_cast<FFUInt32>(sampleRate)), show.id())
              .UIntValue,
          FF_SUCCESS);
      const App& app = linked_ffgl2_show::appOf(show.id());
      for (size_t frame = 0; frame < spectra.size(); ++frame) {
        EXPECT_TRUE(linked_ffgl2_show::writeSpectrum(show.id(), kAudio, spectra[frame]));
        const int slotBefore = app.nextSlot;
        // 17, 17 and 16 ms: 60 frames a second, as the spectra.
        EXPECT_EQ(show.frame(frame % 3 == 2 ? 16u : 17u), FF_SUCCESS);
        const int rockets = (app.nextSlot - slotBefore + App::kSlotCount) % App::kSlotCount;
        for (int r = 0; r < rockets; ++r) times.push_back(frame / spectrum_frames::kFps);
      }
    }
    hostFramebuffer().bind();
    return times;
  }
};

// A launch within 50 ms of at least nine kicks in ten, and at most 1.1 launches a kick.
TEST_P(KickLaunches, NineInTenKicksLaunchWithin50msAndLittleElse) {
  const kick_recordings::KickTrack& track = GetParam();
  const sound_files::Recording* recording = kick_recordings::firstSeconds(track);
  if (recording == nullptr) {
    GTEST_SKIP() << track.path << " is missing (Debian: " << track.package << ")";
  }
  const std::vector<double> kicks = kick_recordings::kickTimes(track);
  ASSERT_GT(kicks.size(), 40u);
  const std::vector<double> launches = launchTimes(
      spectrum_frames::spectraOf(recording->samples, recording->sampleRate), recording->sampleRate);
  const onset_scoring::Score score = onset_scoring::score(launches, kicks, kTolerance);
  std::printf("%-10s kicks %zu: launched on %.3f within 50 ms, %.2f launches a kick\n", track.name,
              kicks.size(), score.recall(), score.perReference());
  RecordProperty("launched", std::to_string(score.recall()));
  RecordProperty("per_kick", std::to_string(score.perReference()));
  EXPECT_GE(score.recall(), 0.90);
  EXPECT_LE(score.perReference(), 1.10);
}

INSTANTIATE_TEST_SUITE_P(FourOnTheFloor, KickLaunches, testing::ValuesIn(kick_recordings::tracks()),
                         [](const testing::TestParamInfo<kick_recordings::KickTrack>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
