// The beat a launch aims its burst at: the one nearest the life the rocket drew, from 0.75 to
// 1.75 s of flight, or the nearest to that span when none falls in it; none without a tempo.
#include <gtest/gtest.h>

#include <cmath>

#include "scene/BeatBursts.h"
#include "scene/BeatClock.h"

namespace {

struct Case {
  const char* what;
  float bpm;
  float barPhase;    // where the host's bar is at the launch
  double drawnLife;  // seconds
  long long beat;    // beats begun, 0 at the launch, at which the rocket bursts
  double flight;     // seconds from the launch's update to that beat, its first step included
};

constexpr double kFirstStep = 0.016;

TEST(BeatBursts, AimsAtTheBeatNearestTheDrawnLifeWithinTheSpan) {
  const Case cases[] = {
      // 120 bpm, on a beat: beats at 0.5, 1.0, 1.5 s from the clock, 0.516, 1.016, 1.516 flown.
      {"nearest the drawn life", 120.0f, 0.0f, 1.2, 2, 1.016},
      {"the later one when it is nearer", 120.0f, 0.0f, 1.4, 3, 1.516},
      // 60 bpm, half a beat in: beats at 0.5 and 1.5 s; 0.516 is outside the span.
      {"within the span, not the nearest outside it", 60.0f, 0.125f, 1.0, 2, 1.516},
      // 30 bpm, a quarter beat in: beats at 1.5 and 3.5 s: 1.516 is the one inside.
      {"a slow tempo: its one beat in the span", 30.0f, 0.0625f, 1.0, 1, 1.516},
      // 20 bpm, just past a beat: beats at 2.985 s and later; none in the span, the first is the
      // nearest to it.
      {"no beat in the span: the nearest to it", 20.0f, 0.00125f, 1.0, 1, 3.001},
      // 174 bpm: 0.3448 s a beat; the fourth beat at 1.3793 s of the clock.
      {"a fast tempo", 174.0f, 0.0f, 1.38, 4, 1.3953},
  };
  for (const Case& c : cases) {
    BeatClock clock;
    clock.follow(c.bpm, c.barPhase);
    clock.advance(kFirstStep);
    const beat_bursts::Aim aim = beat_bursts::aim(clock, c.drawnLife, kFirstStep);
    EXPECT_EQ(aim.beat, c.beat) << c.what;
    EXPECT_NEAR(aim.life, c.flight + beat_bursts::kLifeMargin, 1e-3) << c.what;
  }
}

TEST(BeatBursts, NothingIsAimedWithoutATempo) {
  BeatClock none;
  none.advance(0.016);
  EXPECT_EQ(beat_bursts::aim(none, 1.2, 0.016).beat, -1);
  BeatClock lost;
  lost.follow(120.0f, 0.0f);
  lost.advance(0.016);
  lost.follow(std::nanf(""), 0.0f);
  EXPECT_EQ(beat_bursts::aim(lost, 1.2, 0.016).beat, -1) << "a tempo that is no number";
}

}  // namespace
