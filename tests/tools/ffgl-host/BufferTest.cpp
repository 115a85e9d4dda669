// FFGL 2 buffer parameters in `info` and `check`: the audio test plugin's FFT buffer is shown
// with its bins and usage, passes every buffer check, and each fault planted in the faulty audio
// build's buffer is found by the check that looks for it.
#include <gtest/gtest.h>

#include <regex>

#include "HostProcess.h"

namespace {

using hosttest::host;

// The report line for a check whose line contains `check`, or "" when there is none.
std::string lineFor(const std::string& report, const std::string& check) {
  for (const std::string& line : hosttest::lines(report))
    if (line.find(check) != std::string::npos) return line;
  return "";
}

TEST(HostBuffers, InfoShowsABuffersBinsAndUsage) {
  const auto result = host({"info", kAudioPlugin2});
  ASSERT_EQ(result.exitStatus, 0) << result.err;
  const std::regex row(R"(^\s+6\s+audio\s+buffer\s+512 bins, FFT\s+0\s+Audio\s+Audio$)");
  bool found = false;
  for (const std::string& line : hosttest::lines(result.out)) found |= std::regex_search(line, row);
  EXPECT_TRUE(found) << result.out;
}

struct Finding {
  const char* check;   // part of the check's line
  const char* result;  // "PASS" or "FAIL"
  const char* reason;  // part of the line after the check's name
};

TEST(HostBuffers, CheckPassesAGoodBufferAndFindsEachFaultOfABadOne) {
  const Finding good[] = {
      {"[buffers] parameter 6 \"audio\": a bin count", "PASS", "512 bins"},
      {"[buffers] parameter 6 \"audio\": a usage", "PASS", "FFT"},
      {"[buffers] parameter 6 \"audio\": bins written are read back", "PASS", ""},
      {"[buffers] parameter 6 \"audio\": bin writes past the count answer FF_FAIL", "PASS", ""},
      {"[buffers] parameter 6 \"audio\": NaN, infinite", "PASS", ""},
      {"[buffers] parameter 6 \"audio\": FF_GETPARAMETER answers 0", "PASS", ""},
  };
  const Finding bad[] = {
      {"[buffers] parameter 6 \"audio\": a bin count", "PASS", "512 bins"},
      {"[buffers] parameter 6 \"audio\": bins written are read back", "FAIL", "bin 1 reads back"},
      {"[buffers] parameter 6 \"audio\": bin writes past the count answer FF_FAIL", "FAIL",
       "bin 512 answered 0x0 instead of FF_FAIL"},
      {"[buffers] parameter 6 \"audio\": NaN, infinite", "PASS", ""},
      {"[buffers] parameter 6 \"audio\": FF_GETPARAMETER answers 0", "FAIL", "not 0"},
  };
  struct Case {
    const char* plugin;
    int exitStatus;
    const Finding* findings;
    size_t count;
  };
  const Case cases[] = {{kAudioPlugin2, 0, good, std::size(good)},
                        {kFaultyAudio2, 1, bad, std::size(bad)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.plugin);
    const auto result = host({"check", c.plugin});
    EXPECT_EQ(result.exitStatus, c.exitStatus) << result.out << result.err;
    for (size_t i = 0; i < c.count; ++i) {
      const std::string line = lineFor(result.out, c.findings[i].check);
      ASSERT_FALSE(line.empty()) << "no line for " << c.findings[i].check << "\n" << result.out;
      EXPECT_EQ(line.rfind(c.findings[i].result, 0), 0u) << line;
      EXPECT_NE(line.find(c.findings[i].reason), std::string::npos) << line;
    }
  }
}

TEST(HostBuffers, CheckSaysSoWhenAPluginHasNoBuffer) {
  const auto result = host({"check", kTestPlugin2});
  EXPECT_EQ(lineFor(result.out, "[buffers]").rfind("PASS  [buffers] buffer parameters (none", 0),
            0u)
      << result.out;
}

}  // namespace
