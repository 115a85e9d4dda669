// `ffgl-host info` run as a process: identity, capabilities and the parameter table, for FFGL 2
// with ranges, groups, display names and the thumbnail.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

#include "HostProcess.h"

namespace {

using hosttest::host;

// The search runs on one line at a time, so ^ and $ tie a pattern to a whole row of the output,
// while an unanchored pattern may match anywhere within a row.
bool hasLine(const std::string& text, const std::string& pattern) {
  const std::regex expression(pattern);
  for (const std::string& line : hosttest::lines(text))
    if (std::regex_search(line, expression)) return true;
  return false;
}

TEST(HostInfo, DescribesTheTestPlugin) {
  const auto result = host({"info", kTestPlugin});
  // A crash fails here too, since exitStatus stays -1 when a signal ends the child. Stopping at
  // once shows the tool's own error text instead of a string of missed patterns.
  ASSERT_EQ(result.exitStatus, 0) << result.err;
  EXPECT_TRUE(hasLine(result.out, R"(Test Pattern \(ID "TSTP"\), source, FFGL API 1\.500)"))
      << result.out;
  EXPECT_TRUE(hasLine(result.out, R"(OpenGL frames.*yes)")) << result.out;
  EXPECT_TRUE(hasLine(result.out, R"(host time.*yes)")) << result.out;
  EXPECT_TRUE(hasLine(result.out, R"(input frames.*0\.\.0)")) << result.out;
  EXPECT_TRUE(hasLine(result.out, R"(^Parameters \(6\)$)")) << result.out;
  // index, name, type, default as read, display text of the default (from an instance)
  const char* rows[] = {
      R"(^\s+0\s+red\s+float\s+0\.75\s+0\.75$)", R"(^\s+1\s+green\s+float\s+0\.25\s+0\.25$)",
      R"(^\s+2\s+blue\s+float\s+0\.5\s+0\.50$)", R"(^\s+3\s+invert\s+switch\s+0\s+off$)",
      R"(^\s+4\s+flash\s+event\s+0\s+idle$)",    R"(^\s+5\s+label\s+text\s+"test"\s+test$)",
  };
  // The patterns are anchored at both ends, so an extra column or a changed rounding fails them:
  // blue must read 0.5 as its default but 0.50 as its display text.
  for (const char* row : rows) EXPECT_TRUE(hasLine(result.out, row)) << row << "\n" << result.out;
}

TEST(HostInfo, DescribesOurModule) {
  SKIP_WITHOUT_SPARKFALL();
  const auto result = host({"info", kSparkfallPlugin});
  ASSERT_EQ(result.exitStatus, 0) << result.err;
  EXPECT_TRUE(hasLine(result.out, R"(, source, FFGL API 1\.500)")) << result.out;
  EXPECT_TRUE(hasLine(result.out, R"(^Parameters \(11\)$)")) << result.out;
  // Rows are counted apart from the heading, so a table that lost a row under a correct
  // "Parameters (11)" still fails. A name may hold spaces, as .+ allows, but the type must be one
  // of three words with two more columns after it.
  int rows = 0;
  for (const std::string& line : hosttest::lines(result.out))
    if (std::regex_search(line, std::regex(R"(^\s+\d+\s+.+\s+(float|switch|event)\s+\S+\s+\S+)")))
      ++rows;
  EXPECT_EQ(rows, 11) << result.out;
}

TEST(HostInfo, DescribesAnFFGL2PluginWithRangesGroupsAndDisplayNames) {
  const auto result = host({"info", kTestPlugin2});
  ASSERT_EQ(result.exitStatus, 0) << result.err;
  EXPECT_TRUE(hasLine(result.out, R"(Test Pattern 2 \(ID "TST2"\), source, FFGL API 2\.1$)"))
      << result.out;
  EXPECT_TRUE(hasLine(result.out, R"(^Short name\s+Pattern 2$)")) << result.out;
  EXPECT_TRUE(hasLine(result.out, R"(^Thumbnail\s+8x6 \(info --out FILE\.png writes it\)$)"))
      << result.out;
  EXPECT_TRUE(hasLine(result.out, R"(host time.*yes)")) << result.out;
  EXPECT_TRUE(hasLine(result.out, R"(top-left textures.*no)")) << result.out;
  // The capabilities FFGL 2 removed are not asked.
  EXPECT_FALSE(hasLine(result.out, R"(FF_CAP_PROCESSOPENGL|CPU frames)")) << result.out;
  EXPECT_TRUE(hasLine(result.out, R"(^Parameters \(6\)$)")) << result.out;
  // index, name, type, range, default, display text, group, display name
  const char* rows[] = {
      R"(^\s+0\s+red\s+float\s+0\.\.255\s+191\s+191\s+Colour\s+Red$)",
      R"(^\s+3\s+invert\s+switch\s+-\s+0\s+off\s+Colour\s+Invert$)",
      R"(^\s+4\s+flash\s+event\s+-\s+0\s+off\s+Pattern\s+Flash$)",
      R"(^\s+5\s+bar width\s+float\s+0\.\.100\s+25\s+25 %\s+Pattern\s+Bar width$)",
  };
  // Green and blue are covered only by the count in the heading. A switch or an event has no range
  // and shows "-" in that column.
  for (const char* row : rows) EXPECT_TRUE(hasLine(result.out, row)) << row << "\n" << result.out;
}

TEST(HostInfo, WritesAnFFGL2PluginsThumbnailTopRowFirst) {
  const std::string folder = hosttest::makeTempFolder();
  const std::string file = folder + "/thumbnail.png";
  const auto result = host({"info", kTestPlugin2, "--out", file});
  ASSERT_EQ(result.exitStatus, 0) << result.err;
  EXPECT_TRUE(hasLine(result.out, "^Thumbnail\\s+8x6, written to " + file + "$")) << result.out;
  // readPng gives width 0 for a file it cannot read, and Image::at does no bounds check, so the
  // size has to be asserted before a pixel is fetched.
  const hosttest::Image image = hosttest::readPng(file);
  ASSERT_EQ(image.width, 8);
  ASSERT_EQ(image.height, 6);
  // The four corners differ in colour so that a wrong orientation shows: with the rows upside down
  // (0,0) would read blue instead of red, and with the columns mirrored it would read green.
  struct Corner {
    int x, y;
    uint8_t r, g, b;
  };
  // The plugin's pixels are 0xRRGGBBAA numbers, rows from the top.
  for (const Corner& corner :
       {Corner{0, 0, 255, 0, 0}, Corner{7, 0, 0, 255, 0}, Corner{0, 5, 0, 0, 255},
        Corner{7, 5, 255, 255, 255}, Corner{3, 3, 128, 128, 128}}) {
    // Four bytes a pixel, in the order red, green, blue, alpha: for (7,5) the offset is (5 * 8 +
    // 7) * 4 = 188, the last pixel of the 192 bytes.
    const uint8_t* p = image.at(corner.x, corner.y);
    EXPECT_EQ(p[0], corner.r) << corner.x << "," << corner.y;
    EXPECT_EQ(p[1], corner.g) << corner.x << "," << corner.y;
    EXPECT_EQ(p[2], corner.b) << corner.x << "," << corner.y;
    EXPECT_EQ(p[3], 255) << corner.x << "," << corner.y;
  }
  std::filesystem::remove_all(folder);
}

TEST(HostInfo, DescribesOurFFGL2ModuleAndWritesItsThumbnail) {
  SKIP_WITHOUT_SPARKFALL2();
  const std::string folder = hosttest::makeTempFolder();
  // One run serves both halves of the test: it prints the table and writes the thumbnail.
  const auto result = host({"info", kSparkfallPlugin2, "--out", folder + "/thumbnail.png"});
  ASSERT_EQ(result.exitStatus, 0) << result.err;
  EXPECT_TRUE(hasLine(result.out, R"(Skyblooms \(ID "SKY2"\), source, FFGL API 2\.1$)"))
      << result.out;
  EXPECT_TRUE(hasLine(result.out, R"(^Parameters \(19\)$)")) << result.out;
  // Actual ranges and defaults, display texts with their units, groups and display names.
  const char* rows[] = {
      R"(^\s+0\s+spawn radius\s+float\s+2\.\.25\s+8\s+\S+\s+Burst\s+Spawn radius$)",
      R"(^\s+3\s+duration\s+float\s+1\.\.5\s+3\.1\s+3\.1 s\s+Burst\s+Duration$)",
      R"(^\s+6\s+shoot\s+event\s+-\s+0\s+0\s+Launch\s+Shoot$)",
      R"(^\s+8\s+orbit speed\s+float\s+-180\.\.180\s+0\s+0°/s\s+Camera\s+Orbit speed$)",
      R"(^\s+11\s+launch on beat\s+switch\s+-\s+0\s+0\s+Beat\s+Launch on beat$)",
      R"(^\s+12\s+burst on beat\s+switch\s+-\s+0\s+0\s+Beat\s+Burst on beat$)",
      R"(^\s+13\s+audio\s+buffer\s+512 bins, FFT\s+0\s+Audio\s+Audio$)",
      R"(^\s+14\s+launch on audio\s+switch\s+-\s+0\s+0\s+Audio\s+Launch on audio$)",
      R"(^\s+15\s+sensitivity\s+float\s+0\.\.1\s+0\.5\s+50%\s+Audio\s+Sensitivity$)",
      R"(^\s+16\s+audio band\s+option\s+all, low, mid, high\s+0\s+all\s+Audio\s+Audio band$)",
      R"(^\s+17\s+burst on audio\s+switch\s+-\s+0\s+0\s+Audio\s+Burst on audio$)",
      R"(^\s+18\s+scale to output\s+switch\s+-\s+1\s+1\s+Output\s+Scale to output$)",
  };
  // Twelve of the nineteen rows are spelled out; the others are covered only by the count in the
  // heading. Spawn radius accepts any display text without spaces, through \S+.
  for (const char* row : rows) EXPECT_TRUE(hasLine(result.out, row)) << row << "\n" << result.out;
  // Only the size is compared, so no assertion has to guard a pixel access; a thumbnail that was
  // not written reads as 0 by 0 and fails both checks.
  const hosttest::Image thumbnail = hosttest::readPng(folder + "/thumbnail.png");
  EXPECT_EQ(thumbnail.width, 160);
  EXPECT_EQ(thumbnail.height, 120);
  std::filesystem::remove_all(folder);
}

TEST(HostInfo, UsesOurModuleBesideTheToolWhenNoneIsNamed) {
  const auto result = host({"info"});
  // What is expected depends on the build: with the module present the tool must find it unaided
  // and name it on the Module line, and without it the run must end with status 2.
  if (hosttest::fileExists(kSparkfallPlugin)) {
    EXPECT_EQ(result.exitStatus, 0) << result.err;
    EXPECT_TRUE(hasLine(result.out, R"(^Module\s+.*/ffglSparkfall\.so$)")) << result.out;
  } else {
    EXPECT_EQ(result.exitStatus, 2);
    // The message is searched in two pieces, its wording and the file name, which leaves the
    // folder between them open.
    EXPECT_NE(result.err.find("no plugin module at "), std::string::npos) << result.err;
    EXPECT_NE(result.err.find("/ffglSparkfall.so"), std::string::npos) << result.err;
  }
}

}  // namespace
