// The show must not touch the heap once its storage is allocated. This executable counts every
// call of the global operator new.
#include <gtest/gtest.h>

#include "particles/Firework.h"
#include "platform/runtime/Random.h"
#include "scene/ShowTuning.h"
#include "support/CountingAllocator.h"

namespace {

// Answers deaths as the scene does, so second stages are part of the run.
class SecondStage : public ParticleListener<Particle> {
 public:
  void particleDied(Particle& particle, Emitter<Particle>& emitter) override {
    show_tuning::answerDeath(particle, emitter);
  }
  void particleSpawned(Particle&, Emitter<Particle>&) override {}
  void emitterEmpty(Emitter<Particle>&) override { ++empties; }
  void rocketBurst(Particle&, Emitter<Particle>&, bool twoStage) override {
    ++(twoStage ? twoStageBursts : singleStageBursts);
  }
  int empties = 0;
  int singleStageBursts = 0;
  int twoStageBursts = 0;
};

}  // namespace

TEST(Allocation, ShowRunsWithoutAllocatingAfterSetup) {
  runtime::randomSeed(9);
  Firework fireworks[3];
  SecondStage listener;
  for (Firework& firework : fireworks) {
    show_tuning::tune(firework);
    firework.setMaxParticles(5000);
    firework.addListener(&listener);
  }

  const uint64_t before = counting_allocator::counts().calls;
  // Four seconds between launches, so every firework goes through climb, both kinds of burst
  // (drawn at random) and idle; a launch over a live show now and then.
  for (int frame = 0; frame < 3000; ++frame) {
    if (frame % 240 == 0) fireworks[(frame / 240) % 3].spawn(0.0f, -10.0f, 0.0f);
    if (frame % 700 == 350) fireworks[0].spawn(1.0f, -8.0f, 1.0f);
    for (Firework& firework : fireworks) firework.update(16.7);
  }
  const uint64_t during = counting_allocator::counts().calls - before;

  EXPECT_EQ(during, 0u);
  EXPECT_GT(listener.singleStageBursts, 0);
  EXPECT_GT(listener.twoStageBursts, 0);
  EXPECT_GT(listener.empties, 0);
}
