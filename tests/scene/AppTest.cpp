// The show's behaviour, frame by frame, with the clock and the seed injected: launches on the
// "shoot" event and on the timer, slot use, second-stage bursts, the sky flash, the orbit, and
// several instances side by side.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <csignal>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include "bridge/ofFFGLWindow.h"
#include "host/ofFFGLPlugin.h"
#include "platform/ffgl/FFGLEntry.h"
#include "platform/runtime/Clock.h"
#include "scene/App.h"
#include "scene/fixed/FixedRenderer.h"
#include "support/GLFixture.h"
#include "support/ShowParameters.h"

namespace {

using namespace show_parameters;

// The injected clocks: a millisecond clock the tests move by hand, and a fixed tick count, so
// every GL start seeds the same random sequence.
uint32_t clockMs = 0;
uint32_t readClock() { return clockMs; }
uint32_t fixedTickCount() { return 424242u; }

int launchesBetween(int slotBefore, int slotAfter) {
  return (slotAfter - slotBefore + App::kSlotCount) % App::kSlotCount;
}

// One show as the entry point builds it: an App in an ofFFGLPlugin, every default pushed
// through setParameter, then GL started at 640 x 480.
class Show {
 public:
  explicit Show(uint32_t hostFbo, const std::function<void(App&)>& beforeStart = nullptr)
      : plugin_(std::make_unique<App>(std::make_unique<FixedRenderer>()), 0, 0), hostFbo_(hostFbo) {
    for (FFUInt32 index = 0; index < plugin_.GetNumParams(); ++index) {
      SetParameterStruct value{index, plugin_.GetParamDefault(index)};
      EXPECT_EQ(plugin_.setParameter(&value), FF_SUCCESS);
    }
    if (beforeStart) beforeStart(app());
    startGL();
  }

  App& app() { return static_cast<App&>(plugin_.getApp()); }
  ofFFGLPlugin& plugin() { return plugin_; }

  void set(FFUInt32 index, float hostValue) {
    SetParameterStruct value{index, ffNumber(ffFloatToBits(hostValue))};
    ASSERT_EQ(plugin_.setParameter(&value), FF_SUCCESS);
  }

  // Switches "shoot" to the other value: one manual launch at the next update.
  void toggleShoot() { set(kShoot, app().shootTrigger.value ? 0.0f : 1.0f); }

  // Moves the clock on by ms, then runs one host frame (update, then draw).
  void frame(uint32_t ms = 20) {
    clockMs += ms;
    ProcessOpenGLStruct record{0, nullptr, hostFbo_};
    ASSERT_EQ(plugin_.processOpenGL(&record), FF_SUCCESS);
  }

  // The frame time, in seconds, that the next frame's update and draw work with.
  double nextFrameTime() { return plugin_.getWindow()->getLastFrameTime(); }

  void startGL() {
    FFGLViewportStruct viewport{0, 0, 640, 480};
    ASSERT_EQ(plugin_.startGL(&viewport), FF_SUCCESS);
  }
  void restartGL() {
    ASSERT_EQ(plugin_.stopGL(), FF_SUCCESS);
    startGL();
  }

 private:
  ofFFGLPlugin plugin_;
  uint32_t hostFbo_;
};

// What the slots report, heard beside the App. One recorder subscribed before the App and one
// after it bracket each notification, so the App's own answer to it can be seen.
class SlotRecorder : public ParticleListener<Particle> {
 public:
  struct Death {
    const Emitter<Particle>* emitter = nullptr;
    bool trailingSpark = false;      // isSpark and hasTrail: a spark of a two-stage burst
    bool twoStageBefore = false;     // the firework's twoStage flag when the death was reported
    Vector3f position;               // where the dying particle was
    int countBefore = -1;            // live records before the App answered
    int countAfter = -1;             // and after
    std::vector<Particle> appended;  // records the App added in its answer
  };
  struct Burst {
    const Emitter<Particle>* emitter;
    bool twoStage;
    int count;           // live records when the burst was reported
    int trailingSparks;  // of them, records with isSpark and hasTrail
  };

  enum Position { kBeforeApp, kAfterApp };

  SlotRecorder(Position position, std::vector<Death>& deaths)
      : position_(position), deaths_(deaths) {}

  void subscribeTo(App& app) {
    for (Firework& slot : app.slots) slot.addListener(this);
  }

