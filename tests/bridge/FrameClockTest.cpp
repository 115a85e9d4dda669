// The plugin window as the framework's current window: the size it reports, how it runs the app,
// and its frame clock driven by a hand-set millisecond clock or by the host's time, and by the
// former again for frames the host sends no time for.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <thread>
#include <vector>

#include "bridge/ClipClock.h"
#include "bridge/ofFFGLWindow.h"
#include "platform/of/ofAppRunner.h"
#include "platform/of/ofBaseApp.h"
#include "support/InjectedClock.h"

namespace {

// Records each hook and the frame time the framework reports inside it.
class RecordingApp : public ofBaseApp {
 public:
  void setup() override { log.push_back("setup"); }
  void update() override {
    log.push_back("update");
    updateFrameTimes.push_back(ofGetLastFrameTime());
  }
  void draw() override {
    log.push_back("draw");
    drawFrameTimes.push_back(ofGetLastFrameTime());
  }

  std::vector<std::string> log;
  std::vector<double> updateFrameTimes;
  std::vector<double> drawFrameTimes;
};

class FrameClock : public ::testing::Test {
 protected:
  static constexpr uint32_t kStart = 50000;  // the clock runs before GL start; the base moves

  void SetUp() override { ofSetCurrentContext(&context); }
  void TearDown() override { ofSetCurrentContext(nullptr); }

  // What the adapter's GL start does: install the window with the viewport, then run the app.
  void glStart(ofFFGLWindow& w, uint32_t at) {
    clock.set(at);
    ofSetupOpenGL(&w, 640, 480, 0);
    ofRunApp(&app);
  }

  // One host frame ending `milliseconds` after the clock base of the latest GL start.
  void frameEndingAt(int32_t milliseconds) {
    clock.set(base + static_cast<uint32_t>(milliseconds));
    window.updateApp();
    window.drawApp();
  }

  // One frame of an FFGL 2 host that sends its time: the time, then the frame as the adapter
  // runs it, the update left out where the window says so, ending `milliseconds` after the base.
  void hostFrame(double hostSeconds, int32_t milliseconds) {
    window.setHostTime(hostSeconds);
    clock.set(base + static_cast<uint32_t>(milliseconds));
    if (window.startFrame()) window.updateApp();
    window.drawApp();
  }

  // The same, for a frame the host sends no time for.
  void frameWithoutTime(int32_t milliseconds) {
    clock.set(base + static_cast<uint32_t>(milliseconds));
    if (window.startFrame()) window.updateApp();
    window.drawApp();
  }

  static double interval(int32_t fromMs, int32_t toMs) {
    return static_cast<double>(InjectedClock::seconds(toMs)) - InjectedClock::seconds(fromMs);
  }

