// The FFGL 2 show under the ways hosts send their time (FF_SETTIME): once before the first frame,
// every other frame, for ten seconds and then no more, standing for a while (the same time sent
// again) and then running on, and jumping back to 0 after twenty seconds. Each host's show is the
// linked plugin driven through plugMain at 60 frames a second on an injected own clock, drawn
// into a small framebuffer and read back after every frame, for long enough to see several
// launches.
//
// Whatever the host does, from the first launch on every frame is lit and differs from the one
// before, except while the host's time stands, when the picture stands still; where the host
// sends a new time, the show's time has moved by as much as the host's since its previous one;
// every step is a frame of real time (none longer than 100 ms), and every value stays finite.
// A show that freezes at its first frame, before any rocket, stays black: what a host that sent
// its time once used to get.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "bridge/ClipClock.h"
#include "bridge/ofFFGLWindow.h"
#include "headless/HeadlessGL.h"
#include "platform/ffgl2/FFGL2.h"
#include "platform/ffgl2/FFGL2Entry.h"
#include "scene/App.h"
#include "support/GLFixture.h"
#include "support/LinkedFFGL2ShowAccess.h"
#include "support/PluginDriver.h"
#include "support/ShowParameters.h"
#include "support/ShowProbe.h"

namespace robustness {
namespace {

constexpr int kFramesPerSecond = 60;
constexpr double kFrame = 1.0 / kFramesPerSecond;  // seconds of a clip's time per frame
constexpr uint32_t kClockStart = 3'600'000u;
constexpr uint32_t kSeed = 97531u;
// The own clock's frames are 17 and 16 ms in turn; a step of the show's is one of them, or a
// host's frame of 1/60 s, or the difference of two readings less a frame of the own clock's.
constexpr double kShortestFrame = 0.015;
constexpr double kLongestFrame = 0.018;
// A lit picture has at least a few pixels of light: a rocket just launched has a dozen. Before
// the first launch (1 to 3 s of show) the picture is black.
constexpr int kLitPixels = 4;
constexpr int kLatestFirstLaunch = 4 * kFramesPerSecond;

// A host's way of sending its time: what it sends before frame n, if anything, for `frames`
// frames; the frames from standsFrom up to standsUntil send the time of the frame before them.
struct HostClock {
  const char* name;
  int frames;
  std::function<std::optional<double>(int)> timeBefore;
  int standsFrom = -1;
  int standsUntil = -1;

