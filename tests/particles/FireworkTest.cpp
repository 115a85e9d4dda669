#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "RecordingListener.h"
#include "particles/Firework.h"
#include "particles/NumericHelpers.h"
#include "particles/PackedColor.h"
#include "platform/of/ofMath.h"
#include "platform/runtime/Random.h"
#include "scene/ShowTuning.h"

namespace {

// Euclidean length in single precision, so comparisons with it need a little slack for rounding.
float length(const Vector3f& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

// Alpha is the top byte of the packed word: 0x7F0000FF gives 127.
uint32_t alphaOf(uint32_t color) { return color >> 24; }

// A firework with the scene's settings and room for 5000 sparks.
struct SceneFirework : Firework {
  SceneFirework() {
    show_tuning::tune(*this);
    setMaxParticles(5000);
  }
  // Indexes the storage directly, with no check against the live count. Slot 0 holds the rocket
  // until it dies; after that another record may sit there.
  Particle& particle(int i) { return getParticleData()[i]; }
  Particle& trail(int i) { return getTrailData()[i]; }
};

// Launches a rocket of the given kind and bursts it in one long update (beyond its life).
void launchAndBurst(Firework& firework, bool twoStage) {
  // The kind must be set after spawn, which draws its own. 2000 ms exceeds the longest rocket life
  // of 1.5 s, so one update is enough. The rocket stays in slot 0 with its sparks behind it and
  // dies only in the next update.
  firework.spawn(1.0f, -10.0f, 2.0f);
  firework.twoStage = twoStage;
  firework.update(2000.0);
}

}  // namespace

TEST(Firework, SpawnLaunchesOneRocketAtRest) {
  runtime::randomSeed(42);
  SceneFirework firework;
  int twoStageCount = 0;
  // Enough launches to sample the ranges and to make a run of a single kind practically
  // impossible.
  for (int launch = 0; launch < 300; ++launch) {
    firework.spawn(1.0f, -10.0f, 2.0f);
    ASSERT_EQ(firework.getParticleCount(), 1);
    const Particle& rocket = firework.particle(0);
    EXPECT_FALSE(firework.exploded);
    EXPECT_FALSE(rocket.isSpark);
    EXPECT_TRUE(rocket.hasTrail);
    EXPECT_EQ(rocket.position.x, 1.0f);
    EXPECT_EQ(rocket.position.y, -10.0f);
    EXPECT_EQ(rocket.position.z, 2.0f);
    EXPECT_EQ(rocket.previousPosition.y, -10.0f);
    EXPECT_EQ(rocket.velocity.x, 0.0f);
    EXPECT_EQ(rocket.velocity.y, 0.0f);
    EXPECT_EQ(rocket.velocity.z, 0.0f);
    EXPECT_GE(rocket.acceleration.y, 20.0f);
    EXPECT_LT(rocket.acceleration.y, 30.0f);
    // The sideways thrust has a fixed size and a random direction. The tolerance covers the
    // rounding of sine and cosine to float.
    EXPECT_NEAR(std::hypot(rocket.acceleration.x, rocket.acceleration.z), 8.0, 1e-5);
    EXPECT_GE(rocket.life, 1.0);
    EXPECT_LT(rocket.life, 1.5);
    EXPECT_EQ(rocket.age, 0.0);
    const float hue = rocket.hue;
    // The second band is drawn from 311 to 431 and wrapped, so 431 becomes 71. Its middle part is
    // closed at 360 because wrapAngle leaves 360 as it is.
    EXPECT_TRUE((hue >= 200 && hue < 270) || (hue >= 311 && hue <= 360) || (hue >= 0 && hue < 71))
        << hue;
    EXPECT_EQ(rocket.color, hsvaToColor(hue, 1, 1, 1));
    twoStageCount += firework.twoStage ? 1 : 0;
    // Burst it, so that the next spawn has sparks to discard.
    firework.explode(firework.particle(0), 20, 10.0f);
  }
  EXPECT_GT(twoStageCount, 0);
  EXPECT_LT(twoStageCount, 300);
}

TEST(Firework, SpawnDrawsKindDirectionThrustLifeAndHueInThatOrder) {
  for (uint32_t seed : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u}) {
    runtime::randomSeed(seed);
    SceneFirework firework;
    firework.spawn(0, 0, 0);
    const Particle& rocket = firework.particle(0);

    // The same seed replays the launch's draws. Each draw gets its own statement because C++ does
    // not fix the order in which function arguments are evaluated. Building the SceneFirework
    // above must draw nothing, or the replay would be out of step.
    runtime::randomSeed(seed);
    const bool twoStage = ofRandom(0, 100) > 50;
    const float theta = ofRandom(0, 6.2831855f);
    const float thrust = ofRandom(20, 30);
    const float life = ofRandom(1, 1.5f);
    // Two draws: the first picks the band, the second the hue in it. A first draw of 50 and a
    // second of 400 give hue 40.
    const float hue = ofRandom(0, 100) > 30 ? wrapAngle(ofRandom(311, 431), 360)
                                            : wrapAngle(ofRandom(200, 270), 360);
    EXPECT_EQ(firework.twoStage, twoStage) << seed;
    EXPECT_EQ(rocket.acceleration.x, show_tuning::kSpawnRadius * floatCos(theta)) << seed;
    EXPECT_EQ(rocket.acceleration.y, thrust) << seed;
    EXPECT_EQ(rocket.acceleration.z, show_tuning::kSpawnRadius * floatSin(theta)) << seed;
    EXPECT_EQ(rocket.life, static_cast<double>(life)) << seed;
    EXPECT_EQ(rocket.hue, hue) << seed;
  }
}