  InjectedClock clock{0};  // the system clocks come back when the test ends
  ofFrameworkContext context;
  RecordingApp app;
  ofFFGLWindow window;
  uint32_t base = kStart;
};

TEST_F(FrameClock, RunAppRunsOneSetupAndOneUpdateAndNeverDraws) {
  glStart(window, kStart);
  EXPECT_EQ(app.log, (std::vector<std::string>{"setup", "update"}));
  EXPECT_EQ(ofGetAppPtr(), &app);
  EXPECT_EQ(ofGetWindowPtr(), &window);
  EXPECT_EQ(window.getFrameNumber(), 0);
}

// The current app, window and clock base are the calling thread's: another thread, which made
// none current, answers from the default context, and its restart of the clock moves none of
// this thread's.
TEST_F(FrameClock, TheCurrentContextIsTheCallingThreads) {
  glStart(window, kStart);
  const ofFrameworkContext* otherThreads = nullptr;
  ofBaseApp* otherApp = &app;
  ofAppBaseWindow* otherWindow = &window;
  int otherWidth = -1;
  std::thread([&] {
    otherThreads = &ofGetCurrentContext();
    otherApp = ofGetAppPtr();
    otherWindow = ofGetWindowPtr();
    otherWidth = ofGetWidth();
    ofResetElapsedTimeCounter();
  }).join();
  EXPECT_NE(otherThreads, &context);
  EXPECT_EQ(otherApp, nullptr);
  EXPECT_EQ(otherWindow, nullptr);
  EXPECT_EQ(otherWidth, 0);
  EXPECT_EQ(&ofGetCurrentContext(), &context);
  EXPECT_EQ(context.clockBase, kStart);
  EXPECT_EQ(ofGetWidth(), 640);
}

TEST_F(FrameClock, OnlyTheViewportSizeReachesTheWindow) {
  glStart(window, kStart);
  EXPECT_EQ(ofGetWidth(), 640);
  EXPECT_EQ(ofGetHeight(), 480);
  const ofPoint size = window.getWindowSize();
  EXPECT_EQ(size.x, 640.0f);
  EXPECT_EQ(size.y, 480.0f);
  EXPECT_EQ(size.z, 0.0f);
  for (const ofPoint& p : {window.getWindowPosition(), window.getScreenSize()}) {
    EXPECT_EQ(p.x, 0.0f);
    EXPECT_EQ(p.y, 0.0f);
    EXPECT_EQ(p.z, 0.0f);
  }
  EXPECT_EQ(window.getWindowMode(), 0);
}

TEST_F(FrameClock, FrameTimeIsZeroUntilTheFirstDrawHasFinished) {
  glStart(window, kStart);
  frameEndingAt(16);
  // The update during GL start and the first frame's update and draw all see 0.
  EXPECT_EQ(app.updateFrameTimes, (std::vector<double>{0.0, 0.0}));
  EXPECT_EQ(app.drawFrameTimes, (std::vector<double>{0.0}));
  // The first finished draw measures from the clock reset at GL start.
  EXPECT_EQ(window.getLastFrameTime(), interval(0, 16));
  EXPECT_EQ(ofGetLastFrameTime(), interval(0, 16));
}

TEST_F(FrameClock, AFrameSeesTheIntervalBetweenTheEndsOfTheTwoDrawsBeforeIt) {
  glStart(window, kStart);
  frameEndingAt(16);
  frameEndingAt(36);
  frameEndingAt(1036);
  EXPECT_EQ(app.drawFrameTimes, (std::vector<double>{0.0, interval(0, 16), interval(16, 36)}));
  EXPECT_EQ(app.updateFrameTimes.back(), interval(16, 36));
  EXPECT_EQ(window.getLastFrameTime(), interval(36, 1036));
}

TEST_F(FrameClock, FrameRateIsSmoothedInSinglePrecisionSteps) {
  glStart(window, kStart);
  frameEndingAt(16);
  const float instant1 = static_cast<float>(1.0 / interval(0, 16));
  const float rate1 = static_cast<float>(static_cast<double>(instant1) * 0.10000000149011612);
  EXPECT_EQ(window.getFrameRate(), rate1);

  frameEndingAt(36);
  const float instant2 = static_cast<float>(1.0 / interval(16, 36));
  const float decayed = static_cast<float>(static_cast<double>(rate1) * 0.8999999761581421);
  const float rate2 =
      static_cast<float>(static_cast<double>(instant2) * 0.10000000149011612 + decayed);
  EXPECT_EQ(window.getFrameRate(), rate2);
}

TEST_F(FrameClock, DrawsEndingInTheSameMillisecondGiveZeroAndKeepTheRates) {
  glStart(window, kStart);
  frameEndingAt(16);
  frameEndingAt(40);
  const float rate = window.getFrameRate();
  ASSERT_GT(rate, 0.0f);

  frameEndingAt(40);
  EXPECT_EQ(window.getLastFrameTime(), 0.0);
  EXPECT_EQ(window.getFrameRate(), rate);
  EXPECT_EQ(window.getFrameNumber(), 3);

  // The next real interval is measured from the latest draw.
  frameEndingAt(50);
  EXPECT_EQ(window.getLastFrameTime(), interval(40, 50));
  EXPECT_NE(window.getFrameRate(), rate);
}

TEST_F(FrameClock, FrameNumberCountsFinishedDrawsOnly) {
  glStart(window, kStart);
  for (int i = 1; i <= 3; ++i) {
    frameEndingAt(10 * i);
    EXPECT_EQ(window.getFrameNumber(), i);
  }
  // An update alone neither counts nor moves the clock.
  clock.set(base + 500);
  window.updateApp();
  EXPECT_EQ(window.getFrameNumber(), 3);
  EXPECT_EQ(window.getLastFrameTime(), interval(20, 30));
}

TEST_F(FrameClock, ANewGLStartBeginsAgainFromZero) {
  glStart(window, kStart);
  frameEndingAt(16);
  frameEndingAt(5000);

  ofFFGLWindow second;
  base = kStart + 9000;
  glStart(second, base);
  EXPECT_EQ(ofGetWindowPtr(), &second);
  EXPECT_EQ(second.getFrameNumber(), 0);
  EXPECT_EQ(second.getLastFrameTime(), 0.0);
  EXPECT_EQ(ofGetElapsedTimef(), 0.0f);
  EXPECT_EQ(app.log, (std::vector<std::string>{"setup", "update", "update", "draw", "update",
                                               "draw", "setup", "update"}));

  clock.set(base + 30);
  second.updateApp();
  second.drawApp();
  EXPECT_EQ(second.getLastFrameTime(), interval(0, 30));
  EXPECT_EQ(second.getFrameNumber(), 1);
}

// Without host time a started frame is a frame as before.
TEST_F(FrameClock, StartingAFrameWithoutHostTimeChangesNothing) {
  glStart(window, kStart);
  for (int32_t end : {16, 36, 1036}) {
    EXPECT_TRUE(window.startFrame());
    frameEndingAt(end);
  }
  EXPECT_EQ(app.drawFrameTimes, (std::vector<double>{0.0, interval(0, 16), interval(16, 36)}));
  EXPECT_EQ(window.getLastFrameTime(), interval(36, 1036));
  EXPECT_EQ(window.getFrameNumber(), 3);
}

// The first host time only starts the host's clock; from the next frame on the update and the
// draw see the host's steps, whatever the own clock reads, and a frame whose host time stands
// still has no update and a frame time of 0.
TEST_F(FrameClock, OnceHostTimeComesFrameTimesAreItsSteps) {
  glStart(window, kStart);
  hostFrame(100.0, 16);  // measured by the own clock, from the clock reset
  hostFrame(100.05, 20);
  hostFrame(100.1, 1000);
  hostFrame(100.1, 1016);  // paused
  hostFrame(100.1, 1032);
  hostFrame(100.12, 1048);
  hostFrame(99.0, 1064);  // scrubbed back
  EXPECT_EQ(app.log, (std::vector<std::string>{"setup", "update", "update", "draw", "update",
                                               "draw", "update", "draw", "draw", "draw", "update",
                                               "draw", "update", "draw"}));
  const double first = 100.05 - 100.0, second = 100.1 - 100.05, third = 100.12 - 100.1;
  EXPECT_EQ(app.updateFrameTimes, (std::vector<double>{0.0, 0.0, first, second, third, third}));
  EXPECT_EQ(app.drawFrameTimes, (std::vector<double>{0.0, first, second, 0.0, 0.0, third, third}));
  EXPECT_EQ(window.getFrameNumber(), 7);
  EXPECT_EQ(window.getLastFrameTime(), third);
}

// Frames the host sends no time for step by the own clock's intervals between the ends of the
// last two draws, which keeps running while the frames follow the host's time, within 100 ms; the
// host's next time steps by what the show has not yet reached of it, and one sent again stands.
TEST_F(FrameClock, FramesWithoutHostTimeStepByTheOwnClockWithinTheLimit) {
  glStart(window, kStart);
  hostFrame(100.0, 16);
  frameWithoutTime(36);
  frameWithoutTime(1036);
  frameWithoutTime(1052);
  hostFrame(100.2, 1068);
  hostFrame(100.2, 1084);  // paused
  frameWithoutTime(1100);
  const double first = interval(0, 16), second = interval(16, 36);
  const double caughtUp = 100.2 - (100.0 + ((first + second) + ClipClock::kLongestStep));
  EXPECT_EQ(app.log, (std::vector<std::string>{"setup", "update", "update", "draw", "update",
                                               "draw", "update", "draw", "update", "draw", "update",
                                               "draw", "draw", "update", "draw"}));
  EXPECT_EQ(app.updateFrameTimes,
            (std::vector<double>{0.0, 0.0, first, second, ClipClock::kLongestStep, caughtUp,
                                 interval(1068, 1084)}));
  EXPECT_EQ(window.getLastFrameTime(), interval(1068, 1084));
  EXPECT_EQ(window.getFrameNumber(), 7);
}

TEST_F(FrameClock, HostStepsSmoothTheFrameRateAndAPauseKeepsIt) {
  glStart(window, kStart);
  hostFrame(0.0, 16);
  const float ownRate = window.getFrameRate();
  hostFrame(0.02, 17);
  const float instant = static_cast<float>(1.0 / 0.02);
  const float decayed = static_cast<float>(static_cast<double>(ownRate) * 0.8999999761581421);
  const float rate =
      static_cast<float>(static_cast<double>(instant) * 0.10000000149011612 + decayed);
  EXPECT_EQ(window.getFrameRate(), rate);
  hostFrame(0.02, 5000);
  EXPECT_EQ(window.getFrameRate(), rate);
}

TEST_F(FrameClock, ElapsedTimeTakesTheDifferenceAcrossTheClockWrap) {
  base = 0xFFFFFFF0u;  // 16 ms before the millisecond clock wraps
  glStart(window, base);
  frameEndingAt(20);  // reads 4 on the wrapped clock
  EXPECT_EQ(window.getLastFrameTime(), interval(0, 20));
}

// From 16384 s on, a float second has a step of 2^-9 s (about 1.95 ms); frame times are
// differences of such readings.
TEST_F(FrameClock, LongRunningReadingsAreFloatSeconds) {
  glStart(window, kStart);
  const double step = std::ldexp(1.0, -9);
  const int32_t late = 16384 * 1000;
  const struct {
    int32_t offset;
    double reading;
  } cases[] = {
      {0, 16384.0}, {1, 16384.0 + step}, {3, 16384.0 + 2 * step}, {16, 16384.0 + 8 * step}};
  for (const auto& c : cases) {
    clock.set(base + static_cast<uint32_t>(late + c.offset));
    EXPECT_EQ(static_cast<double>(ofGetElapsedTimef()), c.reading) << c.offset;
  }

  frameEndingAt(late);
  frameEndingAt(late + 16);
  EXPECT_EQ(window.getLastFrameTime(), 8 * step);  // 15.625 ms, not 16
}

}  // namespace
