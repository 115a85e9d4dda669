// Instances at every viewport size a host can pass, shows run on each, and the host's state
// handed back. Under the sanitizers the sizes also meet the conversions to int on their way.
#include <gtest/gtest.h>

#include "bridge/ofFFGLWindow.h"
#include "platform/ffgl/FFGLEntry.h"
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

class ViewportSize : public GLFixture, public ::testing::WithParamInterface<FFGLViewportStruct> {};

TEST_P(ViewportSize, AShowRunsAndHandsTheHostsStateBack) {
  PluginDriver driver(&plugMain, 40000u, 123u);
  const FFGLViewportStruct& viewport = GetParam();
  const glstate::Snapshot defaults = hostState();
  FFInstanceID instance = driver.instantiate(viewport.width, viewport.height);
  ASSERT_NE(instance, nullptr);
  ASSERT_EQ(driver.setParameter(instance, kSkyFlash, 1.0f), FF_SUCCESS);
  for (int frame = 0; frame < 240; ++frame) {
    driver.clock().advance(frame % 3 == 0 ? 17 : 16);
    ASSERT_EQ(driver.processFrame(instance, hostFramebuffer()), FF_SUCCESS);
  }
  EXPECT_EQ(glstate::differences(defaults, hostState()), "");
  EXPECT_EQ(firstNonFinite(appOf(instance)), "");
  EXPECT_GT(countParticles(appOf(instance)).sparks, 0);
  EXPECT_EQ(driver.deinstantiate(instance), FF_SUCCESS);
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, ViewportSize,
    ::testing::Values(FFGLViewportStruct{0, 0, 0, 0}, FFGLViewportStruct{0, 0, 1, 1},
                      FFGLViewportStruct{0, 0, 0, 480}, FFGLViewportStruct{0, 0, 640, 0},
                      FFGLViewportStruct{7, 9, 65536, 65536}, FFGLViewportStruct{0, 0, 1u << 24, 3},
                      FFGLViewportStruct{0, 0, 0x80000000u, 0x80000000u},
                      FFGLViewportStruct{0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu}));

// Regression: a width or height from 2^31 - 64 up to 2^31 - 1 is held as the float 2^31, which
// the window queries turned back into an int that cannot hold it (undefined behaviour, reported
// by the undefined-behaviour sanitizer); the queries now answer the largest int.
INSTANTIATE_TEST_SUITE_P(LargestSigned, ViewportSize,
                         ::testing::Values(FFGLViewportStruct{0, 0, 0x7FFFFFFFu, 480},
                                           FFGLViewportStruct{0, 0, 640, 0x7FFFFFC0u}));

}  // namespace
}  // namespace robustness