  void particleDied(Particle& particle, Emitter<Particle>& emitter) override {
    auto& firework = static_cast<Firework&>(emitter);
    if (position_ == kBeforeApp) {
      Death death;
      death.emitter = &emitter;
      death.trailingSpark = particle.isSpark && particle.hasTrail;
      death.twoStageBefore = firework.twoStage;
      death.position = particle.position;
      death.countBefore = emitter.getParticleCount();
      deaths_.push_back(death);
      return;
    }
    if (deaths_.empty() || deaths_.back().countAfter >= 0) return;  // no bracket open
    Death& death = deaths_.back();
    death.countAfter = emitter.getParticleCount();
    for (int i = death.countBefore; i < death.countAfter; ++i)
      death.appended.push_back(emitter.getParticleData()[i]);
  }
  void particleSpawned(Particle&, Emitter<Particle>&) override {}
  void emitterEmpty(Emitter<Particle>&) override {}
  void rocketBurst(Particle&, Emitter<Particle>& emitter, bool twoStage) override {
    if (position_ != kAfterApp) return;
    int trailing = 0;
    for (int i = 0; i < emitter.getParticleCount(); ++i) {
      const Particle& p = emitter.getParticleData()[i];
      if (p.isSpark && p.hasTrail) ++trailing;
    }
    bursts.push_back(Burst{&emitter, twoStage, emitter.getParticleCount(), trailing});
  }

  std::vector<Burst> bursts;

 private:
  Position position_;
  std::vector<Death>& deaths_;
};

class SceneApp : public GLFixture {
 protected:
  void SetUp() override {
    GLFixture::SetUp();
    clockMs = 100000;
    runtime::setMillisecondSource(readClock);
    runtime::setTickCountSource(fixedTickCount);
  }
  void TearDown() override {
    runtime::setMillisecondSource(nullptr);
    runtime::setTickCountSource(nullptr);
    GLFixture::TearDown();
  }

  uint32_t host() { return hostFramebuffer().name(); }
};

// Turns a hang into a failure: the process reports it and ends if the guarded code has not
// returned within the given time.
class HangGuard {
 public:
  explicit HangGuard(unsigned seconds) {
    std::signal(SIGALRM, [](int) {
      static const char message[] = "\nHangGuard: the guarded frames never returned\n";
      if (write(STDERR_FILENO, message, sizeof message - 1) < 0) _exit(2);
      _exit(1);
    });
    alarm(seconds);
  }
  ~HangGuard() { alarm(0); }
};

}  // namespace

// ---------------------------------------------------------------------------------------------
// Launches

TEST_F(SceneApp, FirstUpdateMakesNoAutomaticLaunch) {
  Show show(host());
  App& app = show.app();
  EXPECT_EQ(app.nextSlot, 0);
  for (Firework& slot : app.slots) EXPECT_EQ(slot.getParticleCount(), 0);
  EXPECT_EQ(app.shootTimer, 0.0);
  EXPECT_GE(app.shootInterval, 1.0);
  EXPECT_LT(app.shootInterval, 3.0);
}

