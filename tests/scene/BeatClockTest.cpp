// The show's clock of the host's beats, update by update: the positions the host sends, the bar
// run on at the host's tempo between its messages, and the updates in which a beat begins.
#include <gtest/gtest.h>

#include <vector>

#include "scene/BeatClock.h"

namespace {

// One update: the tempo the host sent before it, if any, and what the clock says after it.
struct Update {
  float beatsPerMinute;  // 0: the host sent nothing before this update
  float barPhase;        // 0 up to 1
  double frameTime;      // seconds
  bool beatBegan;
  double position;  // beats into the bar after the update
};

struct Case {
  const char* what;
  std::vector<Update> updates;
};

TEST(BeatClock, BeatsBeginWhereTheBarCrossesIntoTheNextBeat) {
  const Case cases[] = {
      {"no tempo: the clock stands",
       {{0.0f, 0.0f, 0.5, false, 0.0}, {0.0f, 0.0f, 0.5, false, 0.0}}},
      {"the first position only starts the clock",
       {{120.0f, 0.45f, 0.1, false, 1.8}, {120.0f, 0.55f, 0.1, true, 2.2}}},
      {"between messages the bar runs on at the tempo: 2 beats a second",
       {{120.0f, 0.0f, 0.1, false, 0.0},
        {0.0f, 0.0f, 0.25, false, 0.5},
        {0.0f, 0.0f, 0.25, true, 1.0},
        {0.0f, 0.0f, 0.4, false, 1.8},
        {0.0f, 0.0f, 0.5, true, 2.8}}},
      {"running on across the bar line starts the bar's first beat",
       {{60.0f, 0.9f, 0.1, false, 3.6}, {0.0f, 0.0f, 0.5, true, 0.1}}},
      {"the host's position wins over the clock's own",
       {{120.0f, 0.1f, 0.1, false, 0.4}, {120.0f, 0.2f, 5.0, false, 0.8}}},
      {"a message across the bar line starts the first beat",
       {{120.0f, 0.95f, 0.1, false, 3.8}, {120.0f, 0.05f, 0.1, true, 0.2}}},
      {"a jump back within the bar begins no beat",
       {{120.0f, 0.6f, 0.1, false, 2.4}, {120.0f, 0.3f, 0.1, false, 1.2}}},
      {"a phase beyond the bar is brought into it",
       {{120.0f, 1.25f, 0.1, false, 1.0}, {120.0f, -0.25f, 0.1, true, 3.0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BeatClock clock;
    for (size_t i = 0; i < c.updates.size(); ++i) {
      const Update& u = c.updates[i];
      if (u.beatsPerMinute > 0.0f) clock.follow(u.beatsPerMinute, u.barPhase);
      clock.advance(u.frameTime);
      EXPECT_EQ(clock.beatBegan(), u.beatBegan) << "update " << i;
      EXPECT_NEAR(clock.position(), u.position, 1e-6) << "update " << i;
      EXPECT_LT(clock.position(), BeatClock::kBeatsPerBar) << "update " << i;
    }
    EXPECT_EQ(clock.hasStarted(), c.updates.front().beatsPerMinute > 0.0f);
  }
}

// The clock counts every beat begun, several in one long update, none on a jump back, and says
// how far the next beat is at the host's tempo.
TEST(BeatClock, CountsTheBeatsBegunAndTimesTheNext) {
  BeatClock clock;
  EXPECT_EQ(clock.secondsToNextBeat(), 0.0) << "no tempo yet";
  clock.follow(120.0f, 0.125f);  // half a beat into the bar, 0.5 s a beat
  clock.advance(0.016);
  EXPECT_EQ(clock.beatsBegun(), 0);
  EXPECT_NEAR(clock.secondsToNextBeat(), 0.25, 1e-9);
  clock.advance(0.3);  // to 1.1 beats
  EXPECT_EQ(clock.beatsBegun(), 1);
  EXPECT_NEAR(clock.secondsToNextBeat(), 0.45, 1e-9);
  clock.advance(1.2);  // 2.4 beats on, to 3.5
  EXPECT_EQ(clock.beatsBegun(), 3);
  clock.advance(0.5);  // across the bar line, to 0.5
  EXPECT_EQ(clock.beatsBegun(), 4);
  clock.follow(120.0f, 0.0f);  // back to the bar's start
  clock.advance(0.016);
  EXPECT_EQ(clock.beatsBegun(), 4);
  EXPECT_NEAR(clock.secondsToNextBeat(), 0.5, 1e-9);
}

}  // namespace