  bool stands(int n) const { return n >= standsFrom && n < standsUntil; }
};

// For gtest's messages: the host's name.
void PrintTo(const HostClock& host, std::ostream* out) { *out << host.name; }

// The frames the standing host sends the same time for, 8 s to 13 s.
constexpr int kStandsFrom = 8 * kFramesPerSecond;
constexpr int kStandsUntil = 13 * kFramesPerSecond;

const HostClock kHostClocks[] = {
    {"OnceBeforeTheFirstFrame", 20 * kFramesPerSecond,
     [](int n) -> std::optional<double> {
       if (n == 0) return 4.0;
       return std::nullopt;
     }},
    {"EveryOtherFrame", 20 * kFramesPerSecond,
     [](int n) -> std::optional<double> {
       if (n % 2 == 0) return 4.0 + n * kFrame;
       return std::nullopt;
     }},
    {"StopsAfterTenSeconds", 20 * kFramesPerSecond,
     [](int n) -> std::optional<double> {
       if (n < 10 * kFramesPerSecond) return 4.0 + n * kFrame;
       return std::nullopt;
     }},
    {"StandsForFiveSecondsAndRunsOn", 20 * kFramesPerSecond,
     [](int n) -> std::optional<double> {
       if (n < kStandsFrom) return 4.0 + n * kFrame;
       if (n < kStandsUntil) return 4.0 + (kStandsFrom - 1) * kFrame;
       return 4.0 + (n - (kStandsUntil - kStandsFrom)) * kFrame;
     },
     kStandsFrom, kStandsUntil},
    {"JumpsBackToZeroAfterTwentySeconds", 26 * kFramesPerSecond,
     [](int n) -> std::optional<double> {
       constexpr int kJump = 20 * kFramesPerSecond;
       if (n < kJump) return n * kFrame;
       return (n - kJump) * kFrame;
     }},
};

int litPixels(const std::vector<uint8_t>& pixels) {
  int lit = 0;
  for (size_t p = 0; p < pixels.size(); p += 4)
    lit += pixels[p] > 24 || pixels[p + 1] > 24 || pixels[p + 2] > 24;
  return lit;
}

// One frame of a host's show, read after it.
struct FrameRecord {
  std::optional<double> sent;  // the time the host sent before it
  bool launched = false;       // it launched a rocket
  double step = 0.0;           // the show's step, seconds: the window's frame time
  double showTime = 0.0;       // the steps so far, seconds
  int lit = 0;                 // lit pixels of its picture
  bool differs = false;        // its picture differs from the frame's before
  std::string nonFinite;       // the first value of the show that is not finite, if any
};

class HostClocks : public CoreGLFixture, public ::testing::WithParamInterface<HostClock> {
 protected:
  std::vector<FrameRecord> play(const HostClock& host) {
    PluginDriver driver(&ffgl2::plugMain, kClockStart, kSeed);
    headless::Framebuffer target(48, 36);
    target.bind();
    DrivenInstance show(driver, target);
    // Sprites as many pixels wide as at 720 lines, so that this small picture shows them well.
    EXPECT_EQ(show.set(show_parameters::kScaleToOutput, 0.0f), FF_SUCCESS);
    App& app = linked_ffgl2_show::appOf(show.id());
    ofFFGLWindow& window = linked_ffgl2_show::windowOf(show.id());
    std::vector<FrameRecord> records;
    std::vector<uint8_t> previous;
    double showTime = 0.0;
    for (int n = 0; n < host.frames; ++n) {
      FrameRecord record;
      record.sent = host.timeBefore(n);
      if (record.sent) {
        double seconds = *record.sent;
        EXPECT_EQ(driver.call(FF_SETTIME, ffPointer(&seconds), show.id()).UIntValue, FF_SUCCESS);
      }
      const int slotBefore = app.nextSlot;
      EXPECT_EQ(show.frame(n % 2 == 0 ? 17u : 16u), FF_SUCCESS) << "frame " << n;
      record.launched = app.nextSlot != slotBefore;
      record.step = window.getLastFrameTime();
      showTime += record.step;
      record.showTime = showTime;
      std::vector<uint8_t> pixels = target.readPixels();
      record.lit = litPixels(pixels);
      record.differs = pixels != previous;
      previous = std::move(pixels);
      if (n % 10 == 0) record.nonFinite = show_probe::firstNonFinite(app);
      records.push_back(record);
    }
    hostFramebuffer().bind();
    return records;
  }
};

int firstLaunch(const std::vector<FrameRecord>& records) {
  for (size_t n = 0; n < records.size(); ++n)
    if (records[n].launched) return static_cast<int>(n);
  return -1;
}

TEST_P(HostClocks, TheShowRunsLitAndMovingOnTheHostsTimeWhereItIsSent) {
  const HostClock& host = GetParam();
  const std::vector<FrameRecord> records = play(host);
  const int launch = firstLaunch(records);
  ASSERT_GE(launch, 0) << "no launch";
  ASSERT_LE(launch, kLatestFirstLaunch);
  int launches = 0;
  int previousSent = -1;  // the frame the host last sent its time before
  for (int n = 0; n < host.frames; ++n) {
    const FrameRecord& r = records[n];
    SCOPED_TRACE("frame " + std::to_string(n));
    ASSERT_EQ(r.nonFinite, "");
    ASSERT_LE(r.step, ClipClock::kLongestStep);
    launches += r.launched;
    if (n >= launch) {
      ASSERT_GE(r.lit, kLitPixels) << "a black picture";
      if (host.stands(n)) {
        ASSERT_EQ(r.step, 0.0);
        // Redrawn from the same records: the same picture.
        ASSERT_FALSE(r.differs) << "the picture should stand still";
      } else {
        ASSERT_TRUE(r.differs) << "a frozen picture";
      }
    }
    if (n > 0 && !host.stands(n)) {
      ASSERT_GE(r.step, kShortestFrame);
      ASSERT_LE(r.step, kLongestFrame);
    }
    if (!r.sent) continue;
    // Between two readings that run forward the show moves as far as the host's clock does.
    if (previousSent >= 0 && *r.sent >= *records[previousSent].sent) {
      ASSERT_NEAR(r.showTime - records[previousSent].showTime,
                  *r.sent - *records[previousSent].sent, 1e-9);
    }
    previousSent = n;
  }
  // A launch (of one or two rockets) at most 3 s of show and a frame after the one before.
  EXPECT_GE(launches, static_cast<int>(records.back().showTime / (3.0 + 2 * kFrame)));
}

INSTANTIATE_TEST_SUITE_P(Hosts, HostClocks, ::testing::ValuesIn(kHostClocks),
                         [](const ::testing::TestParamInfo<HostClock>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace robustness
