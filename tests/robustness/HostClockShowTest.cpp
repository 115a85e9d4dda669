// An hour of the FFGL 2 show on a host's clock, at 60 frames per second, in seconds of real time:
// the host sends its time before every frame and, where the module declares an FFT buffer, the
// spectrum of a beat over a noise floor, as an FFGL 2 host with a track does.
//
// Every frame goes through what the adapter's frame runs: the host's calls through plugMain, then
// the window's frame start, the show's update unless the host's time stands, and a draw. The draw
// reaches GL through plugMain once per minute of show; in between it does nothing. The test
// watches the launches, the pools and the app for values that are not finite, and the memory the
// program holds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include "bridge/ClipClock.h"
#include "bridge/ofFFGLWindow.h"
#include "platform/ffgl2/FFGL2.h"
#include "platform/ffgl2/FFGL2Entry.h"
#include "platform/of/ofAppRunner.h"
#include "platform/of/ofBaseApp.h"
#include "scene/App.h"
#include "support/CountingAllocator.h"
#include "support/GLFixture.h"
#include "support/LinkedFFGL2ShowAccess.h"
#include "support/PluginDriver.h"
#include "support/ShowProbe.h"

namespace robustness {
namespace {

using namespace show_probe;

constexpr int64_t kFramesPerSecond = 60;
constexpr int64_t kShowSeconds = 3600;
constexpr int64_t kFrames = kShowSeconds * kFramesPerSecond;
constexpr int64_t kFramesPerMinute = 60 * kFramesPerSecond;
constexpr int64_t kDrawEvery = kFramesPerMinute;  // one full host frame per minute of show
constexpr uint32_t kClockStart = 86400000u;
constexpr double kClipStart = 17.25;  // the clip's time at the first frame, seconds
constexpr uint32_t kSampleRate = 48000;

// Stands where the app is for the frames that are not drawn: the show's update, a draw that does
// nothing.
class UpdateOnly : public ofBaseApp {
 public:
  explicit UpdateOnly(App& app) : app_(app) {}
  void update() override { app_.update(); }

