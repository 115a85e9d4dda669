// Launches on the host's beat, in the FFGL 2 plugin linked into this program and driven through
// ffgl2::plugMain in a 4.1 core-profile context, with the clock and the seed injected and a host
// that sends a tempo of its own (FF_SET_BEATINFO) before every frame.
//
// With "launch on beat" on, an automatic launch whose interval is over waits for the next beat
// and fires on it; "shoot" stays immediate. With the switch off, or with no tempo from the host,
// the show is exactly the show without either.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "bridge/ofFFGLWindow.h"
#include "platform/ffgl2/FFGL2Entry.h"
#include "scene/App.h"
#include "scene/BeatClock.h"
#include "support/GLFixture.h"
#include "support/LinkedFFGL2ShowAccess.h"
#include "support/PluginDriver.h"
#include "support/ShowParameters.h"
#include "support/ShowProbe.h"
#include "support/ShowWatch.h"

namespace {

using namespace show_parameters;

constexpr uint32_t kClockStart = 5'000'000u;
constexpr uint32_t kSeed = 1357911u;
constexpr float kTempo = 123.0f;  // beats per minute
// Beats the host's bar had run at the show's start. With it, no frame of the schedule below
// falls within 1e-5 beats of a beat, so a beat's frame does not hang on float rounding.
constexpr double kBeatsAtStart = 0.3000125;

// The host's side of the tempo: its own clock of beats, from which it sends the phase in the bar.
struct HostTempo {
  double seconds = 0.0;  // since the show's start

