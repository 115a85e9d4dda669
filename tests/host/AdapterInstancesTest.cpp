// The frame clock as the app sees it through the adapter, and several instances in one host, each
// with its own app, size and clock, driven by a hand-set millisecond clock.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "host/AdapterGL.h"
#include "support/InjectedClock.h"

namespace {

class AdapterClock : public AdapterGL {
 protected:
  static constexpr uint32_t kStart = 100000;

  // A host frame at a moment given in milliseconds after kStart.
  FFResult frameAt(ofFFGLPlugin& plugin, uint32_t milliseconds) {
    clock.set(kStart + milliseconds);
    return frame(plugin);
  }
  FFResult startAt(ofFFGLPlugin& plugin, uint32_t milliseconds, FFUInt32 width, FFUInt32 height) {
    clock.set(kStart + milliseconds);
    return start(plugin, width, height);
  }

  static double interval(int32_t fromMs, int32_t toMs) {
    return static_cast<double>(InjectedClock::seconds(toMs)) - InjectedClock::seconds(fromMs);
  }

  static std::vector<double> drawFrameTimes(const ProbeApp& app) {
    std::vector<double> times;
    for (const auto& view : app.draws) times.push_back(view.frameTime);
    return times;
  }

  InjectedClock clock{kStart};
};

TEST_F(AdapterClock, TheAppSeesZeroUntilTheFirstDrawHasFinished) {
  ProbedPlugin probe;
  ASSERT_EQ(startAt(*probe.plugin, 0, 640, 480), FF_SUCCESS);
  ASSERT_EQ(frameAt(*probe.plugin, 16), FF_SUCCESS);
  ASSERT_EQ(frameAt(*probe.plugin, 36), FF_SUCCESS);
  ASSERT_EQ(frameAt(*probe.plugin, 36), FF_SUCCESS);  // same millisecond
  ASSERT_EQ(frameAt(*probe.plugin, 50), FF_SUCCESS);

  EXPECT_EQ(probe.app->updateFrameTimes,
            (std::vector<double>{0.0, 0.0, interval(0, 16), interval(16, 36), 0.0}));
  EXPECT_EQ(drawFrameTimes(*probe.app),
            (std::vector<double>{0.0, interval(0, 16), interval(16, 36), 0.0}));
  EXPECT_EQ(probe->getWindow()->getLastFrameTime(), interval(36, 50));
  EXPECT_EQ(probe->getWindow()->getFrameNumber(), 4);
}

TEST_F(AdapterClock, ASecondStartGLOfAnInstanceBeginsAgain) {
  ProbedPlugin probe;
  ASSERT_EQ(startAt(*probe.plugin, 0, 640, 480), FF_SUCCESS);
  ASSERT_EQ(frameAt(*probe.plugin, 16), FF_SUCCESS);
  ASSERT_EQ(frameAt(*probe.plugin, 40), FF_SUCCESS);

  ASSERT_EQ(startAt(*probe.plugin, 1000, 320, 200), FF_SUCCESS);
  EXPECT_EQ(probe->getWindow()->getFrameNumber(), 0);
  EXPECT_EQ(probe.app->updateFrameTimes.back(), 0.0);
  ASSERT_EQ(frameAt(*probe.plugin, 1010), FF_SUCCESS);
  ASSERT_EQ(frameAt(*probe.plugin, 1030), FF_SUCCESS);

  EXPECT_EQ(probe.app->log,
            (std::vector<std::string>{"setup", "update", "update", "draw", "update", "draw",
                                      "setup", "update", "update", "draw", "update", "draw"}));
  ASSERT_EQ(probe.app->draws.size(), 4u);
  EXPECT_EQ(probe.app->draws[2].frameTime, 0.0);
  EXPECT_EQ(probe.app->draws[3].frameTime, interval(0, 10));  // measured from the new start
  EXPECT_EQ(probe.app->draws[3].width, 320);
  EXPECT_EQ(probe.app->draws[3].height, 200);
}

// Two instances of different sizes, their calls interleaved as a host makes them.
class TwoInstances : public AdapterClock {
 protected:
  void SetUp() override {
    AdapterClock::SetUp();
    ASSERT_EQ(startAt(*a.plugin, 0, 640, 480), FF_SUCCESS);
    ASSERT_EQ(frameAt(*a.plugin, 490), FF_SUCCESS);
    // A's clock has run 490 ms when B starts; B's start must not restart it.
    ASSERT_EQ(startAt(*b.plugin, 500, 320, 200), FF_SUCCESS);
    ASSERT_EQ(frameAt(*a.plugin, 516), FF_SUCCESS);
    ASSERT_EQ(frameAt(*b.plugin, 530), FF_SUCCESS);
    ASSERT_EQ(frameAt(*a.plugin, 540), FF_SUCCESS);
    ASSERT_EQ(frameAt(*b.plugin, 550), FF_SUCCESS);
  }

