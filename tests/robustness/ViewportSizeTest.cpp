// Instances of both modules at every viewport size a host can pass, shows run on each, and the
// host's state handed back; FFGL 2 hosts also change the size of a running instance. A viewport
// without an area shows only the sky while the show goes on. Under the sanitizers the sizes also
// meet the conversions to int on their way.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "bridge/ofFFGLWindow.h"
#include "scene/App.h"
#include "support/GLFixture.h"
#include "support/PluginDriver.h"
#include "support/ShowModules.h"
#include "support/ShowParameters.h"
#include "support/ShowProbe.h"

// How gtest writes a viewport in the names of the cases: "7 9 65536 65536".
void PrintTo(const FFGLViewportStruct& viewport, std::ostream* out) {
  *out << viewport.x << ' ' << viewport.y << ' ' << viewport.width << ' ' << viewport.height;
}

namespace robustness {
namespace {

using namespace show_parameters;
using namespace show_probe;

class ViewportSize
    : public GLFixture,
      public ::testing::WithParamInterface<std::tuple<ShowModule, FFGLViewportStruct>> {
 protected:
  const ShowModule& module() const { return std::get<0>(GetParam()); }
  const FFGLViewportStruct& viewport() const { return std::get<1>(GetParam()); }
  headless::Profile profile() const override { return module().profile; }

  // 240 frames with the sky flashing, after which the host's state is as before and the show
  // sound.
  void runShow(PluginDriver& driver, FFInstanceID instance) {
    const glstate::Snapshot before = hostState();
    for (int frame = 0; frame < 240; ++frame) {
      driver.clock().advance(frame % 3 == 0 ? 17 : 16);
      ASSERT_EQ(driver.processFrame(instance, hostFramebuffer()), FF_SUCCESS);
    }
    EXPECT_EQ(glstate::differences(before, hostState()), "");
    EXPECT_EQ(firstNonFinite(module().appOf(instance)), "");
    EXPECT_GT(countParticles(module().appOf(instance)).sparks, 0);
  }
};

TEST_P(ViewportSize, AShowRunsAndHandsTheHostsStateBack) {
  PluginDriver driver(module().entry, 40000u, 123u);
  const glstate::Snapshot defaults = hostState();
  FFInstanceID instance = driver.instantiate(viewport().width, viewport().height);
  ASSERT_NE(instance, nullptr);
  EXPECT_EQ(glstate::differences(defaults, hostState()), "") << "after FF_INSTANTIATEGL";
  ASSERT_EQ(driver.setParameter(instance, kSkyFlash, 1.0f), FF_SUCCESS);
  runShow(driver, instance);
  EXPECT_EQ(driver.deinstantiate(instance), FF_SUCCESS);
  EXPECT_EQ(glstate::differences(defaults, hostState()), "") << "after FF_DEINSTANTIATEGL";
}

// An FFGL 2 host resizes a running instance to each size: from the next frame on, its window
// answers the size as an instance made at that size does.
using ViewportResize = ViewportSize;

TEST_P(ViewportResize, TakesEffectAtTheNextFrame) {
  PluginDriver driver(module().entry, 40000u, 123u);
  FFInstanceID instance = driver.instantiate(kWidth, kHeight);
  ASSERT_NE(instance, nullptr);
  ASSERT_EQ(driver.setParameter(instance, kSkyFlash, 1.0f), FF_SUCCESS);
  ASSERT_EQ(driver.resize(instance, viewport().width, viewport().height), FF_SUCCESS);
  runShow(driver, instance);
  FFInstanceID madeAtTheSize = driver.instantiate(viewport().width, viewport().height);
  ASSERT_NE(madeAtTheSize, nullptr);
  const ofPoint resized = module().windowOf(instance).getWindowSize();
  const ofPoint made = module().windowOf(madeAtTheSize).getWindowSize();
  EXPECT_EQ(resized.x, made.x);
  EXPECT_EQ(resized.y, made.y);
  EXPECT_EQ(driver.deinstantiate(madeAtTheSize), FF_SUCCESS);
  EXPECT_EQ(driver.deinstantiate(instance), FF_SUCCESS);
}

// A viewport without an area has no aspect to project with: only the sky is drawn, while the sky
// flash decays and the orbit turns frame by frame as they do at any size.
using ZeroSizedViewport = ViewportSize;

TEST_P(ZeroSizedViewport, DrawsOnlyTheSkyWhileTheFlashAndTheOrbitGoOn) {
  constexpr int kFrames = 300;
  struct Seen {
    float flashLevel, orbitAngle;
  };
  // Runs the show at that size, frame by frame, answering what each frame left.
  auto run = [&](FFUInt32 width, FFUInt32 height, const std::function<void()>& eachFrame) {
    PluginDriver driver(module().entry, 40000u, 123u);
    FFInstanceID instance = driver.instantiate(width, height);
    EXPECT_NE(instance, nullptr);
    std::vector<Seen> seen;
    if (!instance) return seen;
    EXPECT_EQ(module().set(driver, instance, kSkyFlash, 1.0f), FF_SUCCESS);
    EXPECT_EQ(module().set(driver, instance, kOrbitSpeed, 90.0f), FF_SUCCESS);
    for (int frame = 0; frame < kFrames; ++frame) {
      // Launches of their own early on, for bursts that flash the sky.
      if (frame % 20 == 0 && frame < 120) {
        EXPECT_EQ(module().shoot(driver, instance), FF_SUCCESS);
      }
      driver.clock().advance(frame % 3 == 0 ? 17 : 16);
      EXPECT_EQ(driver.processFrame(instance, hostFramebuffer()), FF_SUCCESS);
      eachFrame();
      const App& app = module().appOf(instance);
      seen.push_back({app.flashLevel, app.orbitAngle});
    }
    EXPECT_GT(countParticles(module().appOf(instance)).sparks, 0);
    EXPECT_EQ(driver.deinstantiate(instance), FF_SUCCESS);
    return seen;
  };
  const std::vector<Seen> atFullSize = run(kWidth, kHeight, [] {});
  int drawn = 0;
  const std::vector<Seen> atZero = run(viewport().width, viewport().height, [&] {
    const std::vector<uint8_t> pixels = hostFramebuffer().readPixels();
    for (size_t i = 4; i < pixels.size(); ++i)
      if (pixels[i] != pixels[i % 4]) {
        ++drawn;
        break;
      }
  });
  EXPECT_EQ(drawn, 0) << "frames with more than the sky";
  ASSERT_EQ(atZero.size(), atFullSize.size());
  float brightest = 0.0f;
  for (size_t i = 0; i < atZero.size(); ++i) {
    EXPECT_EQ(atZero[i].flashLevel, atFullSize[i].flashLevel) << "frame " << i;
    EXPECT_EQ(atZero[i].orbitAngle, atFullSize[i].orbitAngle) << "frame " << i;
    brightest = std::max(brightest, atZero[i].flashLevel);
  }
  EXPECT_GT(brightest, 0.0f) << "no burst flashed the sky";
  EXPECT_NE(atZero.back().orbitAngle, 0.0f);
}

std::string caseName(const ::testing::TestParamInfo<ViewportSize::ParamType>& info) {
  const FFGLViewportStruct& v = std::get<1>(info.param);
  return showModuleName(std::get<0>(info.param)) + "_" + std::to_string(v.width) + "x" +
         std::to_string(v.height);
}

const auto kSizes =
    ::testing::Values(FFGLViewportStruct{0, 0, 0, 0}, FFGLViewportStruct{0, 0, 1, 1},
                      FFGLViewportStruct{0, 0, 0, 480}, FFGLViewportStruct{0, 0, 640, 0},
                      FFGLViewportStruct{7, 9, 65536, 65536}, FFGLViewportStruct{0, 0, 1u << 24, 3},
                      FFGLViewportStruct{0, 0, 0x80000000u, 0x80000000u},
                      FFGLViewportStruct{0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu});

// Regression: a width or height from 2^31 - 64 up to 2^31 - 1 is held as the float 2^31, which
// the window queries turned back into an int that cannot hold it (undefined behaviour, reported
// by the undefined-behaviour sanitizer); the queries now answer the largest int.
const auto kLargestSigned = ::testing::Values(FFGLViewportStruct{0, 0, 0x7FFFFFFFu, 480},
                                              FFGLViewportStruct{0, 0, 640, 0x7FFFFFC0u});

INSTANTIATE_TEST_SUITE_P(Sizes, ViewportSize,
                         ::testing::Combine(::testing::Values(ffgl15Show(), ffgl21Show()), kSizes),
                         caseName);
INSTANTIATE_TEST_SUITE_P(LargestSigned, ViewportSize,
                         ::testing::Combine(::testing::Values(ffgl15Show(), ffgl21Show()),
                                            kLargestSigned),
                         caseName);
INSTANTIATE_TEST_SUITE_P(Sizes, ZeroSizedViewport,
                         ::testing::Combine(::testing::Values(ffgl15Show(), ffgl21Show()),
                                            ::testing::Values(FFGLViewportStruct{0, 0, 0, 0},
                                                              FFGLViewportStruct{0, 0, 640, 0},
                                                              FFGLViewportStruct{0, 0, 0, 480})),
                         caseName);
INSTANTIATE_TEST_SUITE_P(Sizes, ViewportResize,
                         ::testing::Combine(::testing::Values(ffgl21Show()), kSizes), caseName);
INSTANTIATE_TEST_SUITE_P(LargestSigned, ViewportResize,
                         ::testing::Combine(::testing::Values(ffgl21Show()), kLargestSigned),
                         caseName);

}  // namespace
}  // namespace robustness