TEST_F(SceneApp, ShootLaunchesOncePerChangeSeenByAnUpdate) {
  struct Case {
    const char* what;
    std::vector<std::vector<float>> valuesBeforeEachUpdate;
    std::vector<int> launchesPerUpdate;
  };
  const Case cases[] = {
      {"on, then off", {{1.0f}, {0.0f}}, {1, 1}},
      {"on twice", {{1.0f}, {1.0f}}, {1, 0}},
      {"on and off between two updates", {{1.0f, 0.0f}}, {0}},
      {"off while off", {{0.0f}}, {0}},
      {"any non-zero value is on", {{0.25f}, {1.0f}, {0.0f}}, {1, 0, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Show show(host());
    App& app = show.app();
    show.set(kAutoShoot, 0.0f);
    for (size_t update = 0; update < c.valuesBeforeEachUpdate.size(); ++update) {
      for (float value : c.valuesBeforeEachUpdate[update]) show.set(kShoot, value);
      const int before = app.nextSlot;
      show.frame();
      const int launched = launchesBetween(before, app.nextSlot);
      EXPECT_EQ(launched, c.launchesPerUpdate[update]) << "update " << update;
      if (launched == 1) {
        // A fresh rocket, alone in its slot and still climbing.
        EXPECT_EQ(app.slots[before].getParticleCount(), 1);
        EXPECT_FALSE(app.slots[before].exploded);
      }
    }
  }
}

TEST_F(SceneApp, TimerLaunchesOnlyOnceItExceedsTheInterval) {
  Show show(host());
  App& app = show.app();
  for (int i = 0; i < 3; ++i) show.frame();

  // Equal is not enough.
  app.shootTimer = app.shootInterval;
  const double interval = app.shootInterval;
  double t = show.nextFrameTime();
  ASSERT_GT(t, 0.0);
  show.frame();
  EXPECT_EQ(app.nextSlot, 0);
  EXPECT_EQ(app.shootInterval, interval);
  EXPECT_DOUBLE_EQ(app.shootTimer, interval + t);

  // Greater launches, restarts the timer from this update's frame time and draws a new interval.
  t = show.nextFrameTime();
  show.frame();
  const int launched = launchesBetween(0, app.nextSlot);
  EXPECT_GE(launched, 1);
  EXPECT_LE(launched, 2);
  EXPECT_EQ(app.shootTimer, t);
  EXPECT_GE(app.shootInterval, 1.0);
  EXPECT_LT(app.shootInterval, 3.0);
}

TEST_F(SceneApp, TimerRunsOnFrameTimeAndLaunchesInTheFirstUpdatePastTheInterval) {
  Show show(host());
  App& app = show.app();
  int launches = 0;
  for (int i = 0; i < 250; ++i) {  // ten seconds of show
    const double timer = app.shootTimer, interval = app.shootInterval, t = show.nextFrameTime();
    const int before = app.nextSlot;
    show.frame(40);
    const int launched = launchesBetween(before, app.nextSlot);
    if (timer > interval) {
      ++launches;
      EXPECT_TRUE(launched == 1 || launched == 2) << "frame " << i << ": " << launched;
      EXPECT_EQ(app.shootTimer, t);
    } else {
      EXPECT_EQ(launched, 0) << "frame " << i;
      EXPECT_EQ(app.shootTimer, timer + t);
      EXPECT_EQ(app.shootInterval, interval);
    }
  }
  EXPECT_GE(launches, 3);
  EXPECT_LE(launches, 10);
}

TEST_F(SceneApp, AutoShootOffFreezesTheTimerAndOnResumesIt) {
  Show show(host());
  App& app = show.app();
  for (int i = 0; i < 5; ++i) show.frame();
  show.set(kAutoShoot, 0.0f);
  const double timer = app.shootTimer, interval = app.shootInterval;
  ASSERT_GT(timer, 0.0);
  for (int i = 0; i < 20; ++i) show.frame();
  EXPECT_EQ(app.shootTimer, timer);
  EXPECT_EQ(app.shootInterval, interval);

  // A timer past the interval waits while off and launches in the first update after on.
  app.shootTimer = interval + 0.5;
  for (int i = 0; i < 3; ++i) show.frame();
  EXPECT_EQ(app.nextSlot, 0);
  EXPECT_EQ(app.shootTimer, interval + 0.5);
  show.set(kAutoShoot, 1.0f);
  show.frame();
  EXPECT_GE(launchesBetween(0, app.nextSlot), 1);
}

TEST_F(SceneApp, AnAutomaticLaunchFiresOneOrTwoRocketsInConsecutiveSlots) {
  Show show(host());
  App& app = show.app();
  show.frame(1);
  int seen[3] = {0, 0, 0};
  for (int launch = 0; launch < 30; ++launch) {
    app.shootTimer = app.shootInterval + 0.001;
    const int before = app.nextSlot;
    show.frame(1);
    const int rockets = launchesBetween(before, app.nextSlot);
    ASSERT_TRUE(rockets == 1 || rockets == 2) << rockets;
    ++seen[rockets];
    for (int k = 0; k < rockets; ++k) {
      const Firework& slot = app.slots[(before + k) % App::kSlotCount];
      EXPECT_EQ(slot.getParticleCount(), 1) << "slot " << (before + k) % App::kSlotCount;
      EXPECT_FALSE(slot.exploded);
    }
  }
  EXPECT_GT(seen[1], 0);
  EXPECT_GT(seen[2], 0);
}

TEST_F(SceneApp, SixteenthLaunchReusesSlotZeroDiscardingItsSparksButNotItsTrail) {
  Show show(host());
  App& app = show.app();
  show.set(kAutoShoot, 0.0f);
  show.toggleShoot();
  show.frame();
  ASSERT_EQ(app.nextSlot, 1);
  for (int i = 0; i < 200 && !app.slots[0].exploded; ++i) show.frame();
  ASSERT_TRUE(app.slots[0].exploded);
  show.frame(0);  // from now on every frame lasts 0 s, so nothing ages or dies

  for (int launch = 2; launch <= 15; ++launch) {
    show.toggleShoot();
    show.frame(0);
  }
  ASSERT_EQ(app.nextSlot, 0);
  Firework& slot = app.slots[0];
  ASSERT_GT(slot.getParticleCount(), 1) << "slot 0 still has its burst";
  const int trailDots = slot.getTrailCount();
  ASSERT_GT(trailDots, 0);

  show.toggleShoot();
  show.frame(0);
  EXPECT_EQ(app.nextSlot, 1);
  EXPECT_EQ(slot.getParticleCount(), 1) << "only the new rocket";
  EXPECT_FALSE(slot.exploded);
  EXPECT_EQ(slot.getTrailCount(), trailDots + 1) << "old dots kept, one from the new rocket";
}

// ---------------------------------------------------------------------------------------------
// Bursts

TEST_F(SceneApp, EachSparkOfATwoStageBurstMakesSeventyWhenItDies) {
  std::vector<SlotRecorder::Death> deaths;
  SlotRecorder before(SlotRecorder::kBeforeApp, deaths);
  SlotRecorder after(SlotRecorder::kAfterApp, deaths);
  Show show(host(), [&](App& app) { before.subscribeTo(app); });
  App& app = show.app();
  after.subscribeTo(app);
  show.set(kAutoShoot, 0.0f);

  int slot = -1;
  for (int attempt = 0; attempt < App::kSlotCount && slot < 0; ++attempt) {
    const int launched = app.nextSlot;
    show.toggleShoot();
    show.frame();
    if (app.slots[launched].twoStage) slot = launched;
  }
  ASSERT_GE(slot, 0) << "no two-stage rocket in fifteen launches";
  const Emitter<Particle>* firework = &app.slots[slot];

  auto trailingDeaths = [&] {
    int n = 0;
    for (const auto& d : deaths) n += d.emitter == firework && d.trailingSpark;
    return n;
  };
  for (int i = 0; i < 500 && trailingDeaths() < 10; ++i) show.frame();

  int burstsSeen = 0;
  for (const auto& burst : after.bursts) {
    if (burst.emitter != firework) continue;
    ++burstsSeen;
    EXPECT_TRUE(burst.twoStage);
    EXPECT_EQ(burst.count, 11) << "the rocket and ten sparks";
    EXPECT_EQ(burst.trailingSparks, 10);
  }
  EXPECT_EQ(burstsSeen, 1);

  ASSERT_EQ(trailingDeaths(), 10);
  const float low = app.power * 0.5f * 1.05f, high = app.power * 0.5f * 1.2f;
  bool first = true;
  for (const auto& death : deaths) {
    if (death.emitter != firework) continue;
    if (!death.trailingSpark) {
      EXPECT_EQ(death.countAfter, death.countBefore) << "rockets and ordinary sparks make nothing";
      continue;
    }
    // The first one clears twoStage; the other nine still burst, on their own flags.
    EXPECT_EQ(death.twoStageBefore, first);
    first = false;
    EXPECT_EQ(death.countAfter - death.countBefore, 70);
    for (const Particle& spark : death.appended) {
      EXPECT_TRUE(spark.isSpark);
      EXPECT_FALSE(spark.hasTrail) << "second-stage sparks do not burst again";
      EXPECT_FLOAT_EQ(spark.position.x, death.position.x);
      EXPECT_FLOAT_EQ(spark.position.y, death.position.y);
      const Vector3f a = spark.acceleration;
      const float strength = std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z);
      EXPECT_GE(strength, low * 0.999f) << "at half the power";
      EXPECT_LE(strength, high * 1.001f) << "at half the power";
    }
  }
  EXPECT_FALSE(app.slots[slot].twoStage);
}

TEST_F(SceneApp, SkyFlashOffRisesByAStepPerSingleStageBurstAndNeverFalls) {
  std::vector<SlotRecorder::Death> deaths;
  SlotRecorder after(SlotRecorder::kAfterApp, deaths);
  Show show(host());
  App& app = show.app();
  after.subscribeTo(app);
  ASSERT_FALSE(app.skyFlash);

  float expected = 0.0f;
  size_t heard = 0;
  int singleStage = 0, twoStage = 0;
  for (int i = 0; i < 100; ++i) {  // five seconds of show
    if (i % 10 == 0) show.toggleShoot();
    const float level = app.flashLevel;
    show.frame(50);
    for (; heard < after.bursts.size(); ++heard) {
      if (after.bursts[heard].twoStage) {
        ++twoStage;
      } else {
        ++singleStage;
        expected += App::kSkyFlashStep;
      }
    }
    EXPECT_GE(app.flashLevel, level);
    EXPECT_EQ(app.flashLevel, expected) << "frame " << i;
  }
  EXPECT_GT(singleStage, 1);
  EXPECT_GT(twoStage, 0) << "two-stage bursts and their second stages leave the level alone";
}

TEST_F(SceneApp, SkyFlashOnClearsToTheLevelAndDecaysItEveryFrame) {
  Show show(host());
  App& app = show.app();
  show.set(kAutoShoot, 0.0f);
  show.frame();
  app.flashLevel = 2.0f;  // as after bursts while the flash was off
  show.set(kSkyFlash, 1.0f);
  // Frame lengths: 20 ms decays by 0.8; 100 ms by 0; 150 ms turns the level negative.
  const uint32_t frames[] = {20, 20, 20, 20, 20, 20, 20, 150, 20, 100, 20};
  for (uint32_t ms : frames) {
    const float level = app.flashLevel;
    const double t = show.nextFrameTime();
    show.frame(ms);
    EXPECT_FLOAT_EQ(app.flashLevel, static_cast<float>((1.0 - 10.0 * t) * level)) << "t " << t;
    // No particle is alive: the whole frame is the clear colour, the level before the decay.
    const double clamped = level < 0.0f ? 0.0 : level > 1.0f ? 1.0 : level;
    const auto pixels = hostFramebuffer().readPixels();
    for (size_t corner : {size_t{0}, pixels.size() / 2, pixels.size() - 4})
      for (int channel = 0; channel < 4; ++channel)
        EXPECT_NEAR(pixels[corner + channel], clamped * 255.0, 1.0) << "level " << level;
  }

  // Off: transparent black, and the level stays.
  show.set(kSkyFlash, 0.0f);
  app.flashLevel = 0.7f;
  show.frame();
  EXPECT_EQ(app.flashLevel, 0.7f);
  const auto pixels = hostFramebuffer().readPixels();
  for (int channel = 0; channel < 4; ++channel) EXPECT_EQ(pixels[channel], 0);
}

TEST_F(SceneApp, SetupAgainKeepsOneSubscriptionPerSlot) {
  Show show(host());
  App& app = show.app();
  show.set(kAutoShoot, 0.0f);
  for (int i = 0; i < 3; ++i) {
    show.toggleShoot();
    show.frame();
  }
  app.flashLevel = 0.9f;
  const double timer = app.shootTimer, interval = app.shootInterval;

  show.restartGL();
  EXPECT_EQ(app.nextSlot, 0);
  for (Firework& slot : app.slots) {
    EXPECT_EQ(slot.getParticleCount(), 0);
    EXPECT_EQ(slot.getTrailCount(), 0);
  }
  EXPECT_EQ(app.flashLevel, 0.9f);
  EXPECT_EQ(app.shootTimer, timer);
  EXPECT_EQ(app.shootInterval, interval);

  // Every single-stage burst now raises the level by one step, not by one per subscription.
  std::vector<SlotRecorder::Death> deaths;
  SlotRecorder after(SlotRecorder::kAfterApp, deaths);
  after.subscribeTo(app);
  for (int launch = 0; launch < App::kSlotCount; ++launch) {
    show.toggleShoot();
    show.frame(1);
  }
  for (int i = 0; i < 100; ++i) show.frame();
  float expected = 0.9f;
  int singleStage = 0;
  for (const auto& burst : after.bursts) {
    if (burst.twoStage) continue;
    ++singleStage;
    expected += App::kSkyFlashStep;
  }
  ASSERT_GT(singleStage, 0);
  EXPECT_EQ(app.flashLevel, expected);
}

// ---------------------------------------------------------------------------------------------
// Orbit

TEST_F(SceneApp, OrbitWrapsWithinATurnExactly) {
  struct Case {
    float start;      // degrees
    float hostSpeed;  // "orbit speed" host value: -180 + 360 * value degrees per second
    float expected;   // after one frame of exactly 1 s
  };
  const Case cases[] = {
      {350.0f, 0.5625f, 12.5f},                             // 350 + 22.5
      {359.0f, 0.5625f, 21.5f},                             // 359 + 22.5
      {337.5f, 0.5625f, 360.0f},                            // lands exactly on 360, which stays
      {360.0f, 0.5f, 360.0f},                               // no speed
      {0.0f, 0.5f, 0.0f},        {10.0f, 0.4375f, 347.5f},  // 10 - 22.5
      {350.0f, 1.0f, 170.0f},                               // 350 + 180
      {0.0f, 0.0f, 180.0f},                                 // 0 - 180
      {90.0f, 0.75f, 180.0f},                               // 90 + 90
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.start << " at host speed " << c.hostSpeed);
    Show show(host());
    App& app = show.app();
    show.set(kAutoShoot, 0.0f);
    show.frame(1000);
    ASSERT_EQ(show.nextFrameTime(), 1.0);
    show.set(kOrbitSpeed, c.hostSpeed);
    app.orbitAngle = c.start;
    show.frame(1000);
    EXPECT_EQ(app.orbitAngle, c.expected);
  }
}

