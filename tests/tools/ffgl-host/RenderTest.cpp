// `ffgl-host render` run as a process: frames, contact sheet and video on disk, parameter
// settings (in an FFGL 2 plugin's own units) and timed presses reaching the plugin, the tempo
// reaching an FFGL 2 plugin, and a plugin crash reported as such.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "HostProcess.h"

namespace {

using hosttest::host;
using hosttest::Image;

struct Colour {
  int r, g, b;
};

// The test plugin's colours with its default values: background and bar.
constexpr Colour kBackground = {191, 64, 128};
constexpr Colour kBar = {64, 191, 128};
constexpr Colour kWhite = {255, 255, 255};

::testing::AssertionResult near(const Image& image, int x, int y, Colour expected) {
  if (image.width == 0) return ::testing::AssertionFailure() << "no image";
  const uint8_t* p = image.at(x, y);
  if (std::abs(p[0] - expected.r) <= 3 && std::abs(p[1] - expected.g) <= 3 &&
      std::abs(p[2] - expected.b) <= 3)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "pixel " << x << "," << y << " is " << int(p[0]) << " " << int(p[1]) << " " << int(p[2])
         << ", expected " << expected.r << " " << expected.g << " " << expected.b;
}

class HostRender : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = hosttest::makeTempFolder();
    ASSERT_FALSE(folder_.empty());
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  std::string frame(int number) const {
    char name[32];
    std::snprintf(name, sizeof name, "/frames/frame-%05d.png", number);
    return folder_ + name;
  }

  std::string folder_;
};

TEST_F(HostRender, WritesFramesContactSheetAndVideoAndPressesOnTime) {
  const auto result = host({"render", kTestPlugin, "--size", "160x90", "--seconds", "0.5", "--fps",
                            "30", "--at", "0.2:flash", "--out", folder_});
  ASSERT_EQ(result.exitStatus, 0) << result.err;
  EXPECT_NE(result.out.find("rendered 15 frames of 160x90"), std::string::npos) << result.out;
  EXPECT_NE(result.out.find("contact sheet " + folder_ + "/contact-sheet.png"), std::string::npos);
  EXPECT_TRUE(hosttest::fileExists(frame(15)));
  EXPECT_FALSE(hosttest::fileExists(frame(16)));

  // Rows come out top first: the background at the top right, the bar in the middle.
  const Image first = hosttest::readPng(frame(1));
  ASSERT_EQ(first.width, 160);
  ASSERT_EQ(first.height, 90);
  EXPECT_TRUE(near(first, 150, 5, kBackground));
  EXPECT_TRUE(near(first, 80, 45, kBar));
  // The moving square sits near the bottom edge, not the top.
  EXPECT_TRUE(near(first, 4, 90 - 10, {255, 255, 0}));

  // A press at 0.2 s is 1.0 before the frame at 0.2 s (the 7th) and 0.0 before the next.
  EXPECT_TRUE(near(hosttest::readPng(frame(6)), 150, 5, kBackground));
  EXPECT_TRUE(near(hosttest::readPng(frame(7)), 150, 5, kWhite));
  EXPECT_TRUE(near(hosttest::readPng(frame(8)), 150, 5, kBackground));

  // 12 cells of 160x90 in a 4x3 grid with 8-pixel gaps.
  const Image sheet = hosttest::readPng(folder_ + "/contact-sheet.png");
  EXPECT_EQ(sheet.width, 4 * 160 + 5 * 8);
  EXPECT_EQ(sheet.height, 3 * 90 + 4 * 8);
  EXPECT_TRUE(near(sheet, 8 + 150, 8 + 5, kBackground));

  if (hosttest::findOnPath("ffmpeg").empty()) {
    EXPECT_NE(result.out.find("no video"), std::string::npos) << result.out;
  } else {
    EXPECT_NE(result.out.find("video " + folder_ + "/show.mp4"), std::string::npos) << result.out;
    EXPECT_GT(std::filesystem::file_size(folder_ + "/show.mp4"), 0u);
  }
}

