// `ffgl-host render` of our FFGL 2 module at 3840 x 2160: the module takes host time, so every
// frame of the render is drawn and written however long the machine takes over it, and the
// contact sheet is laid out as at 1280 x 720, the show filling its cells.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>

#include "HostProcess.h"

namespace {

using hosttest::host;

TEST(HostRenderSize, WritesEveryFrameOfOurFFGL2ModuleAt3840x2160) {
  SKIP_WITHOUT_SPARKFALL2();
  const std::string folder = hosttest::makeTempFolder();
  ASSERT_FALSE(folder.empty());
  const auto result = host({"render", kSparkfallPlugin2, "--size", "3840x2160", "--seconds", "3",
                            "--fps", "10", "--at", "0.1:shoot", "--out", folder + "/large"});
  ASSERT_EQ(result.exitStatus, 0) << result.err;
  EXPECT_NE(result.out.find("rendered 30 frames of 3840x2160"), std::string::npos) << result.out;
  EXPECT_NE(result.out.find("host time at 10"), std::string::npos) << result.out;
  auto frame = [&](int number) {
    char name[32];
    std::snprintf(name, sizeof name, "/frames/frame-%05d.png", number);
    return folder + "/large" + name;
  };
  for (int number = 1; number <= 30; ++number) EXPECT_TRUE(hosttest::fileExists(frame(number)));
  EXPECT_FALSE(hosttest::fileExists(frame(31)));
  for (int number : {1, 30}) {
    const hosttest::Image image = hosttest::readPng(frame(number));
    EXPECT_EQ(image.width, 3840) << number;
    EXPECT_EQ(image.height, 2160) << number;
  }
  // Laid out as the 1280 x 720 render's sheet is, and not black: the rocket shot at 0.1 s has
  // burst by 3 s.
  const auto reference = host({"render", kSparkfallPlugin2, "--size", "1280x720", "--seconds", "3",
                               "--fps", "10", "--at", "0.1:shoot", "--out", folder + "/reference"});
  ASSERT_EQ(reference.exitStatus, 0) << reference.err;
  const hosttest::Image sheet = hosttest::readPng(folder + "/large/contact-sheet.png");
  const hosttest::Image referenceSheet = hosttest::readPng(folder + "/reference/contact-sheet.png");
  ASSERT_GT(referenceSheet.width, 0);
  EXPECT_EQ(sheet.width, referenceSheet.width);
  EXPECT_EQ(sheet.height, referenceSheet.height);
  int lit = 0;
  for (int y = 0; y < sheet.height; ++y)
    for (int x = 0; x < sheet.width; ++x)
      lit += std::max({sheet.at(x, y)[0], sheet.at(x, y)[1], sheet.at(x, y)[2]}) > 24;
  EXPECT_GT(lit, 50) << "the show shows in the sheet";
  std::filesystem::remove_all(folder);
}

}  // namespace
