// Every block path gives what the scalar reference gives, byte for byte: populations cut at every
// block boundary, deaths at every lane, second stages appended by the listener, hues that change
// within a block, records with values no show makes. Each case runs on two fireworks with the
// same storage bytes, one on the scalar path and one on the path under test, and compares both
// pools over their whole capacity, the generator's state and every call the listener heard.
// Each case runs again with vertex arrays named for every update, on the path under test and on
// the scalar one: the records stay the same bytes, and after every update the arrays hold the
// renderer's packing of every live record and nothing past them.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "UpdatePaths.h"
#include "WrittenVertices.h"
#include "particles/BlockKernels.h"
#include "particles/Firework.h"
#include "particles/FullValueHue.h"
#include "particles/UpdatePath.h"
#include "platform/runtime/Random.h"
#include "scene/ShowTuning.h"

namespace {

constexpr int CAPACITY = 400;                 // sparks; trail dots get twice as many
constexpr float HUE = 45.0f;                  // the hue of every record a case does not name
constexpr unsigned char STORAGE_BYTE = 0xA5;  // every byte of both pools before a case fills them

// A firework in its burst phase whose pools a case fills directly.
class PoolFirework : public Firework {
 public:
  PoolFirework() {
    setMaxParticles(CAPACITY);
    std::memset(particles.getData(), STORAGE_BYTE, sizeof(Particle) * particles.getCapacity());
    std::memset(trails.getData(), STORAGE_BYTE, sizeof(Particle) * trails.getCapacity());
    exploded = true;
  }
  ParticlePool<Particle>& sparks() { return particles; }
  ParticlePool<Particle>& dots() { return trails; }
};

// What one listener call saw.
struct Event {
  std::string kind;  // "died", "empty" or "burst"
  int slot;          // the record's index in the spark pool; -1 for "empty"
  int count;         // live sparks at the call
  Particle record;   // the record's bytes at the call
};

bool sameEvents(const std::vector<Event>& a, const std::vector<Event>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (a[i].kind != b[i].kind || a[i].slot != b[i].slot || a[i].count != b[i].count) return false;
    if (std::memcmp(&a[i].record, &b[i].record, sizeof(Particle)) != 0) return false;
  }
  return true;
}

// Writes down every call and answers the death of a trailing spark as the scene does, with a
// second stage that joins the running loop.
class LoggingListener : public ParticleListener<Particle> {
 public:
  void particleDied(Particle& particle, Emitter<Particle>& emitter) override {
    log(emitter, "died", &particle);
    show_tuning::answerDeath(particle, emitter);
  }
  void particleSpawned(Particle& particle, Emitter<Particle>& emitter) override {
    log(emitter, "spawned", &particle);
  }
  void emitterEmpty(Emitter<Particle>& emitter) override { log(emitter, "empty", nullptr); }
  void rocketBurst(Particle& particle, Emitter<Particle>& emitter, bool) override {
    log(emitter, "burst", &particle);
  }

  std::vector<Event> events;

 private:
  void log(Emitter<Particle>& emitter, const char* kind, const Particle* particle) {
    Event event{kind, -1, emitter.getParticleCount(), {}};
    std::memset(&event.record, 0, sizeof(Particle));
    if (particle != nullptr) {
      event.slot = static_cast<int>(particle - emitter.getParticleData());
      std::memcpy(&event.record, particle, sizeof(Particle));
    }
    events.push_back(event);
  }
};

// A population and the frames it runs.
struct Case {
  std::string name;
  int sparks;                    // live records of the spark pool
  int dots;                      // live records of the trail pool
  std::vector<int> dying;        // sparks that reach their limit in the first frame
  std::vector<int> dyingDots;    // dots that reach their life in the first frame
  std::vector<int> trailing;     // sparks of a two-stage burst (hasTrail); their death bursts again
  std::vector<int> otherHue;     // records of both pools with a hue of their own
  float otherHueValue = 200.5f;  // that hue
  double frameMs = 16.7;         // each frame's time
  int frames = 1;                // updates run
  bool blink = true;             // the firework's blink switch
  bool oddValues = false;        // fields no show makes: infinities, NaN, zero lives, ...
};

