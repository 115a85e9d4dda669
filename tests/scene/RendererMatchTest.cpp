// The same seeded show drawn by both modules, frame by frame: the FFGL 1.5 plugin with
// fixed-function GL in a compatibility context and the FFGL 2.1 plugin with its core-profile
// renderer in a 4.1 core context, both linked into this program (ffgl::plugMain and
// ffgl2::plugMain) on one injected clock and one seed. The shows are identical record for record;
// the pictures differ only by the two rasterisations of the same sprites, within a bound
// measured here.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "bridge/AppParameter.h"
#include "bridge/ofFFGLWindow.h"
#include "scene/App.h"
#include "support/GLFixture.h"
#include "support/PluginDriver.h"
#include "support/ShowModules.h"
#include "support/ShowParameters.h"
#include "support/ShowProbe.h"

namespace {

using namespace show_parameters;

constexpr int kWidth = 320;
constexpr int kHeight = 240;
constexpr int kFrames = 360;  // six seconds at 60 frames a second
constexpr uint32_t kClockStart = 3'000'000u;
constexpr uint32_t kSeed = 8675309u;

// How two pictures of one frame differ, over every channel of every pixel.
struct FrameDifference {
  double meanChannel = 0.0;   // mean absolute difference of a channel, 0..255
  int largestChannel = 0;     // the largest, 0..255
  double differingShare = 0;  // pixels with a channel more than 8 apart, of all pixels
  int litFixed = 0;           // pixels with a colour channel above 32, in each picture
  int litCore = 0;
};

FrameDifference compare(const std::vector<uint8_t>& fixed, const std::vector<uint8_t>& core) {
  FrameDifference d;
  double sum = 0.0;
  int differing = 0;
  for (size_t i = 0; i < fixed.size(); i += 4) {
    int worst = 0;
    for (size_t c = 0; c < 4; ++c) {
      const int difference = std::abs(fixed[i + c] - core[i + c]);
      sum += difference;
      worst = std::max(worst, difference);
    }
    d.largestChannel = std::max(d.largestChannel, worst);
    differing += worst > 8;
    d.litFixed += std::max({fixed[i], fixed[i + 1], fixed[i + 2]}) > 32;
    d.litCore += std::max({core[i], core[i + 1], core[i + 2]}) > 32;
  }
  const double pixels = static_cast<double>(fixed.size() / 4);
  d.meanChannel = sum / (pixels * 4);
  d.differingShare = differing / pixels;
  return d;
}

// One module's instance, in its own context and framebuffer.
struct Side {
  const ShowModule& module;
  headless::GLContext& context;
  std::unique_ptr<PluginDriver> driver;
  std::unique_ptr<headless::Framebuffer> target;
  FFInstanceID instance = nullptr;

