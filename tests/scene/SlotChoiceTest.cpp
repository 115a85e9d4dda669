// Where a launch goes: the slot in turn when its firework has ended, the next ended one, the one
// with the fewest live points under a twentieth of the frame's, or none; never a climbing rocket.
#include <gtest/gtest.h>

#include <string>

#include "particles/Firework.h"
#include "platform/runtime/Random.h"
#include "scene/ShowTuning.h"
#include "scene/SlotChoice.h"

namespace {

constexpr int kSlots = 6;

// What a slot shows.
enum class Shows {
  NOTHING,      // ended: no particles
  CLIMBING,     // a rocket in the air
  BURST,        // a single-stage burst, 2001 points
  FEW,          // a burst down to 60 points
  FEWER,        // a burst down to 30 points
  FIRST_STAGE,  // a two-stage burst before its second stages: 11 points, 700 to come
};

void show(Firework& firework, Shows what) {
  show_tuning::tune(firework);
  firework.setMaxParticles(5000);
  if (what == Shows::NOTHING) return;
  firework.spawn(0.0f, -10.0f, 0.0f);
  if (what == Shows::CLIMBING) return;
  firework.twoStage = what == Shows::FIRST_STAGE;
  firework.getParticleData()[0].life = 0.0;
  firework.update(16.0);  // the burst
  const int keep = what == Shows::FEW ? 60 : what == Shows::FEWER ? 30 : -1;
  while (keep > 0 && firework.getParticleCount() > keep) {
    // Sparks that die in the next update: records end where the count says.
    firework.getParticleData()[firework.getParticleCount() - 1].age = 1e9;
    firework.update(0.0);
  }
}

struct Case {
  const char* what;
  Shows slots[kSlots];
  int turn;
  int pointsDrawn;
  int chosen;
};

TEST(SlotChoice, TakesAnEndedSlotInTurnThenTheLeastLitOrNone) {
  using S = Shows;
  const Case cases[] = {
      {"the slot in turn has ended",
       {S::BURST, S::NOTHING, S::BURST, S::NOTHING, S::BURST, S::BURST},
       1,
       10000,
       1},
      {"the next ended slot in turn, round the end",
       {S::NOTHING, S::BURST, S::BURST, S::NOTHING, S::BURST, S::BURST},
       4,
       10000,
       0},
      {"every slot lit: the one with the fewest points under a twentieth",
       {S::BURST, S::FEW, S::BURST, S::FEWER, S::BURST, S::BURST},
       0,
       10000,
       3},
      {"a twentieth is a bound: 30 of 600 is not under it",
       {S::BURST, S::BURST, S::BURST, S::FEWER, S::BURST, S::BURST},
       0,
       600,
       -1},
      {"31 of 601 is", {S::BURST, S::BURST, S::BURST, S::FEWER, S::BURST, S::BURST}, 0, 620, 3},
      {"a climbing rocket is never taken",
       {S::CLIMBING, S::BURST, S::CLIMBING, S::BURST, S::BURST, S::BURST},
       0,
       10000,
       -1},
      {"a first stage counts the second stages it will make",
       {S::FIRST_STAGE, S::BURST, S::BURST, S::BURST, S::BURST, S::FEW},
       0,
       10000,
       5},
      {"and is taken when even those are under a twentieth",
       {S::FIRST_STAGE, S::BURST, S::BURST, S::BURST, S::BURST, S::BURST},
       0,
       20000,
       0},
      {"nothing drawn: only an ended slot",
       {S::FEWER, S::FEWER, S::FEWER, S::FEWER, S::FEWER, S::FEWER},
       2,
       0,
       -1},
  };
  for (const Case& c : cases) {
    runtime::randomSeed(11);
    Firework slots[kSlots];
    for (int i = 0; i < kSlots; ++i) show(slots[i], c.slots[i]);
    EXPECT_EQ(slot_choice::choose(slots, kSlots, c.turn, c.pointsDrawn), c.chosen) << c.what;
  }
}

TEST(SlotChoice, LivePointsCountTheComingSecondStagesUpToEnough) {
  runtime::randomSeed(12);
  Firework firstStage, single;
  show(firstStage, Shows::FIRST_STAGE);
  show(single, Shows::BURST);
  EXPECT_EQ(slot_choice::livePoints(firstStage, 1000000),
            1 + Firework::kTwoStageSparks * (1 + Firework::kSecondStageSparks));
  EXPECT_EQ(slot_choice::livePoints(single, 1000000), 1 + Firework::kSingleStageSparks);
  EXPECT_GE(slot_choice::livePoints(firstStage, 100), 100);
}

}  // namespace