// A case of live sparks and dots, nothing else set.
Case population(const std::string& name, int sparks, int dots) {
  Case c;
  c.name = name;
  c.sparks = sparks;
  c.dots = dots;
  return c;
}

bool contains(const std::vector<int>& list, int value) {
  for (int v : list) {
    if (v == value) return true;
  }
  return false;
}

// A record of plausible values drawn from rng (never the engine's generator), its gap bytes
// set, dying in the coming step of dt when `dies`.
Particle makeRecord(std::mt19937& rng, bool trails, bool dies, float hue, double dt, bool isDot) {
  std::uniform_real_distribution<float> coordinate(-50.0f, 50.0f);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  Particle p;
  std::memset(&p, 0x5C, sizeof p);
  p.position = Vector3f(coordinate(rng), coordinate(rng), coordinate(rng));
  p.velocity = Vector3f(coordinate(rng) * 0.3f, coordinate(rng) * 0.3f, coordinate(rng) * 0.3f);
  p.acceleration = Vector3f(coordinate(rng), coordinate(rng), coordinate(rng));
  p.previousPosition = Vector3f(coordinate(rng), coordinate(rng), coordinate(rng));
  p.color = static_cast<uint32_t>(rng());
  p.life = isDot ? 0.2 : 0.5 + 5.5 * unit(rng);
  const double limit = trails ? p.life * 0.5 : p.life;
  // Alive: at most 0.8 of the limit; dying: just short of the limit, so the step crosses it.
  p.age = dies ? limit - 0.5 * dt * unit(rng) : 0.8 * limit * unit(rng);
  p.hue = hue;
  p.isSpark = !isDot;
  p.hasTrail = trails;
  return p;
}

// Fields that no show makes, the same for every record of a block, so that the blocks still
// take them: each record gets the oddity of its index.
void makeOdd(Particle& p, int index) {
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  switch (index / 8 % 6) {
    case 0:
      p.position.x = nan;
      p.velocity.y = inf;
      break;
    case 1:
      p.acceleration.z = 1e-42f;  // subnormal
      p.velocity.x = -0.0f;
      break;
    case 2:
      p.life = 0.0;  // age / life is infinite or NaN
      break;
    case 3:
      p.age = -1.0;
      break;
    case 4:
      p.life = std::nan("");  // never dies: NaN compares false
      break;
    default:
      p.acceleration.y = 3e38f;  // overflows in the step
      break;
  }
}

void fill(PoolFirework& firework, const Case& c) {
  std::mt19937 rng(1234);
  const double dt = c.frameMs * 0.001;
  for (int i = 0; i < c.sparks; ++i) {
    const float hue = contains(c.otherHue, i) ? c.otherHueValue : HUE;
    Particle p = makeRecord(rng, contains(c.trailing, i), contains(c.dying, i), hue, dt, false);
    if (c.oddValues) makeOdd(p, i);
    std::memcpy(firework.sparks().getParticle(i), &p, sizeof p);
  }
  firework.sparks().setCount(c.sparks);
  for (int j = 0; j < c.dots; ++j) {
    const float hue = contains(c.otherHue, j) ? c.otherHueValue : HUE;
    Particle q = makeRecord(rng, false, contains(c.dyingDots, j), hue, dt, true);
    if (c.oddValues) makeOdd(q, j);
    std::memcpy(firework.dots().getParticle(j), &q, sizeof q);
  }
  firework.dots().setCount(c.dots);
}

// Everything a run leaves behind.
struct Outcome {
  std::vector<unsigned char> sparkStorage;  // the whole spark pool, live and spare slots
  std::vector<unsigned char> dotStorage;    // the whole trail pool
  int sparks;
  int dots;
  uint32_t randomState;
  std::vector<Event> events;
  std::string vertexProblem;  // the first frame whose vertices were wrong, and how
};