// Covers storage that was never allocated and storage allocated for zero records. In both, spawn
// must cope with addParticle answering null.
TEST(Firework, WithoutCapacityARocketIsNotLaunched) {
  Firework never;
  never.spawn(0, 0, 0);
  EXPECT_EQ(never.getParticleCount(), 0);
  EXPECT_EQ(never.addParticle(Vector3f(0, 0, 0), Vector3f(0, 0, 0), Vector3f(0, 0, 0), 1), nullptr);

  Firework none;
  none.setMaxParticles(0);
  RecordingListener listener;
  none.addListener(&listener);
  none.spawn(0, 0, 0);
  none.update(16.0);
  EXPECT_EQ(listener.empties, 1);
  EXPECT_EQ(listener.bursts, 0);
}

TEST(Firework, RocketBurstsAtTheEndOfLifeOrOnTheWayDown) {
  {
    runtime::randomSeed(8);
    SceneFirework firework;
    firework.spawn(0, 0, 0);
    firework.update(1600.0);  // beyond any rocket life
    EXPECT_TRUE(firework.exploded);
  }
  {
    // A huge damping reverses the thrust (k = 1 - 100 * 0.1 * 0.3 = -2): the rocket is falling
    // after its second update with life left.
    runtime::randomSeed(8);
    SceneFirework firework;
    firework.damping = 100.0f;
    firework.spawn(0, 0, 0);
    // By the step law tested below, a thrust a and gravity g give a climb of 0.3 * (a - g) here.
    // The thrust then turns to -2a, so the next update leaves 0.3 * (-a - 2g), which is downwards.
    // At 0.6 s the rocket is still short of the shortest life, 1 s, so only the fall can explain
    // the burst.
    firework.update(300.0);
    EXPECT_FALSE(firework.exploded);
    firework.update(300.0);
    EXPECT_TRUE(firework.exploded);
    EXPECT_LT(firework.particle(0).velocity.y, 0.0f);
    EXPECT_LT(firework.particle(0).age, firework.particle(0).life);
  }
}

