// FFGL 2 buffer parameters in `info` and `check`: the audio test plugin's FFT buffer is shown
// with its bins and usage, passes every buffer check, and each fault planted in the faulty audio
// build's buffer is found by the check that looks for it.
#include <gtest/gtest.h>

#include <cstdio>
#include <regex>
#include <string>
#include <vector>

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

// Prints each buffer parameter of info --json: its index, name, bins and usage.
const char* const kReadBuffers = R"(
import sys, json
info = json.load(open(sys.argv[1], encoding='utf-8'))
for p in info['parameters']:
    if p['buffer'] is not None:
        print(p['index'], p['name'], p['type'], p['buffer']['bins'], p['buffer']['usage'])
)";

TEST(HostBuffers, InfoJsonShowsABuffersBinsAndUsage) {
  SKIP_WITHOUT_PYTHON();
  const auto info = host({"info", kAudioPlugin2, "--json"});
  ASSERT_EQ(info.exitStatus, 0) << info.err;
  const std::string path = hosttest::makeTempFolder() + "/info.json";
  FILE* file = std::fopen(path.c_str(), "wb");
  std::fwrite(info.out.data(), 1, info.out.size(), file);
  std::fclose(file);
  const auto read = hosttest::python(kReadBuffers, {path});
  ASSERT_EQ(read.exitStatus, 0) << "not JSON: " << read.err << info.out;
  EXPECT_EQ(read.out, "6 audio buffer 512 fft\n") << info.out;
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

// The faulty buffer's failures by severity: bins read back wrong break some hosts (exit 1);
// writes past the count answered FF_SUCCESS and a value of 1 are robustness, which fails the run
// only with --strict.
TEST(HostBuffers, FaultyBufferExitsByTheSeverityOfItsFailures) {
  struct Case {
    std::vector<std::string> options;
    int exitStatus;
  };
  const std::string robustness = "ffgl2.buffers.writes-past-count,ffgl2.buffers.value-zero";
  const Case cases[] = {
      {{"--only", "buffers"}, 1},
      {{"--only", "ffgl2.buffers.read-back"}, 1},
      {{"--only", robustness}, 0},
      {{"--only", robustness, "--strict"}, 1},
      {{"--only", "buffers", "--skip", "ffgl2.buffers.read-back"}, 0},
  };
  for (const Case& c : cases) {
    std::vector<std::string> arguments = {"check", kFaultyAudio2};
    arguments.insert(arguments.end(), c.options.begin(), c.options.end());
    const auto result = host(arguments);
    EXPECT_EQ(result.exitStatus, c.exitStatus) << result.out << result.err;
  }
  const auto strict = host({"check", kAudioPlugin2, "--only", "buffers", "--strict"});
  EXPECT_EQ(strict.exitStatus, 0) << strict.out << strict.err;
}

TEST(HostBuffers, CheckSaysSoWhenAPluginHasNoBuffer) {
  const auto result = host({"check", kTestPlugin2});
  EXPECT_EQ(lineFor(result.out, "[buffers]").rfind("PASS  [buffers] buffer parameters (none", 0),
            0u)
      << result.out;
}

}  // namespace
