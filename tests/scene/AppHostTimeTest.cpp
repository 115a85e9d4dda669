// The show on the host's clock, in the plugins linked into this program and driven through their
// plugMain with the own clock and the seed injected: the FFGL 2.1 plugin steps by the host's time
// once it comes (faster when the clip runs faster, at most 100 ms a frame, never backwards), and
// keeps its own clock before; the FFGL 1.5 plugin keeps its own clock whatever the host sends.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "bridge/ClipClock.h"
#include "bridge/ofFFGLWindow.h"
#include "headless/HeadlessGL.h"
#include "scene/App.h"
#include "support/GLFixture.h"
#include "support/PluginDriver.h"
#include "support/ShowModules.h"
#include "support/ShowParameters.h"
#include "support/ShowProbe.h"

namespace {

using namespace show_parameters;

constexpr uint32_t kClockStart = 7'000'000u;
constexpr uint32_t kSeed = 24680u;
constexpr double kFrame = 1.0 / 60.0;  // seconds of host time per frame of a 60 Hz clip
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();
const std::vector<double> kNoTimes = {kNaN, -1.0, kInfinity, -kInfinity};  // readings of no time

// What one frame of a show was like, read after it.
struct FrameRecord {
  uint64_t state = 0;       // the show's fingerprint
  double frameTime = 0.0;   // the window's last frame time: the host's step, once it steps by it
  int launches = 0;         // slots launched by the frame
  float orbitAngle = 0.0f;  // degrees
  bool burst = false;       // the first slot's rocket has burst
  std::string nonFinite;    // the first value of the show that is not finite, if any
};

// A show's schedule: what the host sends before frame n (nothing for an empty list), how far the
// own clock moves before it (ms), and the settings made before the first frame.
struct Schedule {
  std::function<std::vector<double>(int)> times = [](int) { return std::vector<double>{}; };
  std::function<uint32_t(int)> ownStep = [](int n) { return n % 2 == 0 ? 17u : 16u; };
  bool autoShoot = true;
  float orbitSpeed = 0.0f;  // degrees per second
  int shootBefore = -1;     // the frame before which "shoot" is clicked; -1 for none
  bool scanValues = false;  // every frame's values are scanned for ones that are not finite
};

std::vector<FrameRecord> runShow(const ShowModule& module, int frames, const Schedule& schedule,
                                 headless::Framebuffer& target) {
  PluginDriver driver(module.entry, kClockStart, kSeed);
  DrivenInstance show(driver, target);
  EXPECT_EQ(module.set(driver, show.id(), kAutoShoot, schedule.autoShoot ? 1.0f : 0.0f),
            FF_SUCCESS);
  EXPECT_EQ(module.set(driver, show.id(), kOrbitSpeed, schedule.orbitSpeed), FF_SUCCESS);
  App& app = module.appOf(show.id());
  ofFFGLWindow& window = module.windowOf(show.id());
  std::vector<FrameRecord> records;
  for (int n = 0; n < frames; ++n) {
    for (double seconds : schedule.times(n))
      EXPECT_EQ(driver.call(FF_SETTIME, ffPointer(&seconds), show.id()).UIntValue, FF_SUCCESS);
    if (n == schedule.shootBefore) {
      EXPECT_EQ(module.shoot(driver, show.id()), FF_SUCCESS);
    }
    const int slotBefore = app.nextSlot;
    EXPECT_EQ(show.frame(schedule.ownStep(n)), FF_SUCCESS) << "frame " << n;
    FrameRecord record;
    record.state = show_probe::fingerprint(app, window);
    record.frameTime = window.getLastFrameTime();
    record.launches = (app.nextSlot - slotBefore + App::kSlotCount) % App::kSlotCount;
    record.orbitAngle = app.orbitAngle;
    record.burst = app.slots[0].exploded;
    if (schedule.scanValues) record.nonFinite = show_probe::firstNonFinite(app);
    records.push_back(record);
  }
  return records;
}

// The first frame at which two runs differ, or -1.
int firstDifference(const std::vector<FrameRecord>& a, const std::vector<FrameRecord>& b) {
  for (size_t i = 0; i < a.size() && i < b.size(); ++i)
    if (a[i].state != b[i].state) return static_cast<int>(i);
  return a.size() == b.size() ? -1 : static_cast<int>(std::min(a.size(), b.size()));
}

int firstBurst(const std::vector<FrameRecord>& records) {
  for (size_t i = 0; i < records.size(); ++i)
    if (records[i].burst) return static_cast<int>(i);
  return -1;
}

// A clip running at `speed` times real time from host time `start`.
std::function<std::vector<double>(int)> clipAt(double speed, double start = 0.0) {
  return [=](int n) { return std::vector<double>{start + n * speed * kFrame}; };
}

class HostClockShow : public CoreGLFixture {
 protected:
  std::vector<FrameRecord> run(int frames, const Schedule& schedule) {
    // A small host framebuffer: what is compared is the show's state.
    headless::Framebuffer target(64, 48);
    std::vector<FrameRecord> records = runShow(ffgl21Show(), frames, schedule, target);
    hostFramebuffer().bind();
    return records;
  }
};

TEST_F(HostClockShow, TwiceTheSpeedReachesAShowTimeInHalfTheFrames) {
  Schedule normal;
  normal.autoShoot = false;
  normal.orbitSpeed = 60.0f;
  normal.shootBefore = 1;
  normal.times = clipAt(1.0);
  Schedule fast = normal;
  fast.times = clipAt(2.0);
  const std::vector<FrameRecord> atNormalSpeed = run(160, normal);
  const std::vector<FrameRecord> atTwiceTheSpeed = run(80, fast);

  for (int k = 1; k < 80; ++k) {
    EXPECT_NEAR(atTwiceTheSpeed[k].frameTime, 2.0 * atNormalSpeed[2 * k].frameTime, 1e-9)
        << "frame " << k;
    EXPECT_NEAR(atTwiceTheSpeed[k].orbitAngle, atNormalSpeed[2 * k].orbitAngle, 1e-3)
        << "frame " << k;
  }
  // The rocket climbs for the same show time at either speed.
  const int burstAtNormalSpeed = firstBurst(atNormalSpeed);
  const int burstAtTwiceTheSpeed = firstBurst(atTwiceTheSpeed);
  ASSERT_GT(burstAtNormalSpeed, 30) << "the rocket should climb for a while";
  EXPECT_NEAR(2 * burstAtTwiceTheSpeed, burstAtNormalSpeed, 2);
}

// Once the host's time comes, the own clock no longer matters: however irregularly it runs, the
// show is the same, frame for frame; without host time the same irregular clock changes it.
TEST_F(HostClockShow, TheHostsClockRulesNotTheOwnClock) {
  Schedule regular;
  regular.times = clipAt(1.0, 12.5);
  Schedule irregular = regular;
  irregular.ownStep = [](int n) { return n == 0 ? 17u : static_cast<uint32_t>(n * 37 % 90 + 1); };
  const std::vector<FrameRecord> onRegularClock = run(300, regular);
  EXPECT_EQ(firstDifference(onRegularClock, run(300, irregular)), -1)
      << "the own clock changed the show at that frame";
  for (size_t n = 1; n < onRegularClock.size(); ++n)
    ASSERT_EQ(onRegularClock[n].frameTime, (12.5 + n * kFrame) - (12.5 + (n - 1) * kFrame));

  Schedule ownOnly = irregular;
  ownOnly.times = [](int) { return std::vector<double>{}; };
  EXPECT_NE(firstDifference(onRegularClock, run(300, ownOnly)), -1)
      << "the comparison sees no difference";
}

// Host time jumps back (a restart, a scrub) and forward (a cue to a later point, a stall of the
// host's): the show keeps stepping forward, by no more than 100 ms, with finite values and no
// rush of launches, and the automatic launches go on.
TEST_F(HostClockShow, JumpsBackAndForwardGiveNoNaNNoBurstAndNoStall) {
  Schedule jumpy;
  jumpy.orbitSpeed = 45.0f;
  jumpy.scanValues = true;
  jumpy.times = [](int n) {
    double seconds = 0.0;
    if (n < 200)
      seconds = n * kFrame;
    else if (n < 350)
      seconds = 0.5 + (n - 200) * kFrame;  // restarted near the beginning
    else if (n < 500)
      seconds = 3600.0 + (n - 350) * kFrame;  // an hour on
    else if (n < 560)
      seconds = 100.0 + (n % 2 == 0 ? 2.0 : 0.0);  // scrubbed back and forth, each frame
    else
      seconds = 1.0 + (n - 560) * kFrame;
    return std::vector<double>{seconds};
  };
  const std::vector<FrameRecord> records = run(800, jumpy);
  int launches = 0;
  int lastLaunch = 0;
  for (size_t n = 1; n < records.size(); ++n) {
    const FrameRecord& r = records[n];
    SCOPED_TRACE("frame " + std::to_string(n));
    ASSERT_EQ(r.nonFinite, "");
    EXPECT_GT(r.frameTime, 0.0) << "the show stalled";
    EXPECT_LE(r.frameTime, ClipClock::kLongestStep);
    EXPECT_LE(r.launches, 2) << "a rush of launches";
    if (r.launches > 0) {
      // One or two rockets every 1 to 3 s of show, and no frame steps by more than 100 ms.
      EXPECT_LE(static_cast<int>(n) - lastLaunch, 3.0 / kFrame + 2) << "launches stopped";
      lastLaunch = static_cast<int>(n);
    }
    launches += r.launches;
  }
  // The jumps themselves: back by the last step forward, on by the limit.
  EXPECT_EQ(records[200].frameTime, records[199].frameTime);
  EXPECT_EQ(records[350].frameTime, ClipClock::kLongestStep);
  EXPECT_EQ(records[500].frameTime, records[499].frameTime);  // 3600 s and more to 102 s
  for (int n : {502, 503, 558, 559, 560}) EXPECT_EQ(records[n].frameTime, ClipClock::kLongestStep);
  EXPECT_GT(launches, 6);
}

// Readings that are no time are as none: before any valid reading they leave the show on its own
// clock, exactly as a host that sends none; after one, each frame they come for steps by the own
// clock, exactly as a frame the host sends nothing for.
TEST_F(HostClockShow, ReadingsThatAreNoTimeAreIgnored) {
  Schedule none;
  Schedule noTimes;
  noTimes.times = [](int) { return kNoTimes; };
  const std::vector<FrameRecord> ownClock = run(301, none);
  EXPECT_EQ(firstDifference(ownClock, run(301, noTimes)), -1);
  // Milliseconds of the own clock after frame n, 17 and 16 ms apart in turn from the GL start.
  auto elapsedAfter = [](int n) { return n / 2 * 33 + (n % 2 == 0 ? 17 : 33); };
  EXPECT_EQ(ownClock[300].frameTime,
            static_cast<double>(InjectedClock::seconds(elapsedAfter(300))) -
                InjectedClock::seconds(elapsedAfter(299)))
      << "the frame time is the own clock's";

  // A clip whose host sends nothing from frame 100 to 160, or readings that are no time.
  Schedule gap;
  gap.times = [](int n) {
    return n > 100 && n <= 160 ? std::vector<double>{} : std::vector<double>{n * kFrame};
  };
  Schedule invalid = gap;
  invalid.times = [&](int n) { return n > 100 && n <= 160 ? kNoTimes : gap.times(n); };
  const std::vector<FrameRecord> withGap = run(200, gap);
  EXPECT_EQ(firstDifference(withGap, run(200, invalid)), -1);
  for (int n = 101; n <= 160; ++n) EXPECT_GT(withGap[n].frameTime, 0.0) << "frame " << n;
}

// A host that sends its time before every frame, as most do: the clip runs, stands, runs twice
// and half as fast, jumps forward and back, and sends several readings before some frames (of
// which the latest counts) and readings that are no time beside valid ones.
std::vector<double> everyFrameHost(int n) {
  if (n < 300) return {3.0 + n * kFrame};
  if (n < 360) return {3.0 + 299 * kFrame};  // paused
  if (n < 600) return {3.0 + (299 + 2 * (n - 359)) * kFrame};
  if (n < 800) return {20.0 + 0.5 * (n - 600) * kFrame};  // on 5 s and more, at half the speed
  if (n < 1100) return {0.25 + (n - 800) * kFrame};       // restarted
  if (n < 1200) return {kNaN, 100.0, 0.25 + (n - 800) * kFrame};
  // Uneven steps of the host's, some of none: 0 to 24 ms.
  double seconds = 0.25 + 399 * kFrame;
  for (int k = 1200; k <= n; ++k) seconds += (k % 7) * 0.004;
  return {seconds};
}

// The fingerprints of that host's show, frame after frame, folded into a chain, at every 100th
// frame: recorded from the clock before hosts that leave frames without a time ran on the own
// clock, which these hosts never see. Any change of any frame's show changes every later link.
constexpr uint64_t kEveryFrameHostChain[] = {
    0xa10fe4a42d4ddb91ull, 0x3236b84e06fce76full, 0x2e7544039ab89a4cull, 0x9b322595d07a3ba8ull,
    0xd486a7a2863f96d6ull, 0x2d3eefc235802c6dull, 0x4cd086b44c58bb2eull, 0x4070c93d58f747f7ull,
    0xa710a0ea62681b30ull, 0xec2117855840c399ull, 0xb39104f4c14b51c0ull, 0x128dc36d44e08f7bull,
    0x94d92ceb6358170full, 0x7480170223048336ull, 0x4afa6d0c18ad1545ull,
};

uint64_t linked(uint64_t chain, uint64_t fingerprint) {
  return (chain ^ fingerprint) * 0x100000001B3ull;
}

TEST_F(HostClockShow, AHostThatSendsItsTimeEveryFrameGetsTheShowItAlwaysGot) {
  Schedule everyFrame;
  everyFrame.orbitSpeed = 30.0f;
  everyFrame.shootBefore = 5;
  everyFrame.times = everyFrameHost;
  const std::vector<FrameRecord> records = run(1500, everyFrame);
  uint64_t chain = 14695981039346656037ull;
  std::vector<uint64_t> links;
  for (size_t n = 0; n < records.size(); ++n) {
    chain = linked(chain, records[n].state);
    if (n % 100 == 99) links.push_back(chain);
  }
  ASSERT_EQ(links.size(), std::size(kEveryFrameHostChain));
  for (size_t k = 0; k < links.size(); ++k)
    ASSERT_EQ(links[k], kEveryFrameHostChain[k])
        << "the show differs before frame " << 100 * (k + 1);
}

// The FFGL 1.5 plugin keeps its own clock: the host's time, running, standing or jumping, changes
// nothing of its show.
class HostClockShow15 : public GLFixture {};

TEST_F(HostClockShow15, TheFFGL15PluginKeepsItsOwnClock) {
  headless::Framebuffer target(64, 48);
  Schedule withTime;
  withTime.times = [](int n) { return std::vector<double>{n < 120 ? n * kFrame : 2.0}; };
  const std::vector<FrameRecord> plain = runShow(ffgl15Show(), 240, Schedule{}, target);
  const std::vector<FrameRecord> timed = runShow(ffgl15Show(), 240, withTime, target);
  hostFramebuffer().bind();
  EXPECT_EQ(firstDifference(plain, timed), -1);
}

}  // namespace