TEST(Firework, BurstWritesSparksOfItsKind) {
  struct Case {
    bool twoStage;
    int sparks;
  };
  for (const Case c :
       {Case{false, Firework::kSingleStageSparks}, Case{true, Firework::kTwoStageSparks}}) {
    runtime::randomSeed(c.twoStage ? 17 : 18);
    SceneFirework firework;
    // Set after the scene's tuning, so that the bounds below can be worked out from known numbers.
    firework.randomness = 0.5f;
    firework.power = 40.0f;
    firework.duration = 2.0f;
    RecordingListener listener;
    firework.addListener(&listener);
    launchAndBurst(firework, c.twoStage);

    ASSERT_EQ(listener.bursts, 1);
    EXPECT_EQ(listener.lastBurstTwoStage, c.twoStage);
    EXPECT_EQ(listener.countAtBurst, 1 + c.sparks) << "rocketBurst comes after the sparks";
    EXPECT_TRUE(listener.burstParticleIsRecordZero);
    ASSERT_EQ(firework.getParticleCount(), 1 + c.sparks);

    const Particle& rocket = firework.particle(0);
    // Sparks take the rocket's hue cut to whole degrees: 245.7 becomes 245.
    const float hue = static_cast<float>(static_cast<int>(rocket.hue));
    for (int i = 1; i <= c.sparks; ++i) {
      const Particle& spark = firework.particle(i);
      ASSERT_TRUE(spark.isSpark) << i;
      ASSERT_EQ(spark.hasTrail, c.twoStage) << i;
      ASSERT_EQ(spark.hue, hue) << i;
      ASSERT_EQ(spark.color, hsvaToColor(hue, 1, 1, 1)) << i;
      ASSERT_EQ(spark.position.y, rocket.position.y) << i;
      ASSERT_EQ(spark.previousPosition.x, rocket.position.x) << i;
      // Sparks inherit half of the rocket's vertical speed at the burst.
      ASSERT_EQ(spark.velocity.y, rocket.velocity.y * 0.5f) << i;
      ASSERT_EQ(spark.age, 0.0) << i;
      // The life is a draw from 0.5 to 2 times the duration, here 1 to 4 seconds.
      ASSERT_GE(spark.life, 0.5 * 2.0) << i;
      ASSERT_LT(spark.life, 2.0 * 2.0) << i;
      // Strength (U(0.5, 2) * randomness + 1) * power, along a unit direction.
      const float strength = length(spark.acceleration);
      // The bounds come to 1.25 * 40 = 50 and 2 * 40 = 80. The factors just off 1 absorb the
      // rounding of the unit direction and of length.
      ASSERT_GE(strength, (0.5f * 0.5f + 1.0f) * 40.0f * 0.9999f) << i;
      ASSERT_LT(strength, (2.0f * 0.5f + 1.0f) * 40.0f * 1.0001f) << i;
    }
  }
}

TEST(Firework, BurstIsCutToTheFreeRoom) {
  runtime::randomSeed(4);
  Firework firework;
  firework.setMaxParticles(50);
  firework.spawn(0, 0, 0);
  // A copy outside the storage, so the same source serves all three bursts whatever happens to the
  // array.
  Particle source = firework.getParticleData()[0];
  firework.explode(source, Firework::kSingleStageSparks, 10.0f);
  // The rocket holds one slot, so 49 sparks fit and the rest are dropped.
  EXPECT_EQ(firework.getParticleCount(), 50);
  firework.explode(source, Firework::kTwoStageSparks, 10.0f);
  EXPECT_EQ(firework.getParticleCount(), 50);
  // A negative count must not lower the live count.
  firework.explode(source, -5, 10.0f);
  EXPECT_EQ(firework.getParticleCount(), 50);
}