// The wrap used to subtract one turn at a time, which never ends once a turn is below the
// angle's float resolution; host values outside 0..1 are not limited.
TEST_F(SceneApp, OrbitWrapEndsForAnyHostSpeed) {
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  for (float hostSpeed : {1e30f, -1e30f, 1e37f, -1e37f, 1e6f, inf, -inf, nan}) {
    SCOPED_TRACE(hostSpeed);
    Show show(host());
    App& app = show.app();
    show.set(kOrbitSpeed, hostSpeed);
    HangGuard guard(60);
    for (int i = 0; i < 4; ++i) {
      show.frame(17);
      EXPECT_TRUE(std::isfinite(app.orbitAngle)) << app.orbitAngle;
      EXPECT_GE(app.orbitAngle, 0.0f);
      EXPECT_LE(app.orbitAngle, 360.0f);
    }
  }
}

TEST_F(SceneApp, OutOfRangeAndNaNHostValuesNeitherCrashNorHang) {
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  for (float value : {nan, inf, -inf, 1e30f, -1e30f, -2.0f, 3.0f}) {
    SCOPED_TRACE(value);
    Show show(host());
    App& app = show.app();
    for (FFUInt32 index = 0; index < kParameterCount; ++index) show.set(index, value);
    HangGuard guard(60);
    for (int i = 0; i < 120; ++i) {
      if (i % 10 == 0) show.toggleShoot();
      show.frame(25);
    }
    EXPECT_GE(app.nextSlot, 0);
    EXPECT_LT(app.nextSlot, App::kSlotCount);
    EXPECT_GE(app.orbitAngle, 0.0f);
    EXPECT_LE(app.orbitAngle, 360.0f);
    for (Firework& slot : app.slots) {
      EXPECT_LE(slot.getParticleCount(), App::kSparksPerSlot);
      EXPECT_LE(slot.getTrailCount(), 2 * App::kSparksPerSlot);
    }
    for (FFUInt32 index = 0; index < kParameterCount; ++index) {
      show.plugin().getParameter(index);
      EXPECT_NE(show.plugin().getParameterDisplay(index), nullptr);
    }
  }
}

