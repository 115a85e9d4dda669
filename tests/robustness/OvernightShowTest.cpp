// Eight hours of one show at 60 frames per second on an injected clock, in minutes of real time.
//
// Every frame runs the show's update and the window's frame clock, exactly as a host frame does;
// the drawing, which changes nothing the show's numbers depend on apart from the orbit angle and
// the sky flash's decay, runs through plugMain once per ten seconds of show time. Over the whole
// night the test watches the launch rate, the pools and the app for values that are not finite, the
// memory the program holds and the frame times the show sees once the elapsed-time clock, a float
// of seconds, has lost most of its resolution.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>
#include <vector>

#include "bridge/ofFFGLWindow.h"
#include "platform/ffgl/FFGLEntry.h"
#include "platform/of/ofAppRunner.h"
#include "platform/of/ofBaseApp.h"
#include "scene/App.h"
#include "support/CountingAllocator.h"
#include "support/GLFixture.h"
#include "support/LinkedShowAccess.h"
#include "support/PluginDriver.h"
#include "support/ShowParameters.h"
#include "support/ShowProbe.h"

namespace robustness {
namespace {

using namespace show_parameters;
using namespace show_probe;

constexpr int64_t kFramesPerSecond = 60;
constexpr int64_t kShowSeconds = 8 * 3600;
constexpr int64_t kFrames = kShowSeconds * kFramesPerSecond;
constexpr int64_t kFramesPerMinute = 60 * kFramesPerSecond;
constexpr int64_t kFramesPerHour = 3600 * kFramesPerSecond;
constexpr int64_t kDrawEvery = 10 * kFramesPerSecond;  // one full host frame per 10 s of show
constexpr uint32_t kClockStart = 86400000u;            // the host machine has been up for a day

// Stands where the app is for the frames that are not drawn: the window's per-frame steps run
// the show's update and then a draw that does nothing, followed by the frame-clock advance.
class UpdateOnly : public ofBaseApp {
 public:
  explicit UpdateOnly(App& app) : app_(app) {}
  void update() override { app_.update(); }

 private:
  App& app_;
};

// Frame times seen and how often, in a table that never allocates once made, so that counting
// adds nothing to the memory the test watches.
class Histogram {
 public:
  Histogram() { entries_.reserve(kCapacity); }
  void add(double value) {
    for (auto& entry : entries_) {
      if (entry.first == value) {
        ++entry.second;
        return;
      }
    }
    if (entries_.size() < kCapacity)
      entries_.emplace_back(value, 1);
    else
      ++overflow_;
  }
  std::vector<std::pair<double, int64_t>> sorted() const {
    auto copy = entries_;
    std::sort(copy.begin(), copy.end());
    return copy;
  }
  int64_t overflow() const { return overflow_; }