TEST(Firework, SparksDieInTheFirstUpdatePastTheirLimit) {
  // Every spark gets a life of 1 s; frames of 70 ms bring the ages to 0.49 after 7 updates,
  // 0.56 after 8, 0.98 after 14 and 1.05 after 15.
  struct Case {
    bool twoStage;
    int dyingUpdate;  // a trailing spark dies past half its life, another past its full life
  };
  // Steps of 70 ms never land on 0.5 or 1.0 exactly, so rounding in the summed ages cannot shift
  // the dying update.
  for (const Case c : {Case{true, 8}, Case{false, 15}}) {
    runtime::randomSeed(23);
    SceneFirework firework;
    RecordingListener listener;
    firework.addListener(&listener);
    launchAndBurst(firework, c.twoStage);
    const int sparks = firework.getParticleCount() - 1;
    // Replaces the random lives so that the sparks share one limit. Slot 0 is the rocket and is
    // left alone.
    for (int i = 1; i <= sparks; ++i) firework.particle(i).life = 1.0;

    firework.update(70.0);
    EXPECT_EQ(listener.deaths, 1) << "the rocket, far past half its life, goes first";
    for (int update = 2; update <= c.dyingUpdate; ++update) {
      firework.update(70.0);
      // Until the dying update only the rocket's death is counted; then the sparks go together.
      // This listener answers no death with a new burst, so the emitter ends up empty.
      const int expected = update < c.dyingUpdate ? 1 : 1 + sparks;
      ASSERT_EQ(listener.deaths, expected) << "update " << update;
    }
    EXPECT_EQ(firework.getParticleCount(), 0);
  }
}

TEST(Firework, DyingSparkIsStillInItsSlotAndSecondStageJoinsTheUpdate) {
  runtime::randomSeed(31);
  SceneFirework firework;
  RecordingListener listener;
  int outsideLiveRange = 0;
  listener.onDied = [&](Particle& p, Emitter<Particle>& emitter) {
    const Particle* first = emitter.getParticleData();
    // The listener gets a reference into the array. The record must still be inside the live range
    // while it is read, so removal has to come after the notification.
    if (&p < first || &p >= first + emitter.getParticleCount()) ++outsideLiveRange;
    show_tuning::answerDeath(p, emitter);
  };
  firework.addListener(&listener);
  launchAndBurst(firework, true);
  for (int i = 1; i <= Firework::kTwoStageSparks; ++i) firework.particle(i).life = 1.0;
  // The first update removes the rocket. After seven the sparks are 0.49 s old, just short of half
  // their life.
  for (int update = 1; update <= 7; ++update) firework.update(70.0);
  ASSERT_EQ(firework.getParticleCount(), Firework::kTwoStageSparks);

  firework.update(70.0);  // every trailing spark dies and bursts again
  EXPECT_EQ(listener.deaths, 1 + Firework::kTwoStageSparks);
  EXPECT_EQ(outsideLiveRange, 0);
  const int secondStages = Firework::kTwoStageSparks * Firework::kSecondStageSparks;
  // Each dead parent's slot is reused, so only the second-stage sparks are left.
  ASSERT_EQ(firework.getParticleCount(), secondStages);
  for (int i = 0; i < secondStages; ++i) {
    const Particle& spark = firework.particle(i);
    ASSERT_FALSE(spark.hasTrail) << i;
    // A new spark that the running update missed would have age 0, and one it visited twice 0.14.
    ASSERT_EQ(spark.age, 70.0 * 0.001) << i << ": stepped exactly once, in the update that made it";
  }
}

TEST(Firework, EveryTrailingParticleLeavesOneDotPerUpdate) {
  // The newest dots have been stepped once, in the update that made them.
  const auto newestDots = [](SceneFirework& firework, double dt) {
    int count = 0;
    // Exact comparison works because a dot starts at age 0 and gets the same product, milliseconds
    // times 0.001, added once.
    for (int j = 0; j < firework.getTrailCount(); ++j) count += firework.trail(j).age == dt;
    return count;
  };
  runtime::randomSeed(47);
  SceneFirework firework;
  firework.spawn(0, -10, 0);
  firework.twoStage = true;
  firework.update(30.0);
  EXPECT_EQ(newestDots(firework, 30.0 * 0.001), 1) << "the climbing rocket";

  launchAndBurst(firework, true);
  firework.update(30.0);  // the rocket dies; the trailing sparks trail
  // The count leaves no place for a dot from the rocket, which has a trail but dies in this
  // update.
  EXPECT_EQ(newestDots(firework, 30.0 * 0.001), Firework::kTwoStageSparks);
  firework.update(30.0);
  EXPECT_EQ(newestDots(firework, 30.0 * 0.001), Firework::kTwoStageSparks);
}