 private:
  App& app_;
};

// The module's FFT buffer, if it declares one: the first parameter of the buffer type whose usage
// is FFT, and its bin count.
struct SpectrumInput {
  bool declared = false;
  FFUInt32 index = 0;
  FFUInt32 bins = 0;
};

SpectrumInput findSpectrumInput(const PluginDriver& driver) {
  SpectrumInput input;
  const auto count = static_cast<FFUInt32>(driver.parameterNames().size());
  for (FFUInt32 i = 0; i < count; ++i) {
    if (driver.call(FF_GETPARAMETERTYPE, ffNumber(i)).UIntValue != FF_TYPE_BUFFER) continue;
    if (driver.call(FF_GET_PARAMETER_USAGE, ffNumber(i)).UIntValue != FF_USAGE_FFT) continue;
    input.declared = true;
    input.index = i;
    input.bins = driver.call(FF_GET_NUM_PARAMETER_ELEMENTS, ffNumber(i)).UIntValue;
    break;
  }
  return input;
}

// The magnitude of a bin at a frame: a kick twice a second in the lowest bins, decaying over
// 100 ms, over a floor that varies from bin to bin and frame to frame as noise does.
float spectrumBin(int64_t frame, FFUInt32 bin) {
  uint32_t noise = static_cast<uint32_t>(frame) * 2654435761u ^ (bin + 1u) * 40503u;
  noise ^= noise >> 15;
  noise *= 2246822519u;
  noise ^= noise >> 13;
  const float floor = 0.002f + 0.001f * static_cast<float>(noise % 1000u) / 1000.0f;
  const int64_t sinceKick = frame % (kFramesPerSecond / 2);
  const float kick = bin < 12 && sinceKick < 6 ? 0.5f * (6 - sinceKick) / 6.0f : 0.0f;
  return floor + kick;
}

// The host's time before a frame: a clip at its own speed, restarted every 25 minutes, that
// stands for two seconds at its start and every ten minutes after.
double clipTime(int64_t frame) {
  constexpr int64_t kCycle = 25 * kFramesPerMinute;
  constexpr int64_t kBetweenPauses = 10 * kFramesPerMinute;
  constexpr int64_t kPause = 2 * kFramesPerSecond;
  const int64_t inCycle = frame % kCycle;
  const int64_t paused =
      inCycle / kBetweenPauses * kPause + std::min(inCycle % kBetweenPauses, kPause);
  return kClipStart + static_cast<double>(inCycle - paused) / kFramesPerSecond;
}

class HostClockShow : public CoreGLFixture {};

TEST_F(HostClockShow, AnHourOnTheHostsClockKeepsLaunchingWithFiniteValuesAndFlatMemory) {
  PluginDriver driver(&ffgl2::plugMain, kClockStart, 4711u);
  InjectedClock& clock = driver.clock();
  headless::Framebuffer host(64, 48);
  host.bind();
  FFInstanceID instance = driver.instantiate(640, 480);
  ASSERT_NE(instance, nullptr);
  const uint32_t clockBase = clock.milliseconds();
  ASSERT_EQ(driver.setParameter(instance, "orbit speed", 20.0f), FF_SUCCESS);
  ASSERT_EQ(driver.setParameter(instance, "sky flash", 1.0f), FF_SUCCESS);

  const SpectrumInput spectrum = findSpectrumInput(driver);
  if (spectrum.declared) {
    ASSERT_EQ(driver.call(FF_SET_SAMPLERATE, ffNumber(kSampleRate), instance).UIntValue,
              FF_SUCCESS);
    const auto& names = driver.parameterNames();
    if (std::find(names.begin(), names.end(), "launch on audio") != names.end()) {
      ASSERT_EQ(driver.setParameter(instance, "launch on audio", 1.0f), FF_SUCCESS);
    }
  } else {
    std::printf("the module declares no FFT buffer: host time only\n");
  }

  App& app = linked_ffgl2_show::appOf(instance);
  ofFFGLWindow& window = linked_ffgl2_show::windowOf(instance);
  UpdateOnly updateOnly(app);
  ofFrameworkContext quiet;
  quiet.app = &updateOnly;
  quiet.window = &window;
  quiet.clockBase = clockBase;

  uint64_t quietAllocations = 0;
  int64_t launches = 0;
  int launchesThisMinute = 0;
  int fewestPerMinute = 1 << 30;
  int mostPerMinute = 0;
  int maxSparks = 0;
  int64_t standingFrames = 0;  // quiet frames the show drew without an update
  int64_t standingClip = 0;    // quiet frames whose host time was the previous frame's
  int64_t liveBytesAfterTenMinutes = 0;
  int64_t mostLiveBytes = 0;
  std::string nonFinite;

  for (int64_t frame = 1; frame <= kFrames; ++frame) {
    clock.advance(frame % 3 == 0 ? 16u : 17u);
    // The host's calls go to plugMain itself: the driver would check the GL state around each.
    const uint64_t callsBefore = counting_allocator::counts().calls;
    double seconds = clipTime(frame);
    if (ffgl2::plugMain(FF_SETTIME, ffPointer(&seconds), instance).UIntValue != FF_SUCCESS)
      FAIL() << "FF_SETTIME failed at frame " << frame;
    const bool clipStands = frame > 1 && seconds == clipTime(frame - 1);
    if (spectrum.declared) {
      for (FFUInt32 bin = 0; bin < spectrum.bins; ++bin) {
        SetParameterElementValueStruct value{spectrum.index, bin,
                                             ffNumber(ffFloatToBits(spectrumBin(frame, bin)))};
        ffgl2::plugMain(FF_SET_PARAMETER_ELEMENT_VALUE, ffPointer(&value), instance);
      }
    }
    const int slotBefore = app.nextSlot;
    if (frame % kDrawEvery == 0) {
      ASSERT_EQ(driver.processFrame(instance, host), FF_SUCCESS) << "frame " << frame;
    } else {
      ofSetCurrentContext(&quiet);
      if (window.startFrame())
        window.updateApp();
      else
        ++standingFrames;
      window.drawApp();
      ofSetCurrentContext(nullptr);
      quietAllocations += counting_allocator::counts().calls - callsBefore;
      standingClip += clipStands;
    }
    ASSERT_LE(window.getLastFrameTime(), ClipClock::kLongestStep) << "frame " << frame;
    const int launched = (app.nextSlot - slotBefore + App::kSlotCount) % App::kSlotCount;
    launches += launched;
    launchesThisMinute += launched;

    if (frame % kFramesPerSecond == 0) {
      maxSparks = std::max(maxSparks, countParticles(app).sparks);
      if (nonFinite.empty()) {
        nonFinite = firstNonFinite(app);
        if (!nonFinite.empty()) nonFinite = "frame " + std::to_string(frame) + ": " + nonFinite;
      }
    }
    if (frame % kFramesPerMinute == 0) {
      fewestPerMinute = std::min(fewestPerMinute, launchesThisMinute);
      mostPerMinute = std::max(mostPerMinute, launchesThisMinute);
      launchesThisMinute = 0;
      const int64_t liveBytes = counting_allocator::counts().liveBytes;
      if (frame == 10 * kFramesPerMinute) liveBytesAfterTenMinutes = liveBytes;
      if (frame > 10 * kFramesPerMinute) mostLiveBytes = std::max(mostLiveBytes, liveBytes);
    }
  }

  std::printf(
      "an hour on the host's clock%s: %lld launches, %d..%d a minute, %lld standing "
      "frames, at most %d sparks, live bytes %lld after ten minutes, at most %lld after\n",
      spectrum.declared ? " with spectra" : "", static_cast<long long>(launches), fewestPerMinute,
      mostPerMinute, static_cast<long long>(standingFrames), maxSparks,
      static_cast<long long>(liveBytesAfterTenMinutes), static_cast<long long>(mostLiveBytes));

  EXPECT_EQ(nonFinite, "");
  EXPECT_EQ(quietAllocations, 0u) << "the show allocated while running";
  // Two seconds standing at each of the clip's three pauses in 25 minutes: every frame of them,
  // and no other, draws without an update.
  EXPECT_GT(standingClip, 6 * 2 * kFramesPerSecond);
  EXPECT_EQ(standingFrames, standingClip);
  // The automatic launches run throughout: one or two rockets every 1 to 3 s of show; the kicks
  // may add one each, two a second.
  EXPECT_GE(fewestPerMinute, 15);
  EXPECT_LE(mostPerMinute, spectrum.declared ? 125 + 120 : 125);
  EXPECT_GT(maxSparks, 0);
  EXPECT_LE(mostLiveBytes, liveBytesAfterTenMinutes + 256 * 1024) << "memory grew";
  EXPECT_EQ(driver.deinstantiate(instance), FF_SUCCESS);
}

}  // namespace
}  // namespace robustness