// ---------------------------------------------------------------------------------------------
// Several instances. The launch timer, the orbit angle and the blink switch used to be one per
// process: each instance's frames fed the same timer and turned the same angle.

TEST_F(SceneApp, TwoInstancesKeepTheirOwnTimers) {
  Show first(host()), second(host());
  double firstTotal = 0.0, secondTotal = 0.0;
  for (int round = 0; round < 20; ++round) {  // 0.4 s each: no launch yet
    firstTotal += first.nextFrameTime();
    first.frame(10);
    secondTotal += second.nextFrameTime();
    second.frame(10);
  }
  ASSERT_GT(firstTotal, 0.3);
  EXPECT_DOUBLE_EQ(first.app().shootTimer, firstTotal);
  EXPECT_DOUBLE_EQ(second.app().shootTimer, secondTotal);
  EXPECT_EQ(first.app().nextSlot, 0);
  EXPECT_EQ(second.app().nextSlot, 0);

  // A timer due in one instance launches there and nowhere else.
  first.app().shootTimer = first.app().shootInterval + 0.01;
  const double secondTimer = second.app().shootTimer;
  const double t = second.nextFrameTime();
  second.frame(10);
  EXPECT_EQ(second.app().nextSlot, 0);
  EXPECT_DOUBLE_EQ(second.app().shootTimer, secondTimer + t);
  first.frame(10);
  EXPECT_GE(first.app().nextSlot, 1);
}