TEST(Firework, TrailDotsLiveTwoTenthsOfASecond) {
  // Frames of 30 ms: a dot has age 0.03 after the update that made it and 0.21 six updates
  // later, when it goes; so a climbing rocket keeps at most six dots.
  runtime::randomSeed(53);
  SceneFirework firework;
  firework.spawn(0, -10, 0);
  const float hue = firework.particle(0).hue;
  for (int update = 1; update <= 20; ++update) {
    // Twenty updates make 0.6 s, less than the shortest rocket life, so the rocket is still
    // climbing and adding dots.
    firework.update(30.0);
    ASSERT_FALSE(firework.exploded);
    // After update 6 the oldest dot is 0.18 s old. Update 7 adds one dot and drops that one, so
    // the count stays at 6.
    ASSERT_EQ(firework.getTrailCount(), update < 6 ? update : 6) << "update " << update;
  }
  for (int j = 0; j < firework.getTrailCount(); ++j) {
    const Particle& dot = firework.trail(j);
    EXPECT_LE(dot.age, 0.2);
    EXPECT_EQ(dot.life, 0.2);
    EXPECT_FALSE(dot.isSpark);
    EXPECT_FALSE(dot.hasTrail);
    EXPECT_EQ(dot.hue, hue);
    EXPECT_EQ(dot.acceleration.x, 0.0f);
    EXPECT_EQ(dot.acceleration.y, 0.0f);
    // From white and opaque towards the full hue, transparent.
    const float f = static_cast<float>(1.0 - dot.age / dot.life);
    EXPECT_EQ(dot.color, hsvaToColor(hue, 1.0 - f, 1, f));
  }
}

TEST(Firework, SpawnDiscardsSparksButKeepsTrailDots) {
  runtime::randomSeed(61);
  SceneFirework firework;
  launchAndBurst(firework, true);
  // The first update removes the rocket and starts the sparks' trails; the second adds more dots.
  firework.update(16.0);
  firework.update(16.0);
  const int dots = firework.getTrailCount();
  ASSERT_GT(dots, 0);
  ASSERT_GT(firework.getParticleCount(), 1);
  firework.spawn(0, -10, 0);
  EXPECT_EQ(firework.getParticleCount(), 1);
  EXPECT_FALSE(firework.particle(0).isSpark);
  EXPECT_FALSE(firework.exploded);
  // Dots live in a store of their own, so trails of the old show fade out while the new rocket
  // climbs.
  EXPECT_EQ(firework.getTrailCount(), dots);
}

TEST(Firework, StepIsSemiImplicitAndDecaysOnlyTheAcceleration) {
  struct Case {
    double damping, dt;
    float k;  // the acceleration factor of the step
  };
  const Case cases[] = {
      {4.0, 0.3, -0.2f},  // a long frame reverses the acceleration
      {4.0, 0.016, static_cast<float>(1.0 - 4.0 * 0.016)},
      {0.0, 0.5, 1.0f},
  };
  Firework firework;
  for (const Case& c : cases) {
    Particle p{};
    p.position = Vector3f(1.0f, 2.0f, 3.0f);
    p.velocity = Vector3f(0.0f, 0.0f, 1.0f);
    p.acceleration = Vector3f(2.0f, 0.0f, -4.0f);
    p.age = 0.25;
    // The step works on a record outside the emitter's storage, so no launch is needed.
    firework.stepParticle(p, c.dt, c.damping);

    // Vectors are stepped with the time narrowed to float, while the age below adds the full
    // double.
    const float dtf = static_cast<float>(c.dt);
    EXPECT_EQ(p.previousPosition.x, 1.0f);
    EXPECT_EQ(p.previousPosition.y, 2.0f);
    // The new velocity moves the particle; gravity pulls towards -y.
    EXPECT_EQ(p.velocity.x, 2.0f * dtf);
    EXPECT_EQ(p.velocity.y, -gravity.y * dtf);
    // For dt 0.5 the velocity becomes 1, so x goes from 1 to 1.5. Stepping with the old velocity
    // would leave x at 1.
    EXPECT_EQ(p.position.x, 1.0f + p.velocity.x * dtf);
    EXPECT_EQ(p.position.y, 2.0f + p.velocity.y * dtf);
    // The undamped acceleration went into the velocity above; the factor takes effect from the
    // next step. Gravity is added separately and does not decay.
    EXPECT_EQ(p.acceleration.x, 2.0f * c.k) << c.damping << " " << c.dt;
    EXPECT_EQ(p.acceleration.z, -4.0f * c.k) << c.damping << " " << c.dt;
    EXPECT_EQ(p.age, 0.25 + c.dt);
  }
}