// Whether the updates of a run are given vertex arrays.
enum class Vertices { NONE, WRITTEN };

Outcome run(UpdatePath path, const Case& c, Vertices vertices = Vertices::NONE) {
  PoolFirework firework;
  EXPECT_TRUE(firework.setUpdatePath(path));
  firework.blink = c.blink;
  fill(firework, c);
  LoggingListener listener;
  firework.addListener(&listener);
  runtime::randomSeed(777u);
  WrittenVertices written(firework);
  Outcome outcome;
  for (int frame = 0; frame < c.frames; ++frame) {
    if (vertices == Vertices::WRITTEN) written.nameFor(firework);
    firework.update(c.frameMs);
    if (vertices == Vertices::WRITTEN && outcome.vertexProblem.empty()) {
      const std::string problem = written.problem(firework);
      if (!problem.empty())
        outcome.vertexProblem = "frame " + std::to_string(frame) + ": " + problem;
    }
  }

  const auto bytes = [](ParticlePool<Particle>& pool) {
    const unsigned char* first = reinterpret_cast<const unsigned char*>(pool.getData());
    return std::vector<unsigned char>(first, first + sizeof(Particle) * pool.getCapacity());
  };
  outcome.sparkStorage = bytes(firework.sparks());
  outcome.dotStorage = bytes(firework.dots());
  outcome.sparks = firework.getParticleCount();
  outcome.dots = firework.getTrailCount();
  outcome.randomState = runtime::currentRandomGenerator().state;
  outcome.events = listener.events;
  return outcome;
}

// The first record whose bytes differ, for the failure message; -1 when none does.
int firstDifferentRecord(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b) {
  for (size_t i = 0; i < a.size(); ++i) {
    if (a[i] != b[i]) return static_cast<int>(i / sizeof(Particle));
  }
  return -1;
}

void expectSame(const Outcome& outcome, const Outcome& reference) {
  EXPECT_EQ(outcome.sparks, reference.sparks);
  EXPECT_EQ(outcome.dots, reference.dots);
  EXPECT_EQ(firstDifferentRecord(outcome.sparkStorage, reference.sparkStorage), -1)
      << "first spark slot that differs";
  EXPECT_EQ(firstDifferentRecord(outcome.dotStorage, reference.dotStorage), -1)
      << "first dot slot that differs";
  EXPECT_EQ(outcome.randomState, reference.randomState);
  EXPECT_TRUE(sameEvents(outcome.events, reference.events))
      << outcome.events.size() << " calls against " << reference.events.size();
  EXPECT_EQ(outcome.vertexProblem, "");
}

void expectSameAsScalar(UpdatePath path, const Case& c) {
  SCOPED_TRACE(c.name);
  const Outcome reference = run(UpdatePath::SCALAR, c);
  {
    SCOPED_TRACE(updatePathName(path));
    expectSame(run(path, c), reference);
  }
  for (UpdatePath writing : {path, UpdatePath::SCALAR}) {
    SCOPED_TRACE(std::string(updatePathName(writing)) + ", writing vertices");
    expectSame(run(writing, c, Vertices::WRITTEN), reference);
  }
}

// Sizes that cut a population at every block boundary of every width, and one beyond.
constexpr int BLOCKS = 3 * 8 + 1;

class BlockPath : public testing::TestWithParam<UpdatePath> {};

}  // namespace

TEST_P(BlockPath, PopulationCutAtEveryBlockBoundary) {
  for (int n = 0; n <= BLOCKS; ++n) {
    for (bool blink : {true, false}) {
      const std::string size = std::to_string(n) + (blink ? ", blinking" : "");
      Case c = population("sparks and dots " + size, n, n);
      c.blink = blink;
      expectSameAsScalar(GetParam(), c);
      Case trailing = population("trailing sparks " + size, n, 0);
      for (int i = 0; i < n; i += 3) trailing.trailing.push_back(i);
      trailing.blink = blink;
      expectSameAsScalar(GetParam(), trailing);
    }
  }
}

