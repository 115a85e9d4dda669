// The show must not touch the heap once its storage is allocated. This executable counts every
// call of the global operator new.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#include "particles/Firework.h"
#include "platform/runtime/Random.h"

namespace {

long allocations = 0;  // calls of operator new and new[] since the program started

void* countedAllocation(std::size_t size) {
  ++allocations;
  void* memory = std::malloc(size == 0 ? 1 : size);
  if (memory == nullptr) throw std::bad_alloc();
  return memory;
}

}  // namespace

void* operator new(std::size_t size) { return countedAllocation(size); }
void* operator new[](std::size_t size) { return countedAllocation(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  ++allocations;
  return std::malloc(size == 0 ? 1 : size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  ++allocations;
  return std::malloc(size == 0 ? 1 : size);
}
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete[](void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t) noexcept { std::free(memory); }

namespace {

// Answers deaths as the scene does, so second stages are part of the run.
class SecondStage : public ParticleListener<Particle> {
 public:
  void particleDied(Particle& particle, Emitter<Particle>& emitter) override {
    if (particle.isSpark && particle.hasTrail) {
      Firework& firework = static_cast<Firework&>(emitter);
      firework.twoStage = false;
      firework.explode(particle, 70, firework.power * 0.5f);
    }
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
    firework.damping = 4.0f;
    firework.power = 36.0f;
    firework.duration = 3.1f;
    firework.setMaxParticles(5000);
    firework.addListener(&listener);
  }

  const long before = allocations;
  // Four seconds between launches, so every firework goes through climb, both kinds of burst
  // (drawn at random) and idle; a launch over a live show now and then.
  for (int frame = 0; frame < 3000; ++frame) {
    if (frame % 240 == 0) fireworks[(frame / 240) % 3].spawn(0.0f, -10.0f, 0.0f);
    if (frame % 700 == 350) fireworks[0].spawn(1.0f, -8.0f, 1.0f);
    for (Firework& firework : fireworks) firework.update(16.7);
  }
  const long during = allocations - before;

  EXPECT_EQ(during, 0);
  EXPECT_GT(listener.singleStageBursts, 0);
  EXPECT_GT(listener.twoStageBursts, 0);
  EXPECT_GT(listener.empties, 0);
}
