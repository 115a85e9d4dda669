// `ffgl-host info` run as a process: identity, capabilities and the parameter table.
#include <gtest/gtest.h>

#include <regex>

#include "HostProcess.h"

namespace {

using hosttest::host;

bool hasLine(const std::string& text, const std::string& pattern) {
  const std::regex expression(pattern);
  for (const std::string& line : hosttest::lines(text))
    if (std::regex_search(line, expression)) return true;
  return false;
}

TEST(HostInfo, DescribesTheTestPlugin) {
  const auto result = host({"info", kTestPlugin});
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
  for (const char* row : rows) EXPECT_TRUE(hasLine(result.out, row)) << row << "\n" << result.out;
}

TEST(HostInfo, DescribesOurModule) {
  SKIP_WITHOUT_SPARKFALL();
  const auto result = host({"info", kSparkfallPlugin});
  ASSERT_EQ(result.exitStatus, 0) << result.err;
  EXPECT_TRUE(hasLine(result.out, R"(, source, FFGL API 1\.500)")) << result.out;
  EXPECT_TRUE(hasLine(result.out, R"(^Parameters \(11\)$)")) << result.out;
  int rows = 0;
  for (const std::string& line : hosttest::lines(result.out))
    if (std::regex_search(line, std::regex(R"(^\s+\d+\s+.+\s+(float|switch|event)\s+\S+\s+\S+)")))
      ++rows;
  EXPECT_EQ(rows, 11) << result.out;
}

TEST(HostInfo, UsesOurModuleBesideTheToolWhenNoneIsNamed) {
  const auto result = host({"info"});
  if (hosttest::fileExists(kSparkfallPlugin)) {
    EXPECT_EQ(result.exitStatus, 0) << result.err;
    EXPECT_TRUE(hasLine(result.out, R"(^Module\s+.*/ffglSparkfall\.so$)")) << result.out;
  } else {
    EXPECT_EQ(result.exitStatus, 2);
    EXPECT_NE(result.err.find("no plugin module at "), std::string::npos) << result.err;
    EXPECT_NE(result.err.find("/ffglSparkfall.so"), std::string::npos) << result.err;
  }
}

}  // namespace
