// A seeded show must give the same bits on every target we build (Linux x86-64, Windows 32
// and 64-bit) and on every update path the machine runs: the checksum below is the same
// constant for all of them.
#include <gtest/gtest.h>

#include <cstdint>

#include "ShowSecondStage.h"
#include "UpdatePaths.h"
#include "particles/Firework.h"
#include "particles/PoolChecksum.h"
#include "platform/runtime/Random.h"

namespace {

// Answers deaths as the scene does: a dying two-stage spark bursts again into a second stage of
// ordinary sparks at half the power. Counts the events it hears.
class SecondStage : public ParticleListener<Particle> {
 public:
  void particleDied(Particle& particle, Emitter<Particle>& emitter) override {
    ++deaths;
    burstSecondStageAsTheShow(particle, emitter);
  }
  void particleSpawned(Particle&, Emitter<Particle>&) override { ++spawned; }
  void emitterEmpty(Emitter<Particle>&) override { ++empties; }
  void rocketBurst(Particle&, Emitter<Particle>&, bool twoStage) override {
    ++(twoStage ? twoStageBursts : singleStageBursts);
  }

  int deaths = 0;
  int spawned = 0;
  int empties = 0;
  int singleStageBursts = 0;
  int twoStageBursts = 0;
};

uint64_t addFirework(uint64_t hash, Firework& firework) {
  hash = checksum::addPool(hash, firework.getParticleData(), firework.getParticleCount());
  hash = checksum::addPool(hash, firework.getTrailData(), firework.getTrailCount());
  return checksum::addWord(hash, (firework.exploded ? 1u : 0u) | (firework.twoStage ? 2u : 0u));
}

// Frame times in milliseconds, used in turn: steady frames and the odd long one.
constexpr double FRAMES_MS[] = {16.0, 17.0, 16.5, 33.0, 16.25};
constexpr int FRAME_COUNT = sizeof(FRAMES_MS) / sizeof(FRAMES_MS[0]);

// Updates until the firework reports itself empty (or a frame limit), folding the whole state
// after every frame into hash. Answers the frames run.
int runUntilEmpty(Firework& firework, SecondStage& listener, uint64_t& hash, int& frame) {
  const int emptiesBefore = listener.empties;
  int frames = 0;
  while (listener.empties == emptiesBefore && frames < 2000) {
    firework.update(FRAMES_MS[frame++ % FRAME_COUNT]);
    hash = addFirework(hash, firework);
    ++frames;
  }
  return frames;
}

}  // namespace

class Reproducibility : public testing::TestWithParam<UpdatePath> {};

TEST_P(Reproducibility, SeededShowGivesTheSameChecksumOnEveryTarget) {
  runtime::randomSeed(20261218u);
  Firework firework;
  ASSERT_TRUE(firework.setUpdatePath(GetParam()));
  // The scene's settings.
  firework.spawnRadius = 8.0f;
  firework.damping = 4.0f;
  firework.power = 36.0f;
  firework.randomness = 0.1f;
  firework.duration = 3.1f;
  firework.setMaxParticles(5000);
  SecondStage listener;
  firework.addListener(&listener);

  uint64_t hash = checksum::FNV_OFFSET;
  int frame = 0;

  // A single-stage show from launch to the last trail dot, blinking.
  firework.spawn(0.5f, -12.0f, -1.0f);
  firework.twoStage = false;
  EXPECT_LT(runUntilEmpty(firework, listener, hash, frame), 2000);
  EXPECT_EQ(listener.singleStageBursts, 1);
  EXPECT_EQ(listener.deaths, 1 + Firework::kSingleStageSparks);

  // A two-stage show with its ten second stages, without blinking.
  firework.blink = false;
  firework.spawn(-2.0f, -8.0f, 1.5f);
  firework.twoStage = true;
  EXPECT_LT(runUntilEmpty(firework, listener, hash, frame), 2000);
  EXPECT_EQ(listener.twoStageBursts, 1);
  EXPECT_EQ(listener.deaths, 1 + Firework::kSingleStageSparks + 1 + Firework::kTwoStageSparks +
                                 Firework::kTwoStageSparks * Firework::kSecondStageSparks);

  // A launch over a live burst: the sparks vanish, the trail dots stay.
  firework.blink = true;
  firework.spawn(1.0f, -5.0f, 2.5f);
  firework.twoStage = true;
  for (int i = 0; i < 120; ++i) {
    firework.update(FRAMES_MS[frame++ % FRAME_COUNT]);
    hash = addFirework(hash, firework);
  }
  firework.spawn(-1.0f, -15.0f, 0.0f);
  for (int i = 0; i < 40; ++i) {
    firework.update(FRAMES_MS[frame++ % FRAME_COUNT]);
    hash = addFirework(hash, firework);
  }

  EXPECT_EQ(listener.spawned, 0);
  // Every target must give this same value; a change means the physics, the colours or the
  // order of random draws changed.
  EXPECT_EQ(hash, 0x55009C450765AB33ull) << std::hex << hash;
}

INSTANTIATE_TEST_SUITE_P(EveryPath, Reproducibility, testing::ValuesIn(availableUpdatePaths()),
                         updatePathTestName);
