// `ffgl-host render`'s clock: a plugin that takes host time gets frames at exact steps of 1/fps
// of host time, as fast as the machine draws them (or paced with --realtime); a plugin that keeps
// its own clock is paced in real time and told about when the machine falls behind.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>

#include "HostProcess.h"
#include "PluginRecord.h"

namespace {

using hosttest::host;

class HostTime : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = hosttest::makeTempFolder();
    ASSERT_FALSE(folder_.empty());
    record_ = folder_ + "/record.txt";
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  std::string recordEnvironment() const { return "FFGL_TEST_RECORD=" + record_; }
  bool hasFrame(int number) const {
    char name[32];
    std::snprintf(name, sizeof name, "/frames/frame-%05d.png", number);
    return hosttest::fileExists(folder_ + name);
  }

  std::string folder_;
  std::string record_;
};

double secondsOf(const std::function<void()>& run) {
  const auto start = std::chrono::steady_clock::now();
  run();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

TEST_F(HostTime, SendsExactStepsOfOneOverFpsAndWritesSecondsTimesFpsFrames) {
  // 7 s at 3 fps: paced in real time this would take seven seconds, over the run's limit.
  hosttest::ProcessResult result;
  const double seconds = secondsOf([&] {
    result = host({"render", kAudioPlugin2, "--size", "64x36", "--seconds", "7", "--fps", "3",
                   "--out", folder_},
                  {recordEnvironment()}, 5.0);
  });
  ASSERT_FALSE(result.timedOut) << "render took more than 5 s for 7 s of host time";
  ASSERT_EQ(result.exitStatus, 0) << result.err;
  EXPECT_LT(seconds, 5.0);
  EXPECT_NE(result.out.find("rendered 21 frames of 64x36"), std::string::npos) << result.out;
  EXPECT_NE(result.out.find("host time at 3"), std::string::npos) << result.out;
  EXPECT_TRUE(hasFrame(21));
  EXPECT_FALSE(hasFrame(22));

  const auto frames = hosttest::readRecord(record_);
  ASSERT_EQ(frames.size(), 21u);
  for (size_t k = 0; k < frames.size(); ++k) EXPECT_EQ(frames[k].time, k / 3.0) << "frame " << k;
}

TEST_F(HostTime, RealtimePacesAPluginThatTakesHostTime) {
  hosttest::ProcessResult result;
  const double seconds = secondsOf([&] {
    result = host(
        {"render", kAudioPlugin2, "--size", "64x36", "--seconds", "1", "--fps", "10", "--realtime"},
        {recordEnvironment()});
  });
  ASSERT_EQ(result.exitStatus, 0) << result.err;
  EXPECT_GE(seconds, 0.9);  // the tenth frame is drawn 0.9 s after the first
  EXPECT_NE(result.out.find("(target 10)"), std::string::npos) << result.out;
  const auto frames = hosttest::readRecord(record_);
  ASSERT_EQ(frames.size(), 10u);
  for (size_t k = 0; k < frames.size(); ++k) EXPECT_EQ(frames[k].time, k / 10.0) << "frame " << k;
}

// Our FFGL 2 module takes host time: four seconds at 60 fps are exactly 240 frames drawn as fast
// as the machine allows, and the show runs on from frame to frame.
TEST_F(HostTime, OurFFGL2ModuleGetsHostTimeAndExactlySecondsTimesFpsFrames) {
  SKIP_WITHOUT_SPARKFALL2();
  const auto result = host({"render", kSparkfallPlugin2, "--size", "320x180", "--seconds", "4",
                            "--fps", "60", "--at", "0.1:shoot", "--out", folder_});
  ASSERT_EQ(result.exitStatus, 0) << result.err;
  EXPECT_NE(result.out.find("rendered 240 frames of 320x180"), std::string::npos) << result.out;
  EXPECT_NE(result.out.find("host time at 60"), std::string::npos) << result.out;
  EXPECT_EQ(result.err.find("own clock"), std::string::npos) << result.err;
  EXPECT_TRUE(hasFrame(240));
  EXPECT_FALSE(hasFrame(241));
  // Frames of a standing show would all be alike: the rocket shot at 0.1 s climbs and bursts.
  const std::string frames = folder_ + "/frames/";
  const hosttest::Image early = hosttest::readPng(frames + "frame-00030.png");
  const hosttest::Image late = hosttest::readPng(frames + "frame-00120.png");
  ASSERT_EQ(early.width, 320);
  ASSERT_EQ(late.width, 320);
  EXPECT_NE(early.pixels, late.pixels);
}

TEST_F(HostTime, SaysOnceWhenAPluginOnItsOwnClockFallsBehind) {
  SKIP_WITHOUT_SPARKFALL();
  // A thousand frames a second with every frame read back and written as a PNG: no machine
  // keeps that pace.
  const auto result = host({"render", kSparkfallPlugin, "--size", "640x360", "--seconds", "0.3",
                            "--fps", "1000", "--out", folder_});
  ASSERT_EQ(result.exitStatus, 0) << result.err;
  const std::string warning = "keeps its own clock";
  const size_t first = result.err.find(warning);
  ASSERT_NE(first, std::string::npos) << result.err;
  EXPECT_EQ(result.err.find(warning, first + 1), std::string::npos) << result.err;
  EXPECT_NE(result.out.find("rendered 300 frames"), std::string::npos) << result.out;
}

TEST_F(HostTime, APluginOnItsOwnClockThatKeepsPaceIsNotWarned) {
  SKIP_WITHOUT_SPARKFALL();
  const auto result =
      host({"render", kSparkfallPlugin, "--size", "64x36", "--seconds", "0.5", "--fps", "10"});
  ASSERT_EQ(result.exitStatus, 0) << result.err;
  EXPECT_EQ(result.err.find("own clock"), std::string::npos) << result.err;
}

}  // namespace
