// The GL state a host gets back from every call, in every phase of the show.
//
// The FFGL 1.5 standard has the host call a frame with GL in its default state and the plugin
// hand it back so, apart from the host's framebuffer binding and viewport, which must be the
// host's own again. A wide snapshot is compared before and after each call: instantiation, frames
// while the sky is empty, while a rocket climbs, during single-stage bursts, during both stages of
// two-stage bursts and during a sky flash, and destruction. A host that keeps some state of its
// own (a texture bound, blending on, matrices pushed) must get that back too.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "bridge/ofFFGLWindow.h"
#include "platform/ffgl/FFGLEntry.h"
#include "robustness/HostOwnState.h"
#include "robustness/ShowProbe.h"
#include "scene/App.h"
#include "support/GLFixture.h"
#include "support/LinkedShowAccess.h"
#include "support/PluginDriver.h"
#include "support/ShowParameters.h"

namespace robustness {
namespace {

using namespace show_parameters;
using linked_show::appOf;

enum Phase {
  kIdle,
  kClimbing,
  kSingleStage,
  kTwoStageFirst,
  kTwoStageSecond,
  kSkyFlashing,
};

const char* phaseName(Phase phase) {
  switch (phase) {
    case kIdle:
      return "idle";
    case kClimbing:
      return "climbing";
    case kSingleStage:
      return "single-stage burst";
    case kTwoStageFirst:
      return "two-stage burst, first stage";
    case kTwoStageSecond:
      return "two-stage burst, second stage";
    case kSkyFlashing:
      return "sky flash";
  }
  return "?";
}

class HostGLState : public GLFixture {
 protected:
  void SetUp() override {
    GLFixture::SetUp();
    // A small host framebuffer: what is checked is state, and filling fewer pixels keeps the
    // thousands of frames quick.
    host_ = std::make_unique<headless::Framebuffer>(160, 120);
    host_->bind();
    defaults_ = hostState();
    ASSERT_TRUE(defaults_.queryErrors().empty()) << defaults_.queryErrors().front();
    ASSERT_EQ(defaults_.value("glGetError"), "GL_NO_ERROR");
  }

  void TearDown() override {
    driver_.reset();
    host_.reset();
    GLFixture::TearDown();
  }

  // The linked plugin on an injected clock at 10 s, its tick count the show's seed.
  PluginDriver& startDriver(uint32_t seed) {
    driver_ = std::make_unique<PluginDriver>(&plugMain, 10000u, seed);
    return *driver_;
  }

  FFUInt32 hostFbo() const { return host_->name(); }

  // One host frame, compared before and after; answers the phases the frame showed.
  std::set<Phase> frame(FFInstanceID instance, const glstate::Snapshot& expected, uint32_t step = 16) {
    driver_->clock().advance(step);
    const glstate::Snapshot before = hostState();
    EXPECT_EQ(glstate::differences(expected, before), "") << "the host's state before the frame";
    EXPECT_EQ(driver_->processFrame(instance, *host_), FF_SUCCESS);
    const glstate::Snapshot after = hostState();
    std::set<Phase> phases = phasesOf(appOf(instance));
    std::string names;
    for (Phase phase : phases) names += std::string(phaseName(phase)) + "; ";
    EXPECT_EQ(glstate::differences(before, after), "") << "after a frame of: " << names;
    return phases;
  }

  // What the frame just drawn showed, read from the slots. A slot launched two-stage keeps its
  // twoStage flag through the first stage; the first dying spark clears it for the second.
  std::set<Phase> phasesOf(App& app) {
    std::set<Phase> phases;
    bool any = false;
    for (int s = 0; s < App::kSlotCount; ++s) {
      Firework& slot = app.slots[s];
      if (slot.getParticleCount() == 0) continue;
      any = true;
      if (!slot.exploded)
        phases.insert(kClimbing);
      else if (launchedTwoStage_[s])
        phases.insert(slot.twoStage ? kTwoStageFirst : kTwoStageSecond);
      else
        phases.insert(kSingleStage);
    }
    if (!any) phases.insert(kIdle);
    if (app.skyFlash && app.flashLevel > 0.0f) phases.insert(kSkyFlashing);
    return phases;
  }

  // Launches one rocket through the "shoot" event and notes which kind of burst it will make.
  void shoot(FFInstanceID instance, const glstate::Snapshot& expected) {
    App& app = appOf(instance);
    const int slot = app.nextSlot;
    shootValue_ = 1.0f - shootValue_;
    ASSERT_EQ(driver_->setParameter(instance, kShoot, shootValue_), FF_SUCCESS);
    frame(instance, expected);
    ASSERT_GT(app.slots[slot].getParticleCount(), 0);
    launchedTwoStage_[slot] = app.slots[slot].twoStage;
  }