  double beats() const { return kBeatsAtStart + seconds * kTempo / 60.0; }
  float barPhase() const {
    const double bar = BeatClock::kBeatsPerBar;
    return static_cast<float>(std::fmod(beats(), bar) / bar);
  }
};

// What one frame of a show was like.
struct FrameRecord {
  bool beat = false;     // the host's beat count went up since the previous frame
  bool overdue = false;  // before the frame, the launch interval was over
  int launches = 0;      // slots launched by the frame
  uint64_t state = 0;    // the show's fingerprint after the frame
};

enum class Tempo { None, EveryFrame };

class BeatLaunch : public CoreGLFixture {
 protected:
  // A show of `frames` frames 17 and 16 ms apart, with "launch on beat" as given, the host
  // sending its tempo before every frame or never, and "shoot" pressed before the listed frames.
  std::vector<FrameRecord> run(int frames, bool launchOnBeat, Tempo tempo,
                               const std::vector<int>& shootBefore = {}) {
    PluginDriver driver(&ffgl2::plugMain, kClockStart, kSeed);
    // A small host framebuffer: what is compared is the show's state, and fewer pixels to fill
    // keep the minutes of frames quick.
    headless::Framebuffer target(160, 120);
    DrivenInstance show(driver, target);
    EXPECT_EQ(show.set(kLaunchOnBeat, launchOnBeat ? 1.0f : 0.0f), FF_SUCCESS);
    App& app = linked_ffgl2_show::appOf(show.id());
    ofFFGLWindow& window = linked_ffgl2_show::windowOf(show.id());
    HostTempo host;
    std::vector<FrameRecord> records;
    size_t nextShoot = 0;
    for (int frame = 0; frame < frames; ++frame) {
      const uint32_t step = frame % 2 == 0 ? 17u : 16u;
      const double beatsBefore = host.beats();
      host.seconds += step / 1000.0;
      FrameRecord record;
      record.beat = std::floor(host.beats()) != std::floor(beatsBefore);
      if (tempo == Tempo::EveryFrame) {
        EXPECT_EQ(show.beat(kTempo, host.barPhase()), FF_SUCCESS);
      }
      if (nextShoot < shootBefore.size() && shootBefore[nextShoot] == frame) {
        EXPECT_EQ(show.set(kShoot, 1.0f), FF_SUCCESS);
        EXPECT_EQ(show.set(kShoot, 0.0f), FF_SUCCESS);
        ++nextShoot;
      }
      record.overdue = app.shootTimer > app.shootInterval;
      const int slotBefore = app.nextSlot;
      EXPECT_EQ(show.frame(step), FF_SUCCESS);
      record.launches = (app.nextSlot - slotBefore + App::kSlotCount) % App::kSlotCount;
      record.state = show_probe::fingerprint(app, window);
      records.push_back(record);
    }
    hostFramebuffer().bind();
    return records;
  }
};

// The first frame at which two runs differ, or -1.
int firstDifference(const std::vector<FrameRecord>& a, const std::vector<FrameRecord>& b) {
  for (size_t i = 0; i < a.size() && i < b.size(); ++i)
    if (a[i].state != b[i].state) return static_cast<int>(i);
  return a.size() == b.size() ? -1 : static_cast<int>(std::min(a.size(), b.size()));
}

int launchesIn(const std::vector<FrameRecord>& records) {
  int launches = 0;
  for (const FrameRecord& record : records) launches += record.launches;
  return launches;
}

// A minute of the show at 123 beats a minute: every automatic launch falls on a frame in which a
// beat began, and every such frame whose launch interval was over launches.
TEST_F(BeatLaunch, AutomaticLaunchesWaitForTheNextBeatAndFireOnIt) {
  const std::vector<FrameRecord> records = run(3600, true, Tempo::EveryFrame);
  int beats = 0, launchFrames = 0, waited = 0;
  for (size_t frame = 1; frame < records.size(); ++frame) {
    const FrameRecord& r = records[frame];
    beats += r.beat;
    waited += r.overdue && !r.beat;
    if (r.launches > 0) {
      ++launchFrames;
      EXPECT_TRUE(r.beat) << "frame " << frame << " launched between beats";
    }
    EXPECT_EQ(r.launches > 0, r.beat && r.overdue)
        << "frame " << frame << (r.beat ? ", a beat," : ", no beat,")
        << (r.overdue ? " with" : " without") << " the launch interval over";
  }
  EXPECT_NEAR(beats, 122, 1) << "the host's beats in the 59.4 s of frames";
  // One or two rockets every 1 to 3 s, each launch a little later: about 25 in a minute.
  EXPECT_GT(launchFrames, 12);
  EXPECT_GT(waited, launchFrames) << "launches waited frames for their beat";
}

TEST_F(BeatLaunch, ShootStaysImmediate) {
  // Frames 301 and 317 fall between beats (one beat is about 29 frames).
  const std::vector<FrameRecord> records = run(400, true, Tempo::EveryFrame, {301, 317});
  for (int frame : {301, 317}) {
    EXPECT_FALSE(records[frame].beat) << "frame " << frame << " is meant to fall between beats";
    EXPECT_GE(records[frame].launches, 1) << "frame " << frame;
  }
}

// The random draws of a show are its picture: the switch off, or no tempo from the host, leaves
// every draw where it was, frame for frame.
TEST_F(BeatLaunch, WithTheSwitchOffOrNoTempoTheShowIsTheShowWithoutThem) {
  const std::vector<FrameRecord> plain = run(1200, false, Tempo::None, {100});
  ASSERT_GT(launchesIn(plain), 10);
  EXPECT_EQ(firstDifference(plain, run(1200, false, Tempo::EveryFrame, {100})), -1)
      << "a tempo with the switch off changed the show at that frame";
  EXPECT_EQ(firstDifference(plain, run(1200, true, Tempo::None, {100})), -1)
      << "the switch on with no tempo changed the show at that frame";
  EXPECT_NE(firstDifference(plain, run(1200, true, Tempo::EveryFrame, {100})), -1)
      << "launching on the beat changed nothing: the comparison sees no difference";
}

// ---- bursts on the beat --------------------------------------------------------------------

// One frame of a show with "burst on beat".
struct BurstFrame {
  bool beat = false;  // the host's beat count went up since the previous frame
  int bursts = 0;     // rockets that burst in it
  int launches = 0;
};

struct BurstRun {
  float bpm;
  bool launchOnBeat;
};

class BeatBurst : public CoreGLFixture, public testing::WithParamInterface<BurstRun> {
 protected:
  // A show of `frames` frames 17 and 16 ms apart with "burst on beat" on and "auto shoot" on,
  // the host sending the tempo before every frame, and "shoot" pressed every 97 frames.
  std::vector<BurstFrame> run(int frames) {
    PluginDriver driver(&ffgl2::plugMain, kClockStart, kSeed);
    headless::Framebuffer target(160, 90);
    DrivenInstance show(driver, target);
    EXPECT_EQ(show.set(kParticleSize, 5.0f), FF_SUCCESS);  // fewer pixels for the GL to fill
    EXPECT_EQ(show.set(kBurstOnBeat, 1.0f), FF_SUCCESS);
    EXPECT_EQ(show.set(kLaunchOnBeat, GetParam().launchOnBeat ? 1.0f : 0.0f), FF_SUCCESS);
    ShowWatch watch(linked_ffgl2_show::appOf(show.id()));
    const double bpm = GetParam().bpm;
    double seconds = 0.0;
    const auto beats = [&] { return kBeatsAtStart + seconds * bpm / 60.0; };
    std::vector<BurstFrame> records;
    for (int frame = 0; frame < frames; ++frame) {
      const uint32_t step = frame % 2 == 0 ? 17u : 16u;
      const double beatsBefore = beats();
      seconds += step / 1000.0;
      BurstFrame record;
      record.beat = std::floor(beats()) != std::floor(beatsBefore);
      const double bar = BeatClock::kBeatsPerBar;
      EXPECT_EQ(show.beat(GetParam().bpm, static_cast<float>(std::fmod(beats(), bar) / bar)),
                FF_SUCCESS);
      if (frame % 97 == 50) {
        EXPECT_EQ(show.set(kShoot, 1.0f), FF_SUCCESS);
        EXPECT_EQ(show.set(kShoot, 0.0f), FF_SUCCESS);
      }
      watch.before();
      EXPECT_EQ(show.frame(step), FF_SUCCESS);
      const FrameEvents events = watch.after();
      record.bursts = events.bursts;
      record.launches = events.launches;
      records.push_back(record);
    }
    hostFramebuffer().bind();
    return records;
  }
};

// Every rocket's first burst lands within a frame of a beat, whatever the tempo; the automatic
// launches and the presses of "shoot" alike, with or without "launch on beat".
TEST_P(BeatBurst, EveryRocketBurstsWithinAFrameOfABeat) {
  const std::vector<BurstFrame> records = run(1200);
  int bursts = 0, launches = 0;
  for (size_t frame = 0; frame < records.size(); ++frame) {
    launches += records[frame].launches;
    if (records[frame].bursts == 0) continue;
    bursts += records[frame].bursts;
    bool nearBeat = false;
    for (size_t near = frame > 0 ? frame - 1 : 0; near <= frame + 1 && near < records.size();
         ++near)
      nearBeat = nearBeat || records[near].beat;
    EXPECT_TRUE(nearBeat) << "a burst at frame " << frame << ", a frame or more off the beat";
  }
  // One or two rockets every 1 to 3 s and a press every 1.6 s: some 20 in 19.8 s.
  EXPECT_GE(bursts, 15);
  EXPECT_GE(bursts, launches - 2) << "the rockets still climbing at the end";
}

INSTANTIATE_TEST_SUITE_P(Tempos, BeatBurst,
                         testing::Values(BurstRun{60.0f, false}, BurstRun{90.0f, false},
                                         BurstRun{128.0f, true}, BurstRun{145.0f, false},
                                         BurstRun{174.0f, true}),
                         [](const testing::TestParamInfo<BurstRun>& info) {
                           return std::to_string(static_cast<int>(info.param.bpm)) + "bpm" +
                                  (info.param.launchOnBeat ? "LaunchOnBeat" : "");
                         });

}  // namespace