 private:
  static constexpr size_t kCapacity = 1024;
  std::vector<std::pair<double, int64_t>> entries_;
  int64_t overflow_ = 0;  // frames whose value found no room
};

struct HourReport {
  Histogram frameTimes;  // frame time seen by update -> frames
  int64_t launches = 0;
  int minLaunchesPerMinute = 1 << 30;
  int maxLaunchesPerMinute = 0;
  int maxSparks = 0;
  int maxTrails = 0;
  int64_t liveBytesAtEnd = 0;
};

class OvernightShow : public GLFixture {};

TEST_F(OvernightShow, EightHoursKeepTheLaunchRateFiniteValuesFlatMemoryAndSaneFrameTimes) {
  PluginDriver driver(&plugMain, kClockStart, 31337u);
  InjectedClock& clock = driver.clock();
  headless::Framebuffer host(64, 48);
  host.bind();
  FFInstanceID instance = driver.instantiate(640, 480);
  ASSERT_NE(instance, nullptr);
  // The clock base the instance restarted at its GL start: the quiet frames read the same clock.
  const uint32_t clockBase = clock.milliseconds();
  ASSERT_EQ(driver.setParameter(instance, kOrbitSpeed, 0.8f), FF_SUCCESS);
  ASSERT_EQ(driver.setParameter(instance, kRotation, 0.6f), FF_SUCCESS);
  ASSERT_EQ(driver.setParameter(instance, kSkyFlash, 1.0f), FF_SUCCESS);

  App& app = linked_show::appOf(instance);
  ofFFGLWindow& window = linked_show::windowOf(instance);
  UpdateOnly updateOnly(app);
  ofFrameworkContext quiet;
  quiet.app = &updateOnly;
  quiet.window = &window;
  quiet.clockBase = clockBase;

  std::vector<HourReport> hours(kShowSeconds / 3600);
  uint64_t quietAllocations = 0;
  int launchesThisMinute = 0;
  double frameTimeThisMinute = 0.0;
  int64_t liveBytesAfterFirstHour = 0;
  std::string nonFinite;

  for (int64_t frame = 1; frame <= kFrames; ++frame) {
    HourReport& hour = hours[static_cast<size_t>((frame - 1) / kFramesPerHour)];
    // Integer milliseconds of a 60 Hz host: frames end 16 or 17 ms apart, 1000 ms per 60 frames.
    clock.advance(static_cast<uint32_t>(frame * 1000 / kFramesPerSecond -
                                        (frame - 1) * 1000 / kFramesPerSecond));
    const double seen = window.getLastFrameTime();  // what this frame's update will use
    if (frame > 2) {
      hour.frameTimes.add(seen);
      frameTimeThisMinute += seen;
    }
    const int slotBefore = app.nextSlot;
    if (frame % kDrawEvery == 0) {
      ASSERT_EQ(driver.processFrame(instance, host), FF_SUCCESS) << "frame " << frame;
    } else {
      const uint64_t callsBefore = counting_allocator::counts().calls;
      ofSetCurrentContext(&quiet);
      window.updateApp();
      window.drawApp();
      ofSetCurrentContext(nullptr);
      quietAllocations += counting_allocator::counts().calls - callsBefore;
    }
    // At most two automatic launches per update, so the slot counter's step is unambiguous.
    const int launched = (app.nextSlot - slotBefore + App::kSlotCount) % App::kSlotCount;
    hour.launches += launched;
    launchesThisMinute += launched;

    if (frame % kFramesPerSecond == 0) {
      const ParticleCounts counts = countParticles(app);
      hour.maxSparks = std::max(hour.maxSparks, counts.sparks);
      hour.maxTrails = std::max(hour.maxTrails, counts.trails);
      if (nonFinite.empty()) {
        nonFinite = firstNonFinite(app);
        if (!nonFinite.empty()) nonFinite = "frame " + std::to_string(frame) + ": " + nonFinite;
      }
    }
    if (frame % kFramesPerMinute == 0) {
      hour.minLaunchesPerMinute = std::min(hour.minLaunchesPerMinute, launchesThisMinute);
      hour.maxLaunchesPerMinute = std::max(hour.maxLaunchesPerMinute, launchesThisMinute);
      // Frame times telescope: a minute of them adds up to the minute, to within two steps of
      // the clock's resolution however coarse the single readings have become.
      if (frame > kFramesPerMinute) {
        EXPECT_NEAR(frameTimeThisMinute, 60.0, 2.0 / 512.0)
            << "minute " << frame / kFramesPerMinute;
      }
      launchesThisMinute = 0;
      frameTimeThisMinute = 0.0;
    }
    if (frame % kFramesPerHour == 0) {
      hour.liveBytesAtEnd = counting_allocator::counts().liveBytes;
      if (frame == kFramesPerHour) liveBytesAfterFirstHour = hour.liveBytesAtEnd;
    }
  }

  std::printf(
      "hour  launches  per-minute  max sparks  max trails  live bytes  frame times seen (ms x "
      "frames)\n");
  for (size_t h = 0; h < hours.size(); ++h) {
    const HourReport& hour = hours[h];
    std::printf("%4zu  %8lld  %4d..%-4d  %10d  %10d  %10lld ", h + 1,
                static_cast<long long>(hour.launches), hour.minLaunchesPerMinute,
                hour.maxLaunchesPerMinute, hour.maxSparks, hour.maxTrails,
                static_cast<long long>(hour.liveBytesAtEnd));
    for (const auto& entry : hour.frameTimes.sorted())
      std::printf(" %.3f x %lld", entry.first * 1000.0, static_cast<long long>(entry.second));
    std::printf("\n");
  }

  EXPECT_EQ(nonFinite, "");
  EXPECT_EQ(quietAllocations, 0u) << "the show allocated while running";
  for (size_t h = 0; h < hours.size(); ++h) {
    const HourReport& hour = hours[h];
    SCOPED_TRACE("hour " + std::to_string(h + 1));
    // One or two rockets every 1 to 3 s: about 45 a minute, never fewer than 20 or more than 120.
    EXPECT_GE(hour.minLaunchesPerMinute, 15);
    EXPECT_LE(hour.maxLaunchesPerMinute, 125);
    EXPECT_GE(hour.launches, 40 * 60);
    EXPECT_LE(hour.launches, 50 * 60);
    EXPECT_GT(hour.maxSparks, 0);
    // Every frame time is a whole frame of the 60 Hz host, as well as the clock can tell.
    EXPECT_EQ(hour.frameTimes.overflow(), 0);
    for (const auto& entry : hour.frameTimes.sorted()) {
      EXPECT_GE(entry.first, 0.0155) << entry.second << " frames";
      EXPECT_LE(entry.first, 0.0177) << entry.second << " frames";
    }
    EXPECT_LE(hour.liveBytesAtEnd, liveBytesAfterFirstHour + 256 * 1024) << "memory grew";
  }
  // Past 16384 s the clock reads in steps of 2^-9 s: a 16 or 17 ms frame is seen as 8 or 9 steps.
  for (const auto& entry : hours.back().frameTimes.sorted()) {
    const double steps = entry.first * 512.0;
    EXPECT_TRUE(steps == 8.0 || steps == 9.0) << entry.first * 1000.0 << " ms";
  }

  EXPECT_EQ(driver.deinstantiate(instance), FF_SUCCESS);
}

}  // namespace
}  // namespace robustness
