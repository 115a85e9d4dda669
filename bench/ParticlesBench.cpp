// Speed of Firework::update on every update path the machine runs, against the floor that
// memory sets: a memcpy of the same live records, from cache and from memory.
//
// Scenarios: one firework just after a single-stage burst; fifteen fireworks that have all just
// burst (single-stage, as the scene's slots with its settings), the realistic peak; every pool
// full, the stress case; and the flat-cost sweep, from 2,000 to 225,000 live records, a third
// sparks and two thirds trail dots like the full pools, filled slot by slot. Every iteration
// first restores the fireworks from a snapshot taken just after the bursts, outside the timed
// region, so each timed frame does the same work on the same population.
//
// Each iteration times, from the same freshly restored state: the copy of the live records with
// the records in cache; the copy again after evicting the records from every cache level
// (clflush); the update with the records in cache; the update after evicting them again; and the
// same two updates writing the vertices of the live records (PointVertex.h) into arrays of their
// own, as the core-profile renderer has them write into its buffer (evicted too for the second).
//
// Counters: live (records per frame); ns_per_particle and ns_per_frame for the update from
// cache, copy_ns_per_particle for the copy from cache and ratio = update / copy; the same from
// memory: cold_ns_per_particle, cold_copy_ns_per_particle and cold_ratio; for the updates that
// write vertices, vertices_ns_per_particle and x_vertices = that update / the update without,
// from cache, and cold_vertices_ns_per_particle and cold_x_vertices from memory.
#include <benchmark/benchmark.h>
#include <emmintrin.h>

#include <chrono>
#include <cstring>
#include <string>
#include <vector>

#include "particles/Firework.h"
#include "particles/PointVertex.h"
#include "particles/UpdatePath.h"
#include "platform/of/ofMath.h"
#include "platform/runtime/Random.h"
#include "scene/ShowTuning.h"

namespace {

constexpr double FRAME_MS = 1000.0 / 60.0;
constexpr int SLOTS = 15;            // the scene's fireworks
constexpr int SLOT_CAPACITY = 5000;  // the scene's sparks per firework (App::kSparksPerSlot)
constexpr size_t CACHE_LINE = 64;    // bytes
// Timed update seconds per benchmark: enough for steady figures, while the untimed evictions
// of every iteration keep the whole run to a few minutes.
constexpr double MIN_SECONDS = 0.1;

// Answers deaths as the scene does (a dying two-stage spark bursts again).
class SceneListener : public ParticleListener<Particle> {
 public:
  void particleDied(Particle& particle, Emitter<Particle>& emitter) override {
    show_tuning::answerDeath(particle, emitter);
  }
  void particleSpawned(Particle&, Emitter<Particle>&) override {}
  void emitterEmpty(Emitter<Particle>&) override {}
  void rocketBurst(Particle&, Emitter<Particle>&, bool) override {}
};

// Drops every cache line of bytes [first, first + size) from every cache level.
void evict(const void* first, size_t size) {
  const char* bytes = static_cast<const char*>(first);
  for (size_t offset = 0; offset < size; offset += CACHE_LINE) _mm_clflush(bytes + offset);
  _mm_mfence();
}

// A firework whose pools can be saved and put back, filled to the brim, and cut.
class SnapshotFirework : public Firework {
 public:
  SnapshotFirework()
      : sparkVertices(static_cast<size_t>(SLOT_CAPACITY)),
        trailVertices(static_cast<size_t>(2 * SLOT_CAPACITY)) {
    show_tuning::tune(*this);
    setMaxParticles(SLOT_CAPACITY);
  }

  // Names the firework's vertex arrays for its next update.
  void nameVertices() {
    setVertexDestination(VertexDestination{sparkVertices.data(), trailVertices.data()});
  }

  // Drops both vertex arrays from the caches.
  void evictVertices() const {
    evict(sparkVertices.data(), sizeof(PointVertex) * sparkVertices.size());
    evict(trailVertices.data(), sizeof(PointVertex) * trailVertices.size());
  }

  void fillTrails() {
    for (int i = 0; trails.getCount() < trails.getCapacity(); ++i) {
      emitTrail(*particles.getParticle(i % particles.getCount()));
    }
  }