TEST(Firework, BlinkDrawsOneFactorPerSparkAndScalesTheFade) {
  for (bool blink : {false, true}) {
    runtime::randomSeed(71);
    SceneFirework firework;
    firework.blink = blink;
    launchAndBurst(firework, false);
    firework.update(16.0);  // the rocket dies
    const int sparks = firework.getParticleCount();
    ASSERT_EQ(sparks, Firework::kSingleStageSparks);

    // The update draws exactly one number per spark with blink on, none with it off.
    runtime::randomSeed(1234);
    firework.update(16.0);
    ASSERT_EQ(firework.getParticleCount(), sparks) << "no spark dies this early";
    // The next number reveals how far the generator has moved. It matches the replay below only if
    // the update made the same number of draws.
    const int next = runtime::randomNext();
    runtime::randomSeed(1234);
    for (int i = 0; i < (blink ? sparks : 0); ++i) runtime::randomNext();
    EXPECT_EQ(next, runtime::randomNext()) << "blink " << blink;

    int dimmed = 0;
    for (int i = 0; i < sparks; ++i) {
      const Particle& spark = firework.particle(i);
      // The seventh power keeps sparks bright until late: at half their life the fade is still 1 -
      // 0.0078125, about 0.992.
      const float fade = 1.0f - floatPow(static_cast<float>(spark.age / spark.life), 7);
      const uint32_t fullAlpha = static_cast<uint32_t>(fade * 255.0);
      if (blink) {
        ASSERT_LE(alphaOf(spark.color), fullAlpha) << i;
        // The blink factor goes no lower than 0.1. The added 1 allows for the alpha being cut to a
        // whole number.
        ASSERT_GE(alphaOf(spark.color) + 1, static_cast<uint32_t>(0.1 * fade * 255.0)) << i;
        dimmed += alphaOf(spark.color) < fullAlpha;
      } else {
        // A young spark is pale: saturation 1 - fade / 2.
        ASSERT_EQ(spark.color, hsvaToColor(spark.hue, 1.0 - fade * 0.5, 1, fade)) << i;
      }
    }
    if (blink) {
      // A factor close to 1 can give the same whole alpha as no blinking, so not every spark has
      // to look dimmer.
      EXPECT_GT(dimmed, sparks / 2);
    }
  }
}

namespace {

// A seeded rocket that has climbed `steps` updates of 16 ms.
void launchAndClimb(SceneFirework& firework, uint32_t seed, int steps) {
  runtime::randomSeed(seed);
  firework.spawn(1.0f, -10.0f, 2.0f);
  for (int i = 0; i < steps; ++i) firework.update(16.0);
}

bool sameRecords(Firework& a, Firework& b) {
  return a.getParticleCount() == b.getParticleCount() &&
         std::memcmp(a.getParticleData(), b.getParticleData(),
                     sizeof(Particle) * a.getParticleCount()) == 0;
}

}  // namespace