  std::unique_ptr<headless::Framebuffer> host_;
  std::unique_ptr<PluginDriver> driver_;
  glstate::Snapshot defaults_;
  bool launchedTwoStage_[App::kSlotCount] = {};
  float shootValue_ = 0.0f;
};

TEST_F(HostGLState, EveryPhaseOfTheShowHandsTheDefaultStateBack) {
  PluginDriver& driver = startDriver(271828u);
  FFInstanceID instance = driver.instantiate(640, 480);
  ASSERT_NE(instance, nullptr);
  EXPECT_EQ(glstate::differences(defaults_, hostState()), "") << "after FF_INSTANTIATEGL";
  ASSERT_EQ(driver.setParameter(instance, kAutoShoot, 0.0f), FF_SUCCESS);
  ASSERT_EQ(driver.setParameter(instance, kOrbitSpeed, 0.9f), FF_SUCCESS);
  ASSERT_EQ(driver.setParameter(instance, kRotation, 0.3f), FF_SUCCESS);

  std::map<Phase, int> framesSeen;
  auto run = [&](int frames) {
    for (int i = 0; i < frames; ++i)
      for (Phase phase : frame(instance, defaults_, i % 3 == 0 ? 17 : 16)) ++framesSeen[phase];
  };
  run(30);  // the empty sky
  App& app = appOf(instance);
  for (int launch = 0; launch < 16; ++launch) {
    // The sky flashes for the second half of the launches, at the largest point size for some.
    if (launch == 8) {
      ASSERT_EQ(driver.setParameter(instance, kSkyFlash, 1.0f), FF_SUCCESS);
    }
    if (launch == 12) {
      ASSERT_EQ(driver.setParameter(instance, kParticleSize, 1.0f), FF_SUCCESS);
    }
    shoot(instance, defaults_);
    run(120);
    if (HasFailure()) break;
  }
  run(720);  // everything fades, second stages too; the sky is empty again
  EXPECT_EQ(countParticles(app).sparks, 0);

  for (Phase phase :
       {kIdle, kClimbing, kSingleStage, kTwoStageFirst, kTwoStageSecond, kSkyFlashing}) {
    std::printf("%-30s %5d frames\n", phaseName(phase), framesSeen[phase]);
    EXPECT_GT(framesSeen[phase], 0) << "no frame showed: " << phaseName(phase);
  }

  ASSERT_EQ(driver.deinstantiate(instance), FF_SUCCESS);
  EXPECT_EQ(glstate::differences(defaults_, hostState()), "") << "after FF_DEINSTANTIATEGL";
}

TEST_F(HostGLState, AHostsOwnStateComesBackUnchanged) {
  PluginDriver& driver = startDriver(161803u);
  const unsigned texture = makeHostStateNonDefault();
  const glstate::Snapshot hosts = hostState();
  ASSERT_NE(glstate::differences(defaults_, hosts), "");
  FFInstanceID instance = driver.instantiate(800, 600);
  ASSERT_NE(instance, nullptr);
  EXPECT_EQ(glstate::differences(hosts, hostState()), "") << "after FF_INSTANTIATEGL";
  ASSERT_EQ(driver.setParameter(instance, kSkyFlash, 1.0f), FF_SUCCESS);
  for (int i = 0; i < 400; ++i) frame(instance, hosts, 17);
  EXPECT_GT(countParticles(appOf(instance)).sparks, 0);
  ASSERT_EQ(driver.deinstantiate(instance), FF_SUCCESS);
  EXPECT_EQ(glstate::differences(hosts, hostState()), "") << "after FF_DEINSTANTIATEGL";
  releaseHostState(texture);
  EXPECT_EQ(glstate::differences(defaults_, hostState()), "");
}

TEST_F(HostGLState, InputTexturesOfAHostChangeNothing) {
  // Some hosts pass an input texture even to a source plugin; the plugin only notes it.
  PluginDriver& driver = startDriver(4u);
  FFInstanceID instance = driver.instantiate(640, 480);
  ASSERT_NE(instance, nullptr);
  FFGLTextureStruct input{320, 240, 512, 256, 12345u};
  FFGLTextureStruct* inputs[1] = {&input};
  for (int i = 0; i < 120; ++i) {
    driver.clock().advance(17);
    const glstate::Snapshot before = hostState();
    ProcessOpenGLStruct record{1, inputs, hostFbo()};
    EXPECT_EQ(driver.call(FF_PROCESSOPENGL, ffPointer(&record), instance).UIntValue, FF_SUCCESS);
    EXPECT_EQ(glstate::differences(before, hostState()), "") << "frame " << i;
  }
  ASSERT_EQ(driver.deinstantiate(instance), FF_SUCCESS);
}

}  // namespace
}  // namespace robustness
