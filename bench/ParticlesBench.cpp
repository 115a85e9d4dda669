// Speed of Firework::update against the floor that memory sets: a memcpy of the same live
// records.
//
// Scenarios: one firework just after a single-stage burst; fifteen fireworks that have all just
// burst (single-stage, as the scene's slots with its settings), the realistic peak; every pool
// full, the stress case. Every iteration first restores the fireworks from a snapshot taken
// just after the bursts, outside the timed region, so each timed frame does the same work on
// the same population. The copy of the live records is timed in the same iteration, from the
// same freshly restored state.
//
// Counters: live (records per frame), ns_per_particle and ns_per_frame for the update,
// copy_ns_per_particle for the memcpy, and ratio = update time / copy time.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <vector>

#include "particles/Firework.h"
#include "platform/of/ofMath.h"
#include "platform/runtime/Random.h"

namespace {

constexpr double FRAME_MS = 1000.0 / 60.0;
constexpr int SLOTS = 15;            // the scene's fireworks
constexpr int SLOT_CAPACITY = 5000;  // the scene's sparks per firework

// Answers deaths as the scene does (a dying two-stage spark bursts again).
class SceneListener : public ParticleListener<Particle> {
 public:
  void particleDied(Particle& particle, Emitter<Particle>& emitter) override {
    if (!(particle.isSpark && particle.hasTrail)) return;
    Firework& firework = static_cast<Firework&>(emitter);
    firework.twoStage = false;
    firework.explode(particle, 70, firework.power * 0.5f);
  }
  void particleSpawned(Particle&, Emitter<Particle>&) override {}
  void emitterEmpty(Emitter<Particle>&) override {}
  void rocketBurst(Particle&, Emitter<Particle>&, bool) override {}
};

// A firework whose pools can be saved and put back, and filled to the brim.
class SnapshotFirework : public Firework {
 public:
  SnapshotFirework() {
    // The scene's settings.
    spawnRadius = 8.0f;
    damping = 4.0f;
    power = 36.0f;
    randomness = 0.1f;
    duration = 3.1f;
    setMaxParticles(SLOT_CAPACITY);
  }

  void fillTrails() {
    for (int i = 0; trails.getCount() < trails.getCapacity(); ++i) {
      emitTrail(*particles.getParticle(i % particles.getCount()));
    }
  }

  void save() {
    savedParticles.assign(particles.getData(), particles.getData() + particles.getCount());
    savedTrails.assign(trails.getData(), trails.getData() + trails.getCount());
    savedExploded = exploded;
    savedTwoStage = twoStage;
  }

  void restore() {
    copyInto(particles, savedParticles);
    copyInto(trails, savedTrails);
    exploded = savedExploded;
    twoStage = savedTwoStage;
  }

  int liveRecords() const { return particles.getCount() + trails.getCount(); }

  // Copies the live records of both pools to out; answers the bytes copied.
  size_t copyLive(unsigned char* out) const {
    const size_t sparkBytes = sizeof(Particle) * particles.getCount();
    const size_t trailBytes = sizeof(Particle) * trails.getCount();
    std::memcpy(out, particles.getData(), sparkBytes);
    std::memcpy(out + sparkBytes, trails.getData(), trailBytes);
    return sparkBytes + trailBytes;
  }

 private:
  static void copyInto(ParticlePool<Particle>& pool, const std::vector<Particle>& records) {
    std::memcpy(pool.getData(), records.data(), sizeof(Particle) * records.size());
    pool.setCount(static_cast<int>(records.size()));
  }

  std::vector<Particle> savedParticles;
  std::vector<Particle> savedTrails;
  bool savedExploded = false;
  bool savedTwoStage = false;
};

// Launches like the scene's shoot(), single-stage, and runs frames until the rocket bursts.
void launchAndBurst(SnapshotFirework& firework) {
  const float z = ofRandom(-3.0f, 3.0f);
  const float y = ofRandom(-20.0f, -2.0f);
  const float x = ofRandom(-3.0f, 3.0f);
  firework.spawn(x, y, z);
  firework.twoStage = false;
  while (!firework.exploded) firework.update(FRAME_MS);
}

enum class Scenario { ONE_BURST, FIFTEEN_BURSTS, ALL_FULL };

std::vector<SnapshotFirework> build(Scenario scenario, SceneListener& listener) {
  runtime::randomSeed(2026u);
  std::vector<SnapshotFirework> fireworks(scenario == Scenario::ONE_BURST ? 1 : SLOTS);
  for (SnapshotFirework& firework : fireworks) {
    firework.addListener(&listener);
    launchAndBurst(firework);
    if (scenario == Scenario::ALL_FULL) {
      firework.explode(*firework.getParticleData(), SLOT_CAPACITY, firework.power);
      firework.fillTrails();
    }
    firework.save();
  }
  return fireworks;
}

double secondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void updateAgainstCopy(benchmark::State& state, Scenario scenario) {
  SceneListener listener;
  std::vector<SnapshotFirework> fireworks = build(scenario, listener);
  int live = 0;
  for (const SnapshotFirework& firework : fireworks) live += firework.liveRecords();
  std::vector<unsigned char> copy(sizeof(Particle) * live);

  double updateSeconds = 0.0;
  double copySeconds = 0.0;
  for (auto _ : state) {
    for (SnapshotFirework& firework : fireworks) firework.restore();
    auto start = std::chrono::steady_clock::now();
    size_t offset = 0;
    for (const SnapshotFirework& firework : fireworks) {
      offset += firework.copyLive(copy.data() + offset);
    }
    benchmark::DoNotOptimize(copy.data());
    benchmark::ClobberMemory();
    const double copied = secondsSince(start);

    for (SnapshotFirework& firework : fireworks) firework.restore();
    start = std::chrono::steady_clock::now();
    for (SnapshotFirework& firework : fireworks) firework.update(FRAME_MS);
    benchmark::ClobberMemory();
    const double updated = secondsSince(start);

    state.SetIterationTime(updated);
    updateSeconds += updated;
    copySeconds += copied;
  }

  const double frames = static_cast<double>(state.iterations());
  state.counters["live"] = live;
  state.counters["ns_per_frame"] = updateSeconds * 1e9 / frames;
  state.counters["ns_per_particle"] = updateSeconds * 1e9 / (frames * live);
  state.counters["copy_ns_per_particle"] = copySeconds * 1e9 / (frames * live);
  state.counters["ratio"] = updateSeconds / copySeconds;
}

}  // namespace

BENCHMARK_CAPTURE(updateAgainstCopy, one_burst, Scenario::ONE_BURST)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(updateAgainstCopy, fifteen_bursts_peak, Scenario::FIFTEEN_BURSTS)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(updateAgainstCopy, all_pools_full, Scenario::ALL_FULL)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