// A requested burst is the rocket's own burst brought forward: the same sparks, drawn in the same
// order, as when its life ends in that same update; with a power scale, only their strength
// differs.
TEST(Firework, ARequestedBurstIsTheBurstTheRocketWouldMakeThere) {
  for (int steps : {1, 20, 50}) {
    SceneFirework requested, ended;
    RecordingListener heard;
    requested.addListener(&heard);
    launchAndClimb(requested, 77u, steps);
    requested.requestBurst();
    EXPECT_TRUE(requested.isClimbing()) << "the request waits for the next update";
    requested.update(16.0);
    const uint32_t afterRequested = runtime::currentRandomGenerator().state;

    launchAndClimb(ended, 77u, steps);
    ended.getParticleData()[0].life = 0.0;  // the life ends in the next update
    ended.update(16.0);
    const uint32_t afterEnded = runtime::currentRandomGenerator().state;

    ASSERT_TRUE(requested.exploded) << steps;
    EXPECT_EQ(heard.bursts, 1);
    EXPECT_EQ(afterRequested, afterEnded) << "as many draws";
    // The rocket's own life is the one difference between the two pools.
    requested.getParticleData()[0].life = 0.0;
    EXPECT_TRUE(sameRecords(requested, ended)) << steps;
  }
  SceneFirework scaled, plain;
  launchAndClimb(scaled, 5u, 30);
  scaled.requestBurst(0.5f);
  scaled.update(16.0);
  launchAndClimb(plain, 5u, 30);
  plain.requestBurst();
  plain.update(16.0);
  ASSERT_EQ(scaled.getParticleCount(), plain.getParticleCount());
  for (int i = 1; i < plain.getParticleCount(); ++i) {
    EXPECT_NEAR(length(scaled.particle(i).acceleration),
                0.5f * length(plain.particle(i).acceleration), 1e-3f);
    EXPECT_EQ(scaled.particle(i).life, plain.particle(i).life);
    EXPECT_EQ(scaled.particle(i).hue, plain.particle(i).hue);
  }
}

// A request or a set life without a climbing rocket changes nothing, and a launch forgets both.
TEST(Firework, RequestAndLifeAskNothingOfAnIdleOrBurstFirework) {
  SceneFirework idle;
  idle.requestBurst();
  idle.setRocketLife(0.1);
  EXPECT_FALSE(idle.isClimbing());
  EXPECT_EQ(idle.getParticleCount(), 0);

  SceneFirework burst, natural;
  runtime::randomSeed(9);
  launchAndBurst(burst, false);
  burst.requestBurst();
  burst.setRocketLife(0.1);
  burst.update(16.0);
  const uint32_t state = runtime::currentRandomGenerator().state;
  runtime::randomSeed(9);
  launchAndBurst(natural, false);
  natural.update(16.0);
  EXPECT_EQ(state, runtime::currentRandomGenerator().state);
  EXPECT_TRUE(sameRecords(burst, natural));

  // Requested, then launched again: the new rocket climbs on until its own life ends.
  SceneFirework relaunched;
  launchAndClimb(relaunched, 3u, 5);
  relaunched.requestBurst();
  relaunched.setRocketLife(5.0);
  relaunched.spawn(0.0f, -5.0f, 0.0f);
  const double life = relaunched.particle(0).life;
  EXPECT_LT(life, 1.5);
  relaunched.update(16.0);
  EXPECT_TRUE(relaunched.isClimbing());
  EXPECT_NEAR(relaunched.rocketAge(), 0.016, 1e-12);
}

// A rocket given a life bursts when that life ends, not before when it stops rising, and not
// after: whatever thrust it drew, the first burst comes in the update it was meant for.
TEST(Firework, AGivenLifeEndsTheClimbOnTimeEvenFalling) {
  struct Row {
    double life;      // seconds
    float damping;    // the huge one makes the rocket fall after a few updates
    int burstUpdate;  // of 16 ms: the first whose age exceeds the life
  };
  const Row rows[] = {{0.75, 4.0f, 47}, {1.75, 4.0f, 110}, {1.21, 100.0f, 76}, {0.1, 100.0f, 7}};
  for (const Row& row : rows) {
    SceneFirework firework;
    RecordingListener heard;
    firework.addListener(&heard);
    firework.damping = row.damping;
    runtime::randomSeed(31);
    firework.spawn(0.0f, -10.0f, 0.0f);
    firework.setRocketLife(row.life);
    int update = 0;
    while (firework.isClimbing() && update < 400) {
      firework.update(16.0);
      ++update;
    }
    EXPECT_EQ(update, row.burstUpdate) << row.life << " s, damping " << row.damping;
    EXPECT_EQ(heard.bursts, 1);
  }
}