struct SettingCase {
  const char* label;
  std::vector<std::string> settings;
  int x, y;  // a pixel of the first frame, top row first
  Colour expected;
  const char* plugin = kTestPlugin;
};

// Names the case by its label in test listings.
void PrintTo(const SettingCase& setting, std::ostream* out) { *out << setting.label; }

class HostRenderSettings : public HostRender, public ::testing::WithParamInterface<SettingCase> {};

TEST_P(HostRenderSettings, ReachThePluginBeforeTheFirstFrame) {
  std::vector<std::string> arguments = {
      "render", GetParam().plugin, "--size", "160x90", "--seconds",
      "0.05",   "--fps",           "20",     "--out",  folder_};
  for (const std::string& setting : GetParam().settings) arguments.push_back(setting);
  const auto result = host(arguments);
  ASSERT_EQ(result.exitStatus, 0) << result.err;
  EXPECT_TRUE(near(hosttest::readPng(frame(1)), GetParam().x, GetParam().y, GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(
    Settings, HostRenderSettings,
    ::testing::Values(
        SettingCase{"SwitchOn", {"--set", "invert=on"}, 150, 5, {64, 191, 128}},
        SettingCase{"Floats",
                    {"--set", "red=0", "--set", "green=1", "--set", "blue=0"},
                    150,
                    5,
                    {0, 255, 0}},
        SettingCase{"EmptyTextRemovesTheBar", {"--set", "label="}, 80, 45, kBackground},
        SettingCase{"LongTextWidensTheBar", {"--set", "label=abcdefghijklmnop"}, 4, 45, kBar},
        SettingCase{"PressAtTheStart", {"--set", "flash=press"}, 150, 5, kWhite},
        SettingCase{
            "NameCaseForgiven", {"--set", "RED=0", "--set", "Green=0"}, 150, 5, {0, 0, 128}},
        // The FFGL 2 test plugin takes its colours in 0..255 and its bar width in percent.
        SettingCase{"FFGL2Defaults", {}, 150, 5, kBackground, kTestPlugin2},
        SettingCase{"FFGL2DefaultBar", {}, 80, 45, kBar, kTestPlugin2},
        SettingCase{"FFGL2ActualValues",
                    {"--set", "red=0", "--set", "green=255", "--set", "blue=0"},
                    150,
                    5,
                    {0, 255, 0},
                    kTestPlugin2},
        SettingCase{"FFGL2WholeRange", {"--set", "bar width=100"}, 4, 45, kBar, kTestPlugin2},
        SettingCase{"FFGL2Switch", {"--set", "invert=on"}, 150, 5, kBar, kTestPlugin2},
        SettingCase{"FFGL2Press", {"--set", "flash=press"}, 150, 5, kWhite, kTestPlugin2}),
    [](const auto& info) { return info.param.label; });

TEST_F(HostRender, GivesAnEffectTheInputFrameItAsksFor) {
  // The effect fails a frame without an input; with one, it tints the host's colour bars.
  const auto result = host({"render", kTestEffect, "--size", "160x90", "--seconds", "0.05", "--fps",
                            "20", "--out", folder_});
  ASSERT_EQ(result.exitStatus, 0) << result.err;
  const Image image = hosttest::readPng(frame(1));
  EXPECT_TRUE(near(image, 5, 5, {143, 48, 96}));  // light grey bar x (0.75, 0.25, 0.5)
  EXPECT_TRUE(near(image, 155, 5, {0, 0, 96}));   // blue bar
  EXPECT_TRUE(near(image, 80, 45, kBar));         // the pattern's bar on top
}

TEST_F(HostRender, GivesAnFFGL2PluginTheBarPhaseOfTheTempoBeforeEachFrame) {
  // At 120 beats per minute a bar of four beats lasts 2 s; frames at 10 fps are 0.1 s apart. The
  // plugin draws a cyan square of 9 pixels near the top edge at the phase's share of the width.
  const auto result = host({"render", kTestPlugin2, "--size", "160x90", "--seconds", "1", "--fps",
                            "10", "--bpm", "120", "--out", folder_});
  ASSERT_EQ(result.exitStatus, 0) << result.err;
  constexpr Colour kCyan = {0, 255, 255};
  EXPECT_TRUE(near(hosttest::readPng(frame(1)), 4, 9, kCyan));  // phase 0
  const Image sixth = hosttest::readPng(frame(6));              // 0.5 s: phase 0.25
  EXPECT_TRUE(near(sixth, 42, 9, kCyan));
  EXPECT_TRUE(near(sixth, 4, 9, kBackground));
  EXPECT_TRUE(near(hosttest::readPng(frame(10)), 72, 9, kCyan));  // 0.9 s: phase 0.45

  // Without --bpm no tempo arrives, and no square is drawn.
  const auto without = host({"render", kTestPlugin2, "--size", "160x90", "--seconds", "0.1",
                             "--fps", "10", "--out", folder_});
  ASSERT_EQ(without.exitStatus, 0) << without.err;
  EXPECT_TRUE(near(hosttest::readPng(frame(1)), 4, 9, kBackground));
}

TEST_F(HostRender, WithoutOutWritesNoFiles) {
  const auto result = host({"render", kTestPlugin, "--size", "64x64", "--seconds", "0.1"});
  ASSERT_EQ(result.exitStatus, 0) << result.err;
  EXPECT_NE(result.out.find("rendered 6 frames of 64x64"), std::string::npos) << result.out;
  EXPECT_NE(result.out.find("no files"), std::string::npos) << result.out;
}

TEST_F(HostRender, ReportsACrashOfThePluginAsSuch) {
  const auto result =
      host({"render", kFaultyPlugin, "--size", "64x64", "--seconds", "0.5", "--at", "0.1:crash"});
  EXPECT_EQ(result.exitStatus, 2);
  EXPECT_NE(
      result.err.find("ffgl-host: the plugin crashed (signal 11, SIGSEGV) in FF_PROCESSOPENGL"),
      std::string::npos)
      << result.err;
}

TEST_F(HostRender, RendersOurModule) {
  SKIP_WITHOUT_SPARKFALL();
  const auto result = host({"render", kSparkfallPlugin, "--size", "320x180", "--seconds", "0.5",
                            "--at", "0.1:shoot", "--out", folder_});
  ASSERT_EQ(result.exitStatus, 0) << result.err;
  EXPECT_NE(result.out.find("rendered 30 frames of 320x180"), std::string::npos) << result.out;
  EXPECT_EQ(hosttest::readPng(frame(30)).width, 320);
  EXPECT_GT(hosttest::readPng(folder_ + "/contact-sheet.png").width, 0);
}

TEST_F(HostRender, RendersOurFFGL2ModuleWithActualValuesAndATempo) {
  SKIP_WITHOUT_SPARKFALL2();
  const auto result = host({"render", kSparkfallPlugin2, "--size", "320x180", "--seconds", "1.5",
                            "--set", "particle size=90", "--set", "rotation=-30", "--at",
                            "0.1:shoot", "--bpm", "128", "--out", folder_});
  ASSERT_EQ(result.exitStatus, 0) << result.err;
  EXPECT_NE(result.out.find("rendered 90 frames of 320x180"), std::string::npos) << result.out;
  // The rocket shot at 0.1 s climbs for a second: some frame after that shows it.
  int lit = 0;
  for (int number = 30; number <= 90; number += 10) {
    const Image image = hosttest::readPng(frame(number));
    ASSERT_EQ(image.width, 320);
    for (size_t i = 0; i < image.pixels.size(); i += 4)
      if (image.pixels[i] > 24 || image.pixels[i + 1] > 24 || image.pixels[i + 2] > 24) ++lit;
  }
  EXPECT_GT(lit, 20);
}

}  // namespace