TEST_F(SceneApp, TwoInstancesEachTurnAtTheirOwnOrbitSpeed) {
  Show first(host()), second(host());
  first.set(kOrbitSpeed, 0.75f);    // 90 degrees per second
  second.set(kOrbitSpeed, 0.625f);  // 45 degrees per second
  double firstTotal = 0.0, secondTotal = 0.0;
  for (int round = 0; round < 30; ++round) {
    firstTotal += first.nextFrameTime();
    first.frame(10);
    secondTotal += second.nextFrameTime();
    second.frame(10);
  }
  ASSERT_GT(firstTotal, 0.5);
  EXPECT_NEAR(first.app().orbitAngle, 90.0 * firstTotal, 1e-3);
  EXPECT_NEAR(second.app().orbitAngle, 45.0 * secondTotal, 1e-3);
}

TEST_F(SceneApp, TwoInstancesKeepTheirOwnBlinkThroughTheEntryPoint) {
  auto instantiate = [] {
    FFGLViewportStruct viewport{0, 0, 640, 480};
    const FFMixed answer = plugMain(FF_INSTANTIATEGL, ffPointer(&viewport), nullptr);
    EXPECT_NE(answer.UIntValue, FF_FAIL);
    return answer.PointerValue;
  };
  auto appOf = [](FFInstanceID id) -> App& {
    return static_cast<App&>(
        static_cast<ofFFGLPlugin*>(static_cast<CFreeFrameGLPlugin*>(id))->getApp());
  };
  auto setBlink = [](FFInstanceID id, float value) {
    SetParameterStruct record{kBlink, ffNumber(ffFloatToBits(value))};
    EXPECT_EQ(plugMain(FF_SETPARAMETER, ffPointer(&record), id).UIntValue, FF_SUCCESS);
  };
  auto blinkOf = [](FFInstanceID id) {
    return ffBitsToFloat(plugMain(FF_GETPARAMETER, ffNumber(kBlink), id).UIntValue);
  };
  auto frame = [this](FFInstanceID id) {
    clockMs += 20;
    ProcessOpenGLStruct record{0, nullptr, host()};
    EXPECT_EQ(plugMain(FF_PROCESSOPENGL, ffPointer(&record), id).UIntValue, FF_SUCCESS);
  };

  FFInstanceID first = instantiate();
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(appOf(first).blink) << "on by default";
  setBlink(first, 0.0f);
  FFInstanceID second = instantiate();
  ASSERT_NE(second, nullptr);

  EXPECT_EQ(blinkOf(first), 0.0f) << "a new instance switched blink back on";
  EXPECT_EQ(blinkOf(second), 1.0f);
  frame(first);
  frame(second);
  for (Firework& slot : appOf(first).slots) EXPECT_FALSE(slot.blink);
  for (Firework& slot : appOf(second).slots) EXPECT_TRUE(slot.blink);

  setBlink(second, 0.0f);
  setBlink(first, 1.0f);
  EXPECT_TRUE(appOf(first).blink);
  EXPECT_FALSE(appOf(second).blink);

  EXPECT_EQ(plugMain(FF_DEINSTANTIATEGL, ffNumber(0), first).UIntValue, FF_SUCCESS);
  EXPECT_EQ(plugMain(FF_DEINSTANTIATEGL, ffNumber(0), second).UIntValue, FF_SUCCESS);
}
