// The emitter's subscription and event delivery, through its one concrete emitter.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RecordingListener.h"
#include "particles/Firework.h"
#include "platform/runtime/Random.h"
#include "scene/ShowTuning.h"

namespace {

// Milliseconds, the unit update takes. Ages and lives are in seconds, so one frame adds 0.016 to
// an age.
constexpr double FRAME_MS = 16.0;

// Drives a launched firework until it is empty again; answers the updates it took.
int runToEmpty(Firework& firework, const RecordingListener& listener) {
  // Idle updates report empty too, so the end shows as a rise over the count at entry. The
  // listener must already be subscribed to this firework, or the loop runs to its cap of 5000
  // frames, 80 seconds of show.
  const int before = listener.empties;
  int frames = 0;
  while (listener.empties == before && frames < 5000) {
    firework.update(FRAME_MS);
    ++frames;
  }
  return frames;
}

}  // namespace

TEST(Emitter, SubscribingTwiceDeliversEachEventOnce) {
  Firework firework;
  firework.setMaxParticles(100);
  RecordingListener listener;
  firework.addListener(&listener);
  firework.addListener(&listener);
  firework.update(FRAME_MS);
  EXPECT_EQ(listener.empties, 1);
}

TEST(Emitter, ListenersHearEveryEventInSubscriptionOrder) {
  runtime::randomSeed(3);
  // Both listeners write to one log, so it shows the order across them, not just within each.
  std::vector<std::string> log;
  RecordingListener first("first", &log), second("second", &log);
  Firework firework;
  firework.setMaxParticles(100);
  firework.addListener(&first);
  firework.addListener(&second);
  // A repeated subscription must neither add an entry nor move first behind second.
  firework.addListener(&first);

  firework.update(FRAME_MS);
  firework.spawn(0, 0, 0);
  // spawn draws the kind at random, so it is overridden after the launch.
  firework.twoStage = false;
  firework.update(2000.0);  // beyond the rocket's life: it bursts

  const std::vector<std::string> expected = {"first empty", "second empty", "first burst 1",
                                             "second burst 1"};
  EXPECT_EQ(log, expected);

  log.clear();
  firework.update(FRAME_MS);  // the rocket outlived half its life: it dies first
  // ASSERT, because the two reads below need both entries to exist.
  ASSERT_GE(log.size(), 2u);
  EXPECT_EQ(log[0], "first died");
  EXPECT_EQ(log[1], "second died");
}

TEST(Emitter, ListenerSubscribedDuringANotificationHearsIt) {
  Firework firework;
  firework.setMaxParticles(10);
  RecordingListener late;
  RecordingListener early;
  // late joins while the emitter is still notifying, so delivery must cope with a listener list
  // that grows during the pass.
  early.onEmpty = [&](Emitter<Particle>& emitter) { emitter.addListener(&late); };
  firework.addListener(&early);
  firework.update(FRAME_MS);
  EXPECT_EQ(late.empties, 1);
}

TEST(Emitter, IdleEmitterReportsEmptyOnEveryUpdate) {
  Firework firework;
  firework.setMaxParticles(10);
  RecordingListener listener;
  firework.addListener(&listener);
  for (int i = 1; i <= 5; ++i) {
    firework.update(FRAME_MS);
    EXPECT_EQ(listener.empties, i);
  }
  EXPECT_EQ(listener.deaths + listener.bursts + listener.spawned, 0);
  EXPECT_EQ(firework.getParticleCount(), 0);
  EXPECT_EQ(firework.getTrailCount(), 0);
}

TEST(Emitter, SetMaxParticlesDiscardsLiveParticles) {
  runtime::randomSeed(11);
  Firework firework;
  firework.setMaxParticles(100);
  firework.spawn(0, 0, 0);
  // One frame makes the rocket leave a dot, so both stores hold something to discard.
  firework.update(FRAME_MS);
  ASSERT_EQ(firework.getParticleCount(), 1);
  ASSERT_EQ(firework.getTrailCount(), 1);
  firework.setMaxParticles(100);
  EXPECT_EQ(firework.getParticleCount(), 0);
  EXPECT_EQ(firework.getTrailCount(), 0);
}

TEST(Emitter, NeverReportsASpawnedParticle) {
  // Whole shows of both kinds, second stages included.
  for (bool twoStage : {false, true}) {
    runtime::randomSeed(twoStage ? 5 : 6);
    Firework firework;
    firework.setMaxParticles(5000);
    RecordingListener listener;
    listener.onDied = [](Particle& p, Emitter<Particle>& e) { show_tuning::answerDeath(p, e); };
    firework.addListener(&listener);
    firework.spawn(0, -10, 0);
    firework.twoStage = twoStage;
    EXPECT_LT(runToEmpty(firework, listener), 5000);
    EXPECT_EQ(listener.spawned, 0);
    const int secondStages = Firework::kTwoStageSparks * Firework::kSecondStageSparks;
    // The 1 is the rocket's own death. In a two-stage show every first-stage spark adds its second
    // stage as it dies. The room for 5000 matters: a burst cut short would lower the sum.
    EXPECT_EQ(listener.deaths, twoStage ? 1 + Firework::kTwoStageSparks + secondStages
                                        : 1 + Firework::kSingleStageSparks);
  }
}