  ProbedPlugin a, b;
};

TEST_F(TwoInstances, EachAppSeesItsOwnSizeFrameTimeAndClock) {
  ASSERT_EQ(a.app->draws.size(), 3u);
  ASSERT_EQ(b.app->draws.size(), 2u);
  for (const auto& view : a.app->draws) {
    EXPECT_EQ(view.width, 640);
    EXPECT_EQ(view.height, 480);
  }
  for (const auto& view : b.app->draws) {
    EXPECT_EQ(view.width, 320);
    EXPECT_EQ(view.height, 200);
  }
  EXPECT_EQ(drawFrameTimes(*a.app),
            (std::vector<double>{0.0, interval(0, 490), interval(490, 516)}));
  EXPECT_GT(a.app->draws[2].frameTime, 0.0);
  EXPECT_EQ(drawFrameTimes(*b.app), (std::vector<double>{0.0, interval(0, 30)}));
  EXPECT_EQ(a.app->draws[2].elapsed, InjectedClock::seconds(540));
  EXPECT_EQ(b.app->draws[1].elapsed, InjectedClock::seconds(50));
  EXPECT_EQ(a->getWindow()->getFrameNumber(), 3);
  EXPECT_EQ(b->getWindow()->getFrameNumber(), 2);

  // B's draws happen in B's own pixel space.
  const gltest::Vec4 corner = gltest::transform(b.app->draws[1].projection, {320, 200, 0, 1});
  EXPECT_NEAR(corner[0], 1.0, 1e-6);
  EXPECT_NEAR(corner[1], -1.0, 1e-6);
}

TEST_F(TwoInstances, EveryCallRunsWithItsOwnInstanceCurrent) {
  // B was called last; A's write and stop must reach A's app and window.
  std::vector<const void*> current;
  a.app->onChanged = [&] {
    current.push_back(ofGetAppPtr());
    current.push_back(ofGetWindowPtr());
  };
  a.app->onExit = a.app->onChanged;
  const SetParameterStruct write = floatValue(ProbeApp::kPower, 0.5f);
  ASSERT_EQ(a->setParameter(&write), FF_SUCCESS);
  ASSERT_EQ(a->stopGL(), FF_SUCCESS);
  const void* app = a.app;
  const void* window = a->getWindow();
  EXPECT_EQ(current, (std::vector<const void*>{app, window, app, window}));
}

TEST_F(TwoInstances, DestroyingTheCurrentInstanceLeavesTheOtherRunning) {
  // B was called last, so its app and window are the current ones.
  ASSERT_EQ(ofGetAppPtr(), b.app);
  const uintptr_t bApp = reinterpret_cast<uintptr_t>(b.app);
  const uintptr_t bWindow = reinterpret_cast<uintptr_t>(b->getWindow());
  ASSERT_EQ(b->stopGL(), FF_SUCCESS);
  b.plugin.reset();

  EXPECT_NE(reinterpret_cast<uintptr_t>(ofGetAppPtr()), bApp);
  EXPECT_NE(reinterpret_cast<uintptr_t>(ofGetWindowPtr()), bWindow);
  EXPECT_FALSE(ofGetWidth() == 320 && ofGetHeight() == 200);

  ASSERT_EQ(frameAt(*a.plugin, 600), FF_SUCCESS);
  ASSERT_EQ(frameAt(*a.plugin, 620), FF_SUCCESS);
  ASSERT_EQ(a.app->draws.size(), 5u);
  EXPECT_EQ(a.app->draws[3].frameTime, interval(516, 540));
  EXPECT_EQ(a.app->draws[4].frameTime, interval(540, 600));
  EXPECT_EQ(a.app->draws[4].width, 640);
  EXPECT_EQ(ofGetAppPtr(), a.app);
}

// Only the destructor runs here: stopGL would make B current again.
TEST_F(TwoInstances, DestroyingAnInstanceThatIsNotCurrentLeavesTheCurrentOneAlone) {
  ASSERT_EQ(frameAt(*a.plugin, 560), FF_SUCCESS);  // A is now the current one
  b.plugin.reset();

  EXPECT_EQ(ofGetAppPtr(), a.app);
  EXPECT_EQ(ofGetWindowPtr(), a->getWindow());
  EXPECT_EQ(ofGetWidth(), 640);
  ASSERT_EQ(frameAt(*a.plugin, 580), FF_SUCCESS);
  EXPECT_EQ(a.app->draws.back().frameTime, interval(540, 560));
}

}  // namespace