  void instantiate() {
    context.makeCurrent();
    target = std::make_unique<headless::Framebuffer>(kWidth, kHeight);
    instance = driver->instantiate(kWidth, kHeight);
  }
  std::vector<uint8_t> frame() {
    context.makeCurrent();
    target->bind();
    EXPECT_EQ(driver->processFrame(instance, *target), FF_SUCCESS) << module.name;
    return target->readPixels();
  }
  void finish() {
    context.makeCurrent();
    EXPECT_EQ(driver->deinstantiate(instance), FF_SUCCESS) << module.name;
    target.reset();
  }
  App& app() { return module.appOf(instance); }
  uint64_t state() { return show_probe::fingerprint(app(), module.windowOf(instance)); }
};

class RendererMatch : public GLFixture {};

// A lively show: automatic launches and three manual ones, the sky flashing, the camera tilted
// by 20 degrees and orbiting at 30 degrees a second, points at 1.5 times the default size.
TEST_F(RendererMatch, BothModulesDrawTheSameSeededShowAlike) {
  auto fixedDriver = std::make_unique<PluginDriver>(ffgl15Show().entry, kClockStart, kSeed);
  auto coreDriver = std::make_unique<PluginDriver>(ffgl21Show().entry, fixedDriver->clock());
  Side fixed{ffgl15Show(), context(headless::Profile::Compatibility), std::move(fixedDriver),
             nullptr, nullptr};
  Side core{ffgl21Show(), context(headless::Profile::Core41), std::move(coreDriver), nullptr,
            nullptr};
  fixed.instantiate();
  core.instantiate();
  ASSERT_TRUE(fixed.instance && core.instance);

  const ShowModule& ffgl15 = fixed.module;
  ffgl15.set(*fixed.driver, fixed.instance, kRotation, 20.0f);
  ffgl15.set(*fixed.driver, fixed.instance, kOrbitSpeed, 30.0f);
  ffgl15.set(*fixed.driver, fixed.instance, kParticleSize, 52.5f);
  ffgl15.set(*fixed.driver, fixed.instance, kSkyFlash, 1.0f);
  core.module.set(*core.driver, core.instance, kSkyFlash, 1.0f);
  // The FFGL 1.5 module's sizes are pixels at every output size.
  core.module.set(*core.driver, core.instance, kScaleToOutput, 0.0f);
  // Every float goes to the FFGL 2 plugin as the very value the FFGL 1.5 plugin made of its
  // 0..1 value, so that both shows compute with the same numbers.
  for (FFUInt32 i = 0; i < kParameterCount; ++i) {
    const AppParameter& parameter = *fixed.app().getParameterAt(static_cast<int>(i));
    if (parameter.getKind() == PARAM_FLOAT) {
      ASSERT_EQ(core.driver->setParameter(core.instance, i, parameter.getFloat()), FF_SUCCESS);
    }
  }
  ASSERT_EQ(fixed.state(), core.state()) << "the shows start alike";

  FrameDifference worst;
  double meanSum = 0.0, litRatioLow = 2.0, litRatioHigh = 0.0;
  int litFrames = 0;
  for (int frame = 0; frame < kFrames; ++frame) {
    if (frame == 10 || frame == 100 || frame == 200) {
      ASSERT_EQ(ffgl15.shoot(*fixed.driver, fixed.instance), FF_SUCCESS);
      ASSERT_EQ(core.module.shoot(*core.driver, core.instance), FF_SUCCESS);
    }
    fixed.driver->clock().advance(frame % 3 == 0 ? 17 : 16);
    const std::vector<uint8_t> fixedPicture = fixed.frame();
    const std::vector<uint8_t> corePicture = core.frame();
    ASSERT_EQ(fixed.state(), core.state()) << "the shows part at frame " << frame;

    const FrameDifference d = compare(fixedPicture, corePicture);
    meanSum += d.meanChannel;
    worst.meanChannel = std::max(worst.meanChannel, d.meanChannel);
    worst.largestChannel = std::max(worst.largestChannel, d.largestChannel);
    worst.differingShare = std::max(worst.differingShare, d.differingShare);
    if (d.litFixed >= 200) {
      ++litFrames;
      const double ratio = static_cast<double>(d.litCore) / d.litFixed;
      litRatioLow = std::min(litRatioLow, ratio);
      litRatioHigh = std::max(litRatioHigh, ratio);
    }
  }
  fixed.finish();
  core.finish();
  hostFramebuffer().bind();

  const double mean = meanSum / kFrames;
  std::printf(
      "mean channel difference %.4f (worst frame %.4f), largest %d, pixels more than 8 apart "
      "%.4f%% at most, lit pixels core/fixed %.4f..%.4f over %d frames\n",
      mean, worst.meanChannel, worst.largestChannel, 100.0 * worst.differingShare, litRatioLow,
      litRatioHigh, litFrames);
  RecordProperty("mean_channel_difference", std::to_string(mean));
  RecordProperty("largest_channel_difference", worst.largestChannel);

  // Measured with Mesa 22.3's llvmpipe: mean channel difference 0.65 of 255 over the 360
  // frames, 2.27 in the worst frame; at most 14.6 % of a frame's pixels more than 8 apart (a
  // single channel up to 179, at the rim of a sprite); the core renderer lights 0.90 to 1.00
  // times the pixels of the fixed-function one in each of the 250 frames with at least 200 lit.
  //
  // All of it has one cause: Mesa's fixed-function pipeline takes the distance in the point-size
  // rule as |z| in eye space, where the core renderer's shader takes the distance from the eye,
  // as OpenGL's point-size attenuation is defined (and, most likely, as the drivers of the
  // Windows hosts the FFGL 1.5 module runs on compute it). Points away from the view axis are
  // therefore a little smaller in the core picture, never larger. With |z| in the shader instead,
  // the two pictures agree to 2 levels in every channel of every frame. The bounds leave a margin
  // over those figures and still catch a renderer that loses the doubled size of a burst, a colour
  // channel or the sky flash.
  EXPECT_GT(litFrames, kFrames / 2) << "the show was lively";
  EXPECT_LT(mean, 1.0);
  EXPECT_LT(worst.meanChannel, 3.0);
  EXPECT_LT(worst.differingShare, 0.20);
  EXPECT_GT(litRatioLow, 0.85);
  EXPECT_LT(litRatioHigh, 1.02);
}

}  // namespace