TEST_P(BlockPath, DeathAtEveryLane) {
  const int n = BLOCKS - 1;
  for (int lane = 0; lane < n; ++lane) {
    const std::string at = " at " + std::to_string(lane);
    Case one = population("one dies" + at, n, n);
    one.dying = one.dyingDots = {lane};
    expectSameAsScalar(GetParam(), one);
    // The last record moves into the hole and is stepped next; here it dies too.
    Case withLast = population("it and the last die" + at, n, n);
    withLast.dying = withLast.dyingDots = {lane, n - 1};
    expectSameAsScalar(GetParam(), withLast);
    Case neighbours = population("two neighbours die" + at, n, n);
    neighbours.dying = neighbours.dyingDots = {lane, lane + 1};
    expectSameAsScalar(GetParam(), neighbours);
    // A trailing spark's death appends a second stage that the same loop steps.
    Case secondStage = population("second stage" + at, n, 0);
    secondStage.dying = {lane};
    secondStage.trailing = {lane, (lane + 5) % n};
    expectSameAsScalar(GetParam(), secondStage);
  }
  std::vector<int> everyOne;
  for (int i = 0; i < n; ++i) everyOne.push_back(i);
  Case all = population("every record dies", n, n);
  all.dying = all.dyingDots = everyOne;
  expectSameAsScalar(GetParam(), all);
  Case everyTrailing = population("every trailing spark bursts again", n, 0);
  everyTrailing.dying = everyTrailing.trailing = everyOne;
  expectSameAsScalar(GetParam(), everyTrailing);
}

TEST_P(BlockPath, HueThatChangesWithinABlock) {
  const int n = BLOCKS - 1;
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  for (int lane = 0; lane < n; ++lane) {
    for (float hue : {200.5f, nan, inf, -0.0f, 360.0f, -10.0f, 1e30f}) {
      Case c = population("hue " + std::to_string(hue) + " at " + std::to_string(lane), n, n);
      c.otherHue = {lane};
      c.otherHueValue = hue;
      expectSameAsScalar(GetParam(), c);
    }
  }
  // A whole pool of hues without words of their own, or of another sector.
  for (float hue : {nan, -inf, 0.0f, 59.999f, 60.0f, 300.5f}) {
    Case c = population("every record of hue " + std::to_string(hue), n, n);
    for (int i = 0; i < n; ++i) c.otherHue.push_back(i);
    c.otherHueValue = hue;
    expectSameAsScalar(GetParam(), c);
  }
}

TEST_P(BlockPath, ValuesNoShowMakes) {
  for (double frameMs : {16.7, 0.0, 300.0, -16.0, 1e6}) {
    Case c = population("odd fields, frames of " + std::to_string(frameMs) + " ms", 48, 48);
    c.oddValues = true;
    c.frameMs = frameMs;
    expectSameAsScalar(GetParam(), c);
  }
}

TEST_P(BlockPath, ManyFramesUntilEverythingDies) {
  // Ten seconds of frames: sparks die at the ends of their lives, dots at 0.2 s, trailing
  // sparks burst into second stages whose sparks die in turn, in blocks and out of them.
  Case c = population("many frames", 5 * 8 + 3, 2 * 8 + 5);
  for (int i = 1; i < c.sparks; i += 7) c.trailing.push_back(i);
  c.frames = 600;
  expectSameAsScalar(GetParam(), c);
  c.name = "many long frames without blink";
  c.blink = false;
  c.frameMs = 33.3;
  c.frames = 300;
  expectSameAsScalar(GetParam(), c);
}