  // Keeps the first sparks and dots of the pools.
  void cut(int sparks, int dots) {
    particles.setCount(sparks);
    trails.setCount(dots);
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

  // Drops the live records of both pools from the caches.
  void evictLive() const {
    evict(particles.getData(), sizeof(Particle) * particles.getCount());
    evict(trails.getData(), sizeof(Particle) * trails.getCount());
  }

 private:
  static void copyInto(ParticlePool<Particle>& pool, const std::vector<Particle>& records) {
    std::memcpy(pool.getData(), records.data(), sizeof(Particle) * records.size());
    pool.setCount(static_cast<int>(records.size()));
  }

  std::vector<PointVertex> sparkVertices;  // where an update writing vertices writes them
  std::vector<PointVertex> trailVertices;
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

// Bursts and fills both pools of a firework to the brim.
void fill(SnapshotFirework& firework) {
  firework.explode(*firework.getParticleData(), SLOT_CAPACITY, firework.power);
  firework.fillTrails();
}

enum class Scenario { ONE_BURST, FIFTEEN_BURSTS, ALL_FULL, LIVE_RECORDS };

// The fireworks of a scenario, all on the given path; `live` is the sweep's record count.
std::vector<SnapshotFirework> build(Scenario scenario, int live, UpdatePath path,
                                    SceneListener& listener) {
  runtime::randomSeed(2026u);
  std::vector<SnapshotFirework> fireworks(scenario == Scenario::ONE_BURST ? 1 : SLOTS);
  int left = live;
  for (SnapshotFirework& firework : fireworks) {
    firework.setUpdatePath(path);
    firework.addListener(&listener);
    launchAndBurst(firework);
    if (scenario == Scenario::ALL_FULL) fill(firework);
    if (scenario == Scenario::LIVE_RECORDS) {
      fill(firework);
      const int records = left < 3 * SLOT_CAPACITY ? left : 3 * SLOT_CAPACITY;
      firework.cut(records / 3, records - records / 3);
      left -= records;
    }
    firework.save();
  }
  return fireworks;
}

double secondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Seconds one iteration's parts took.
struct Times {
  double copy = 0.0;
  double coldCopy = 0.0;
  double update = 0.0;
  double coldUpdate = 0.0;
  double vertices = 0.0;
  double coldVertices = 0.0;
};

void updateAgainstCopy(benchmark::State& state, Scenario scenario, int liveRecords,
                       UpdatePath path) {
  SceneListener listener;
  std::vector<SnapshotFirework> fireworks = build(scenario, liveRecords, path, listener);
  int live = 0;
  for (const SnapshotFirework& firework : fireworks) live += firework.liveRecords();
  std::vector<unsigned char> copy(sizeof(Particle) * live);

  const auto restoreAll = [&] {
    for (SnapshotFirework& firework : fireworks) firework.restore();
  };
  const auto evictAll = [&] {
    for (const SnapshotFirework& firework : fireworks) firework.evictLive();
  };
  const auto timeCopy = [&] {
    const auto start = std::chrono::steady_clock::now();
    size_t offset = 0;
    for (const SnapshotFirework& firework : fireworks) {
      offset += firework.copyLive(copy.data() + offset);
    }
    benchmark::DoNotOptimize(copy.data());
    benchmark::ClobberMemory();
    return secondsSince(start);
  };
  const auto timeUpdate = [&] {
    const auto start = std::chrono::steady_clock::now();
    for (SnapshotFirework& firework : fireworks) firework.update(FRAME_MS);
    benchmark::ClobberMemory();
    return secondsSince(start);
  };
  // Naming the arrays is two stores; it is timed with the update it serves.
  const auto timeUpdateWritingVertices = [&] {
    const auto start = std::chrono::steady_clock::now();
    for (SnapshotFirework& firework : fireworks) {
      firework.nameVertices();
      firework.update(FRAME_MS);
    }
    benchmark::ClobberMemory();
    return secondsSince(start);
  };
  const auto evictVertices = [&] {
    for (const SnapshotFirework& firework : fireworks) firework.evictVertices();
  };

  Times total;
  for (auto _ : state) {
    restoreAll();
    total.copy += timeCopy();
    evictAll();
    total.coldCopy += timeCopy();
    restoreAll();
    const double updated = timeUpdate();
    total.update += updated;
    restoreAll();
    evictAll();
    total.coldUpdate += timeUpdate();
    restoreAll();
    total.vertices += timeUpdateWritingVertices();
    restoreAll();
    evictAll();
    evictVertices();
    total.coldVertices += timeUpdateWritingVertices();
    state.SetIterationTime(updated);
  }

  const double perFrame = 1e9 / static_cast<double>(state.iterations());
  const double perParticle = perFrame / live;
  state.counters["live"] = live;
  state.counters["ns_per_frame"] = total.update * perFrame;
  state.counters["ns_per_particle"] = total.update * perParticle;
  state.counters["copy_ns_per_particle"] = total.copy * perParticle;
  state.counters["ratio"] = total.update / total.copy;
  state.counters["cold_ns_per_particle"] = total.coldUpdate * perParticle;
  state.counters["cold_copy_ns_per_particle"] = total.coldCopy * perParticle;
  state.counters["cold_ratio"] = total.coldUpdate / total.coldCopy;
  state.counters["vertices_ns_per_particle"] = total.vertices * perParticle;
  state.counters["x_vertices"] = total.vertices / total.update;
  state.counters["cold_vertices_ns_per_particle"] = total.coldVertices * perParticle;
  state.counters["cold_x_vertices"] = total.coldVertices / total.coldUpdate;
}

void registerAll() {
  struct Named {
    const char* name;
    Scenario scenario;
  };
  const Named scenarios[] = {{"one_burst", Scenario::ONE_BURST},
                             {"fifteen_bursts_peak", Scenario::FIFTEEN_BURSTS},
                             {"all_pools_full", Scenario::ALL_FULL}};
  const int sweep[] = {2000, 4000, 8000, 15000, 30000, 60000, 120000, 225000};
  for (UpdatePath path : {UpdatePath::SCALAR, UpdatePath::SSE2, UpdatePath::AVX2}) {
    if (!isUpdatePathAvailable(path)) continue;
    const std::string suffix = std::string("/") + updatePathName(path);
    for (const Named& named : scenarios) {
      benchmark::RegisterBenchmark((std::string(named.name) + suffix).c_str(), updateAgainstCopy,
                                   named.scenario, 0, path)
          ->UseManualTime()
          ->Unit(benchmark::kMicrosecond)
          ->MinTime(MIN_SECONDS);
    }
    for (int live : sweep) {
      benchmark::RegisterBenchmark(("flat_cost/" + std::to_string(live) + suffix).c_str(),
                                   updateAgainstCopy, Scenario::LIVE_RECORDS, live, path)
          ->UseManualTime()
          ->Unit(benchmark::kMicrosecond)
          ->MinTime(MIN_SECONDS);
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  // One column per counter unless asked otherwise; later flags override this one.
  std::vector<char*> args(argv, argv + argc);
  char tabular[] = "--benchmark_counters_tabular=true";
  args.insert(args.begin() + 1, tabular);
  int count = static_cast<int>(args.size());
  benchmark::Initialize(&count, args.data());
  if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;
  registerAll();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
