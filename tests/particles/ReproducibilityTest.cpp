// A seeded show must give the same bits on every target we build (Linux x86-64, Windows 32
// and 64-bit) and on every update path the machine runs, with or without vertex arrays named
// for its updates: the checksum below is the same constant for all of them.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <tuple>

#include "UpdatePaths.h"
#include "WrittenVertices.h"
#include "particles/Firework.h"
#include "particles/PoolChecksum.h"
#include "platform/runtime/Random.h"
#include "scene/ShowTuning.h"

namespace {

// Answers deaths as the scene does: a dying two-stage spark bursts again into a second stage of
// ordinary sparks at half the power. Counts the events it hears.
class SecondStage : public ParticleListener<Particle> {
 public:
  void particleDied(Particle& particle, Emitter<Particle>& emitter) override {
    ++deaths;
    show_tuning::answerDeath(particle, emitter);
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

// The show's frames, folded into one hash; with vertex arrays, each frame's written vertices
// are checked against the records.
class SeededRun {
 public:
  SeededRun(Firework& firework, bool writeVertices)
      : firework_(firework), vertices_(firework), writeVertices_(writeVertices) {}

  // One update of the next frame time, then the whole state into the hash.
  void frame() {
    if (writeVertices_) vertices_.nameFor(firework_);
    firework_.update(FRAMES_MS[frame_ % FRAME_COUNT]);
    if (writeVertices_ && vertexProblem.empty()) {
      const std::string problem = vertices_.problem(firework_);
      if (!problem.empty()) vertexProblem = "frame " + std::to_string(frame_) + ": " + problem;
    }
    ++frame_;
    hash = addFirework(hash, firework_);
  }

  // Updates until the firework reports itself empty (or a frame limit). Answers the frames run.
  int untilEmpty(const SecondStage& listener) {
    const int emptiesBefore = listener.empties;
    int frames = 0;
    while (listener.empties == emptiesBefore && frames < 2000) {
      frame();
      ++frames;
    }
    return frames;
  }

  uint64_t hash = checksum::FNV_OFFSET;
  std::string vertexProblem;  // the first frame whose vertices were wrong, and how

 private:
  Firework& firework_;
  WrittenVertices vertices_;
  bool writeVertices_;
  int frame_ = 0;
};

}  // namespace

// The path, and whether the updates write vertices.
class Reproducibility : public testing::TestWithParam<std::tuple<UpdatePath, bool>> {};

TEST_P(Reproducibility, SeededShowGivesTheSameChecksumOnEveryTarget) {
  runtime::randomSeed(20261218u);
  Firework firework;
  ASSERT_TRUE(firework.setUpdatePath(std::get<0>(GetParam())));
  show_tuning::tune(firework);
  firework.setMaxParticles(5000);
  SecondStage listener;
  firework.addListener(&listener);
  SeededRun run(firework, std::get<1>(GetParam()));

  // A single-stage show from launch to the last trail dot, blinking.
  firework.spawn(0.5f, -12.0f, -1.0f);
  firework.twoStage = false;
  EXPECT_LT(run.untilEmpty(listener), 2000);
  EXPECT_EQ(listener.singleStageBursts, 1);
  EXPECT_EQ(listener.deaths, 1 + Firework::kSingleStageSparks);

  // A two-stage show with its ten second stages, without blinking.
  firework.blink = false;
  firework.spawn(-2.0f, -8.0f, 1.5f);
  firework.twoStage = true;
  EXPECT_LT(run.untilEmpty(listener), 2000);
  EXPECT_EQ(listener.twoStageBursts, 1);
  EXPECT_EQ(listener.deaths, 1 + Firework::kSingleStageSparks + 1 + Firework::kTwoStageSparks +
                                 Firework::kTwoStageSparks * Firework::kSecondStageSparks);

  // A launch over a live burst: the sparks vanish, the trail dots stay.
  firework.blink = true;
  firework.spawn(1.0f, -5.0f, 2.5f);
  firework.twoStage = true;
  for (int i = 0; i < 120; ++i) {
    run.frame();
  }
  firework.spawn(-1.0f, -15.0f, 0.0f);
  for (int i = 0; i < 40; ++i) {
    run.frame();
  }

  EXPECT_EQ(listener.spawned, 0);
  // Every target must give this same value; a change means the physics, the colours or the
  // order of random draws changed.
  EXPECT_EQ(run.hash, 0x55009C450765AB33ull) << std::hex << run.hash;
  EXPECT_EQ(run.vertexProblem, "");
}

INSTANTIATE_TEST_SUITE_P(EveryPath, Reproducibility,
                         testing::Combine(testing::ValuesIn(availableUpdatePaths()),
                                          testing::Bool()),
                         [](const testing::TestParamInfo<std::tuple<UpdatePath, bool>>& info) {
                           return std::string(updatePathName(std::get<0>(info.param))) +
                                  (std::get<1>(info.param) ? "_writing_vertices" : "");
                         });
