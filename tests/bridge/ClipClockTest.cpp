// The clip clock, the host's time turned into frame steps: readings the host sends between
// frames, and the step each frame takes from them, for a clock that runs, runs fast, stands still,
// jumps back or forward, a host that sends its time before every frame, only now and then, or no
// more, and readings that are no time.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "bridge/ClipClock.h"

namespace {

using Pace = ClipClock::Pace;

// Serves both as a reading, which the clock must ignore, and as an own frame time, which must give
// a step of 0. It cannot stand as an expected step, since NaN compares unequal even to itself.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();
// Slightly less than 1.0 / 60, so under the exact comparison below a step taken from the own clock
// cannot pass for a host difference of one sixtieth.
constexpr double kOwn = 0.0166;  // the own clock's frame time every frame reports

// One frame: what the host sends before it, if anything, the step it must take, and the own
// clock's frame time at its start.
struct Frame {
  // Handed to take() in this order before the frame's single nextStep(); empty when the host sends
  // nothing.
  std::vector<double> sent;
  Pace pace;
  // Compared exactly, so the rows spell out the subtraction instead of its rounded result: 5.02 -
  // 5.0 in doubles is not the same number as 0.02.
  double seconds;
  double own = kOwn;
};

// The frames of one case run in order on one clock, so each expectation depends on the frames
// before it.
struct Case {
  const char* what;
  std::vector<Frame> frames;
};

// A new reading is compared with the previous reading to tell a pause or a jump back, but its step
// is measured from where the own clock's steps have carried the time. After 1.0 and two own steps
// the time is 1.0332: a reading of 1.01 is past 1.0 but behind 1.0332, so it steps 0 and is no
// jump back, and 1.03 then steps from 1.01. Likewise 1.02 sent again after two own steps still
// stands. A step of 0 does not replace the step that a jump back repeats: after 0.015 and then
// 0.0, it repeats 0.015.
const Case kCases[] = {
    {"no host time: the own clock throughout",
     {{{}, Pace::Own, 0.0}, {{}, Pace::Own, 0.0}, {{}, Pace::Own, 0.0}}},
    {"the first reading starts the clock, the next ones step by their differences",
     {{{10.0}, Pace::Own, 0.0},
      {{10.0 + 1.0 / 60}, Pace::Runs, (10.0 + 1.0 / 60) - 10.0},
      {{10.0 + 3.0 / 60}, Pace::Runs, (10.0 + 3.0 / 60) - (10.0 + 1.0 / 60)}}},
    {"twice the speed: steps twice as long",
     {{{0.0}, Pace::Own, 0.0},
      {{2.0 / 60}, Pace::Runs, 2.0 / 60},
      {{4.0 / 60}, Pace::Runs, 4.0 / 60 - 2.0 / 60}}},
    {"a paused clip stands, then runs on from where it stood",
     {{{5.0}, Pace::Own, 0.0},
      {{5.02}, Pace::Runs, 5.02 - 5.0},
      {{5.02}, Pace::Stands, 0.0},
      {{5.02}, Pace::Stands, 0.0},
      {{5.04}, Pace::Runs, 5.04 - 5.02}}},
    {"no reading between two frames: a step of the own clock's",
     {{{1.0}, Pace::Own, 0.0}, {{1.05}, Pace::Runs, 1.05 - 1.0}, {{}, Pace::Runs, kOwn}}},
    {"several readings between frames: the latest counts",
     {{{1.0}, Pace::Own, 0.0}, {{1.01, 1.5, 1.02}, Pace::Runs, 1.02 - 1.0}}},
    {"a long stall or a jump forward steps once by the limit",
     {{{1.0}, Pace::Own, 0.0},
      {{1.02}, Pace::Runs, 1.02 - 1.0},
      {{3601.0}, Pace::Runs, ClipClock::kLongestStep},
      {{3601.0 + 1.0 / 60}, Pace::Runs, 3601.0 + 1.0 / 60 - 3601.0}}},
    {"a step just over the limit is limited, one at it is kept",
     {{{0.0}, Pace::Own, 0.0}, {{0.1}, Pace::Runs, 0.1}, {{0.2 + 1e-9}, Pace::Runs, 0.1}}},
    {"a jump back repeats the last step forward, as taken",
     {{{7.0}, Pace::Own, 0.0},
      {{7.025}, Pace::Runs, 7.025 - 7.0},
      {{0.0}, Pace::Runs, 7.025 - 7.0},
      {{0.0}, Pace::Stands, 0.0},
      {{0.01}, Pace::Runs, 0.01},
      {{9.0}, Pace::Runs, ClipClock::kLongestStep},
      {{8.0}, Pace::Runs, ClipClock::kLongestStep}}},
    {"a jump back before any step of the host's repeats the own clock's frame time",
     {{{7.0}, Pace::Own, 0.0}, {{6.0}, Pace::Runs, kOwn}}},
    {"readings that are no time are ignored: as if the host had sent nothing",
     {{{kNaN}, Pace::Own, 0.0},
      {{-1.0, kInfinity, -kInfinity}, Pace::Own, 0.0},
      {{2.0}, Pace::Own, 0.0},
      {{kNaN}, Pace::Runs, kOwn},
      {{2.03, -0.5}, Pace::Runs, 2.03 - (2.0 + kOwn)},
      {{kInfinity}, Pace::Runs, kOwn},
      {{2.03}, Pace::Stands, 0.0},
      {{-0.0}, Pace::Runs, kOwn}}},
    {"a time sent once: the own clock's steps from then on, within the limit",
     {{{5.0}, Pace::Own, 0.0},
      {{}, Pace::Runs, kOwn},
      {{}, Pace::Runs, 0.02, 0.02},
      {{}, Pace::Runs, ClipClock::kLongestStep, 2.5},
      {{}, Pace::Runs, 0.0, 0.0},
      {{}, Pace::Runs, 0.0, -0.01},
      {{}, Pace::Runs, 0.0, kNaN}}},
    {"every other frame: the own clock's step counts towards the next difference",
     {{{0.0}, Pace::Own, 0.0},
      {{}, Pace::Runs, kOwn},
      {{2.0 / 60}, Pace::Runs, 2.0 / 60 - kOwn},
      {{}, Pace::Runs, 0.015, 0.015},
      {{4.0 / 60}, Pace::Runs, 4.0 / 60 - (2.0 / 60 + 0.015)}}},
    {"a host that catches up with the own clock's steps that ran ahead: a step of 0",
     {{{1.0}, Pace::Own, 0.0},
      {{}, Pace::Runs, kOwn},
      {{}, Pace::Runs, kOwn},
      {{1.01}, Pace::Runs, 0.0},
      {{1.03}, Pace::Runs, 1.03 - 1.01}}},
    {"a pause, then nothing: the clip stands while its time comes, then the show plays on",
     {{{1.0}, Pace::Own, 0.0},
      {{1.02}, Pace::Runs, 1.02 - 1.0},
      {{1.02}, Pace::Stands, 0.0},
      {{1.02}, Pace::Stands, 0.0},
      {{}, Pace::Runs, kOwn},
      {{}, Pace::Runs, kOwn},
      {{1.02}, Pace::Stands, 0.0},
      {{1.1}, Pace::Runs, 1.1 - (1.02 + (kOwn + kOwn))}}},
    {"a jump forward after the own clock's steps: once by the limit, then the differences",
     {{{1.0}, Pace::Own, 0.0},
      {{}, Pace::Runs, kOwn},
      {{5.0}, Pace::Runs, ClipClock::kLongestStep},
      {{5.0 + 1.0 / 60}, Pace::Runs, 5.0 + 1.0 / 60 - 5.0}}},
    {"a jump back after the own clock's steps repeats the latest of them; the time runs on from "
     "there",
     {{{10.0}, Pace::Own, 0.0},
      {{10.02}, Pace::Runs, 10.02 - 10.0},
      {{}, Pace::Runs, 0.015, 0.015},
      {{}, Pace::Runs, 0.0, 0.0},
      {{0.0}, Pace::Runs, 0.015},
      {{}, Pace::Runs, kOwn},
      {{0.05}, Pace::Runs, 0.05 - kOwn},
      {{0.07}, Pace::Runs, 0.07 - 0.05}}},
    {"the largest finite times step as any others",
     {{{1e300}, Pace::Own, 0.0},
      {{std::numeric_limits<double>::max()}, Pace::Runs, ClipClock::kLongestStep},
      {{0.0}, Pace::Runs, ClipClock::kLongestStep}}},
};

TEST(ClipClock, EachFrameStepsAsTheHostsReadingsSay) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    // A new clock for each case, as readings and the last step carry over from frame to frame.
    ClipClock clock;
    for (size_t i = 0; i < c.frames.size(); ++i) {
      const Frame& frame = c.frames[i];
      // With 1.01, 1.5, 1.02 sent after 1.0, the step is 1.02 - 1.0: the fall from 1.5 to 1.02
      // within one frame is not a jump back.
      for (double seconds : frame.sent) clock.take(seconds);
      const ClipClock::Step step = clock.nextStep(frame.own);
      // Cast to int so that a failure prints the two paces as numbers.
      EXPECT_EQ(static_cast<int>(step.pace), static_cast<int>(frame.pace)) << "frame " << i;
      EXPECT_EQ(step.seconds, frame.seconds) << "frame " << i;
      // These two bounds hold whatever the row says, so they also catch an expected value in the
      // table that is out of range.
      EXPECT_GE(step.seconds, 0.0) << "frame " << i;
      EXPECT_LE(step.seconds, ClipClock::kLongestStep) << "frame " << i;
    }
  }
}

