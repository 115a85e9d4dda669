// The GL state a host gets back from every call, in every phase of the show, from both modules.
//
// Both FFGL standards have the host call a plugin with GL in its default state and the plugin
// hand it back so, apart from the host's framebuffer binding and viewport, which must be the
// host's own again. A wide snapshot (of the compatibility set for the FFGL 1.5 module, of the
// core-profile set for the FFGL 2.1 module) is compared before and after each call and with GL's
// defaults: instantiation, frames while the sky is empty, while a rocket climbs, during
// single-stage bursts, during both stages of two-stage bursts and during a sky flash, and
// destruction. A host that keeps some state of its own must get that back too: under FFGL 1.5
// anything (a texture bound, blending on, matrices pushed), under FFGL 2 what the default list
// leaves out (its viewport, scissor box, stencil, clear values, pixel store, ...).
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "robustness/HostOwnState.h"
#include "scene/App.h"
#include "support/GLFixture.h"
#include "support/PluginDriver.h"
#include "support/ShowModules.h"
#include "support/ShowParameters.h"
#include "support/ShowProbe.h"

namespace robustness {
namespace {

using namespace show_parameters;
using namespace show_probe;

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

class HostGLState : public GLFixture, public ::testing::WithParamInterface<ShowModule> {
 protected:
  headless::Profile profile() const override { return GetParam().profile; }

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
    driver_ = std::make_unique<PluginDriver>(GetParam().entry, 10000u, seed);
    return *driver_;
  }

  FFUInt32 hostFbo() const { return host_->name(); }
  App& appOf(FFInstanceID instance) { return GetParam().appOf(instance); }
  // FF_SETPARAMETER of a field value, which must succeed.
  void set(FFInstanceID instance, Parameter parameter, float value) {
    ASSERT_EQ(GetParam().set(*driver_, instance, parameter, value), FF_SUCCESS) << parameter;
  }

  // The state after a call: the host's own, and, where the host holds GL's defaults, those.
  void expectHostsState(const glstate::Snapshot& expected, const std::string& after) {
    const glstate::Snapshot now = hostState();
    EXPECT_EQ(glstate::differences(expected, now), "") << "after " << after;
    if (&expected == &defaults_) {
      EXPECT_EQ(glstate::differencesFromDefaults(now), "") << "after " << after;
    }
  }

  // One host frame, compared before and after; answers the phases the frame showed.
  std::set<Phase> frame(FFInstanceID instance, const glstate::Snapshot& expected,
                        uint32_t step = 16) {
    driver_->clock().advance(step);
    const glstate::Snapshot before = hostState();
    EXPECT_EQ(glstate::differences(expected, before), "") << "the host's state before the frame";
    EXPECT_EQ(driver_->processFrame(instance, *host_), FF_SUCCESS);
    std::set<Phase> phases = phasesOf(appOf(instance));
    std::string names;
    for (Phase phase : phases) names += std::string(phaseName(phase)) + "; ";
    expectHostsState(expected, "a frame of: " + names);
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
    ASSERT_EQ(GetParam().shoot(*driver_, instance), FF_SUCCESS);
    frame(instance, expected);
    ASSERT_GT(app.slots[slot].getParticleCount(), 0);
    launchedTwoStage_[slot] = app.slots[slot].twoStage;
  }

  std::unique_ptr<headless::Framebuffer> host_;
  std::unique_ptr<PluginDriver> driver_;
  glstate::Snapshot defaults_;
  bool launchedTwoStage_[App::kSlotCount] = {};
};

TEST_P(HostGLState, EveryPhaseOfTheShowHandsTheDefaultStateBack) {
  PluginDriver& driver = startDriver(271828u);
  FFInstanceID instance = driver.instantiate(640, 480);
  ASSERT_NE(instance, nullptr);
  expectHostsState(defaults_, "FF_INSTANTIATEGL");
  set(instance, kAutoShoot, 0.0f);
  set(instance, kOrbitSpeed, 144.0f);  // degrees per second
  set(instance, kRotation, -36.0f);    // degrees

  std::map<Phase, int> framesSeen;
  auto run = [&](int frames) {
    for (int i = 0; i < frames; ++i)
      for (Phase phase : frame(instance, defaults_, i % 3 == 0 ? 17 : 16)) ++framesSeen[phase];
  };
  run(30);  // the empty sky
  App& app = appOf(instance);
  for (int launch = 0; launch < 16; ++launch) {
    // The sky flashes for the second half of the launches, at the largest point size for some.
    if (launch == 8) set(instance, kSkyFlash, 1.0f);
    if (launch == 12) set(instance, kParticleSize, 130.0f);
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
  expectHostsState(defaults_, "FF_DEINSTANTIATEGL");
}

TEST_P(HostGLState, AHostsOwnStateComesBackUnchanged) {
  PluginDriver& driver = startDriver(161803u);
  std::function<void()> release;
  if (GetParam().profile == headless::Profile::Core41) {
    const CoreHostState found = makeCoreHostStateNonDefault();
    release = [found] { releaseCoreHostState(found); };
  } else {
    const unsigned texture = makeHostStateNonDefault();
    release = [texture] { releaseHostState(texture); };
  }
  const glstate::Snapshot hosts = hostState();
  ASSERT_NE(glstate::differences(defaults_, hosts), "");
  FFInstanceID instance = driver.instantiate(800, 600);
  ASSERT_NE(instance, nullptr);
  expectHostsState(hosts, "FF_INSTANTIATEGL");
  set(instance, kSkyFlash, 1.0f);
  for (int i = 0; i < 400; ++i) frame(instance, hosts, 17);
  EXPECT_GT(countParticles(appOf(instance)).sparks, 0);
  ASSERT_EQ(driver.deinstantiate(instance), FF_SUCCESS);
  expectHostsState(hosts, "FF_DEINSTANTIATEGL");
  release();
  EXPECT_EQ(glstate::differences(defaults_, hostState()), "");
}

TEST_P(HostGLState, InputTexturesOfAHostChangeNothing) {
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

INSTANTIATE_TEST_SUITE_P(Modules, HostGLState, ::testing::Values(ffgl15Show(), ffgl21Show()),
                         [](const auto& info) { return showModuleName(info.param); });

}  // namespace
}  // namespace robustness
