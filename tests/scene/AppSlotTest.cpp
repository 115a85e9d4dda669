// Where launches go, in both plugins linked into this program: the FFGL 1.5 plugin takes the
// slots in turn, whatever they still show; the FFGL 2 plugin spares the lit bursts, so that no
// launch removes more than a twentieth of the points the frame before drew.
#include <gtest/gtest.h>

#include <string>

#include "scene/App.h"
#include "support/GLFixture.h"
#include "support/PluginDriver.h"
#include "support/ShowModules.h"
#include "support/ShowParameters.h"
#include "support/ShowWatch.h"

namespace {

using namespace show_parameters;

class SlotUse : public GLFixture, public testing::WithParamInterface<const ShowModule*> {
 protected:
  headless::Profile profile() const override { return GetParam()->profile; }
};

// Fifteen presses of "shoot" 0.2 s apart fill every slot with a lit burst; a sixteenth at 3.4 s
// finds them all still lit.
TEST_P(SlotUse, ASixteenthLaunchOverFifteenLitBursts) {
  const ShowModule& module = *GetParam();
  PluginDriver driver(module.entry, 3'000'000u, 2468u);
  headless::Framebuffer target(160, 90);
  DrivenInstance show(driver, target);
  ASSERT_EQ(module.set(driver, show.id(), kAutoShoot, 0.0f), FF_SUCCESS);
  ASSERT_EQ(module.set(driver, show.id(), kParticleSize, 5.0f), FF_SUCCESS);
  App& app = module.appOf(show.id());
  ShowWatch watch(app);
  int launches = 0, worstCut = 0, pointsBeforeWorst = 0;
  for (int frame = 0; frame < 300; ++frame) {  // 20 ms a frame: 6 s
    const bool press = (frame % 10 == 0 && frame < 150) || frame == 170;
    if (press) {
      ASSERT_EQ(module.shoot(driver, show.id()), FF_SUCCESS);
    }
    watch.before();
    ASSERT_EQ(show.frame(20), FF_SUCCESS);
    const FrameEvents events = watch.after();
    launches += events.launches;
    if (events.mostCut > worstCut) {
      worstCut = events.mostCut;
      pointsBeforeWorst = events.pointsBefore;
    }
  }
  hostFramebuffer().bind();
  if (module.actualValues) {
    // The FFGL 2 plugin: the sixteenth is let go (or finds next to nothing to clear).
    EXPECT_TRUE(worstCut == 0 || worstCut * 20 < pointsBeforeWorst)
        << worstCut << " of " << pointsBeforeWorst;
    EXPECT_GE(launches, App::kSlotCount);
  } else {
    // The FFGL 1.5 plugin: the sixteenth takes slot 0 and clears its burst.
    EXPECT_EQ(launches, App::kSlotCount + 1);
    EXPECT_GT(worstCut, 1000) << "slot 0's burst was cleared";
  }
}

INSTANTIATE_TEST_SUITE_P(Modules, SlotUse, testing::Values(&ffgl15Show(), &ffgl21Show()),
                         [](const testing::TestParamInfo<const ShowModule*>& info) {
                           return std::string(info.param->name);
                         });

}  // namespace