TEST(ClipClock, HasTimeOnlyOnceAValidReadingCame) {
  ClipClock clock;
  EXPECT_FALSE(clock.hasTime());
  for (double seconds : {kNaN, -1.0, kInfinity, -kInfinity}) clock.take(seconds);
  EXPECT_FALSE(clock.hasTime());
  // Zero is a valid time, so a clock at 0.0 must differ from one without a reading; take() alone
  // makes the difference, before any nextStep().
  clock.take(0.0);
  EXPECT_TRUE(clock.hasTime());
}

// A jump back right after the switch from the own clock plays on at the own clock's pace, within
// the limit: a stall measured by the own clock does not make it a long step.
TEST(ClipClock, AJumpBackAfterTheSwitchRepeatsTheOwnFrameTimeWithinTheLimit) {
  // An own frame time above the limit is cut to it, and one that is zero, negative or NaN gives 0.
  const struct {
    double own;
    double step;
  } rows[] = {{0.02, 0.02}, {5.0, ClipClock::kLongestStep}, {0.0, 0.0}, {kNaN, 0.0}, {-1.0, 0.0}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.own);
    ClipClock clock;
    clock.take(3.0);
    // Ends the frame that 3.0 belongs to. Without this call both readings would fall before one
    // frame, and 2.0 would simply start the clock instead of jumping back.
    clock.nextStep(row.own);
    clock.take(2.0);
    // Both calls get the same own time, so the rows do not tell which of the two frames' times is
    // repeated.
    const ClipClock::Step step = clock.nextStep(row.own);
    // The pace is Runs even where the step is 0, as Stands is kept for a reading equal to the
    // previous one.
    EXPECT_EQ(static_cast<int>(step.pace), static_cast<int>(Pace::Runs));
    EXPECT_EQ(step.seconds, row.step);
  }
}

}  // namespace