TEST_P(BlockPath, KernelsStopAtTheFirstBlockThatCannotGoTheFastWay) {
  const BlockKernels* kernels = blockKernelsOf(GetParam());
  ASSERT_NE(kernels, nullptr);
  const int width = kernels->width;
  const int n = 4 * width + 1;
  const double dt = 0.0167;
  FullValueHue colors;
  colors.set(HUE);
  const BlockStep step = {dt, static_cast<float>(dt), 0.9f, gravity, HUE, colors.words()};
  // Past half their lives: only the trailing records among them die at that age.
  const auto records = [&](int trailingAt, int hueAt) {
    std::mt19937 rng(99);
    std::vector<Particle> block;
    for (int i = 0; i < n; ++i) {
      Particle p = makeRecord(rng, i == trailingAt, false, i == hueAt ? 100.0f : HUE, dt, false);
      p.age = 0.6 * p.life;
      p.isSpark = i % 2 == 0;
      block.push_back(p);
    }
    return block;
  };
  std::vector<Particle> alive = records(-1, -1);
  for (int count = 0; count <= n; ++count) {
    const uint32_t before = 5u;
    uint32_t state = before;
    std::vector<Particle> copy = alive;
    const int end = kernels->stepSparks(copy.data(), 0, count, step, &state, nullptr).end;
    EXPECT_EQ(end, count / width * width) << count << " records live";
    runtime::RandomGenerator drawn;
    drawn.seed(before);
    for (int i = 0; i < end; ++i) drawn.next();
    EXPECT_EQ(state, drawn.state) << "one draw per record stepped";
    copy = alive;
    EXPECT_EQ(kernels->stepDots(copy.data(), 0, count, step, nullptr), end) << "as dots";
    for (Particle& p : copy) p.age = p.life;
    EXPECT_EQ(kernels->stepDots(copy.data(), 0, count, step, nullptr), 0)
        << "dots at the end of life";
  }
  for (int lane = 0; lane < n; ++lane) {
    const int blockStart = lane / width * width;
    std::vector<Particle> dying = records(lane, -1);
    EXPECT_EQ(kernels->stepSparks(dying.data(), 0, n, step, nullptr, nullptr).end, blockStart)
        << "a trailing record at " << lane << " dies";
    std::vector<Particle> otherHue = records(-1, lane);
    EXPECT_EQ(kernels->stepSparks(otherHue.data(), 0, n, step, nullptr, nullptr).end, blockStart)
        << "another hue at " << lane;
    // A trailing record young enough to stay owes a dot, which the caller makes.
    std::vector<Particle> young = records(lane, -1);
    young[lane].age = 0.1 * young[lane].life;
    const BlockRun run = kernels->stepSparks(young.data(), 0, n, step, nullptr, nullptr);
    EXPECT_EQ(run.end, n / width * width);
    EXPECT_EQ(run.trailing, lane < run.end) << "a young trailing record at " << lane;
  }
  std::vector<Particle> none = records(-1, -1);
  EXPECT_FALSE(kernels->stepSparks(none.data(), 0, n, step, nullptr, nullptr).trailing);
}

GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(BlockPath);
INSTANTIATE_TEST_SUITE_P(EveryBlockPath, BlockPath, testing::ValuesIn(availableBlockPaths()),
                         updatePathTestName);

TEST(UpdatePath, EveryFireworkStartsOnTheFastestPathTheMachineRuns) {
  const UpdatePath fastest = fastestUpdatePath();
  EXPECT_TRUE(isUpdatePathAvailable(fastest));
  for (UpdatePath path : availableUpdatePaths()) {
    EXPECT_LE(static_cast<int>(path), static_cast<int>(fastest)) << updatePathName(path);
  }
  EXPECT_TRUE(isUpdatePathAvailable(UpdatePath::SCALAR));
  Firework firework;
  EXPECT_EQ(firework.getUpdatePath(), fastest);
}

TEST(UpdatePath, ChoosingAPathTheMachineLacksChangesNothing) {
  for (UpdatePath path : {UpdatePath::SCALAR, UpdatePath::SSE2, UpdatePath::AVX2}) {
    Firework firework;
    ASSERT_TRUE(firework.setUpdatePath(UpdatePath::SCALAR));
    EXPECT_EQ(firework.setUpdatePath(path), isUpdatePathAvailable(path)) << updatePathName(path);
    EXPECT_EQ(firework.getUpdatePath(), isUpdatePathAvailable(path) ? path : UpdatePath::SCALAR);
  }
}
