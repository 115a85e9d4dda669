// `ffgl-host play` run under Xvfb for a few frames: the window shows the plugin's frame with
// the control panel over its top-left corner, in a compatibility context for an FFGL 1.5 plugin
// and a 4.1 core-profile one for an FFGL 2 plugin.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "HostProcess.h"

namespace {

// Plays the plugin for ten frames with "invert" on, whose background is then the same colour in
// both test plugins, and checks the screenshot.
void expectPluginAndPanel(const char* plugin, const std::vector<std::string>& extra) {
  if (hosttest::findOnPath("xvfb-run").empty()) GTEST_SKIP() << "xvfb-run is not installed";
  const std::string folder = hosttest::makeTempFolder();
  const std::string screenshot = folder + "/play.png";
  std::vector<std::string> arguments = {"-a",     kHost,       "play",         plugin,
                                        "--size", "640x360",   "--frames",     "10",
                                        "--set",  "invert=on", "--screenshot", screenshot};
  arguments.insert(arguments.end(), extra.begin(), extra.end());
  const auto result = hosttest::run("xvfb-run", arguments);
  ASSERT_EQ(result.exitStatus, 0) << result.out << result.err;
  EXPECT_NE(result.out.find("played 10 frames"), std::string::npos) << result.out;
  const hosttest::Image image = hosttest::readPng(screenshot);
  ASSERT_EQ(image.width, 640);
  ASSERT_EQ(image.height, 360);

  // Right of the panel: the plugin's inverted background, loosely.
  const uint8_t* right = image.at(620, 100);
  EXPECT_NEAR(right[0], 64, 8);
  EXPECT_NEAR(right[1], 191, 8);
  EXPECT_NEAR(right[2], 128, 8);
  // Under the panel most pixels are the panel's, not the plugin's.
  int covered = 0, total = 0;
  for (int y = 40; y < 120; ++y)
    for (int x = 20; x < 200; ++x, ++total) {
      const uint8_t* p = image.at(x, y);
      if (std::abs(p[0] - 64) + std::abs(p[1] - 191) + std::abs(p[2] - 128) > 40) ++covered;
    }
  EXPECT_GT(covered, total / 2);
  std::filesystem::remove_all(folder);
}

TEST(HostPlay, ShowsThePluginAndItsPanelInAWindow) { expectPluginAndPanel(kTestPlugin, {}); }

TEST(HostPlay, ShowsAnFFGL2PluginAndItsPanelInACoreProfileWindow) {
  expectPluginAndPanel(kTestPlugin2, {"--bpm", "120"});
}

TEST(HostPlay, PlaysOurFFGL2ModuleWithActualValuesAndATempo) {
  SKIP_WITHOUT_SPARKFALL2();
  if (hosttest::findOnPath("xvfb-run").empty()) GTEST_SKIP() << "xvfb-run is not installed";
  const std::string folder = hosttest::makeTempFolder();
  const std::string screenshot = folder + "/play.png";
  const auto result = hosttest::run(
      "xvfb-run", {"-a", kHost, "play", kSparkfallPlugin2, "--size", "640x360", "--frames", "20",
                   "--set", "rotation=-30", "--set", "launch on beat=on", "--at", "0.05:shoot",
                   "--bpm", "128", "--screenshot", screenshot});
  ASSERT_EQ(result.exitStatus, 0) << result.out << result.err;
  EXPECT_NE(result.out.find("played 20 frames"), std::string::npos) << result.out;
  const hosttest::Image image = hosttest::readPng(screenshot);
  ASSERT_EQ(image.width, 640);
  // The night sky right of the panel, the panel's grey and text over the top-left corner.
  const uint8_t* sky = image.at(630, 10);
  EXPECT_LT(sky[0] + sky[1] + sky[2], 30);
  int lit = 0;
  for (int y = 20; y < 120; ++y)
    for (int x = 20; x < 200; ++x) lit += image.at(x, y)[0] + image.at(x, y)[1] > 40;
  EXPECT_GT(lit, 1000);
  std::filesystem::remove_all(folder);
}

}  // namespace
