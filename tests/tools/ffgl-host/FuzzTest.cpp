// `ffgl-host fuzz` run as a process: with a fixed seed and number of runs it finds the crash that
// only a rare sequence of calls reaches (a resize to 1x1 after a time jump), which every check of
// `check` passes by, prints the run's seed and calls, and both the seed and the saved calls replay
// it; a hang is cut off at its call; the planted GL state faults are found at the frame that makes
// them; our modules and the well-behaved test plugins survive the same runs; a module that cannot
// be fuzzed gets exit status 2 and why.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>

#include "HostProcess.h"

namespace {

using hosttest::host;

// The runs every plugin here gets: four of 150 calls from the seed 27. The crash comes in the
// fourth, the run of seed 30.
const std::vector<std::string> kRuns = {"--seed", "27", "--runs", "4", "--calls", "150"};

std::vector<std::string> fuzz(const std::string& module, std::vector<std::string> more = {}) {
  std::vector<std::string> words = {"fuzz", module};
  words.insert(words.end(), more.begin(), more.end());
  return words;
}

std::vector<std::string> withRuns(std::vector<std::string> words) {
  words.insert(words.end(), kRuns.begin(), kRuns.end());
  return words;
}

// A failure as its line tells it: "FAIL  WHAT: call N of M, "CALL": REASON".
struct Failure {
  std::string what;
  int call = 0;
  int of = 0;
  std::string text;
  std::string reason;
};

Failure failureIn(const std::string& out) {
  static const std::regex line("^FAIL  (.*): call ([0-9]+) of ([0-9]+), \"([^\"]*)\": (.*)$");
  Failure failure;
  for (const std::string& text : hosttest::lines(out)) {
    std::smatch match;
    if (!std::regex_match(text, match, line)) continue;
    failure = {match[1], std::stoi(match[2]), std::stoi(match[3]), match[4], match[5]};
    break;
  }
  return failure;
}

// The calls the output prints after its FAIL line, comments and all, up to the line of the call
// that failed.
std::string printedCalls(const std::string& out) {
  std::string calls;
  bool in = false;
  for (const std::string& line : hosttest::lines(out)) {
    if (line.rfind("# ffgl-host fuzz calls of ", 0) == 0) in = true;
    if (in) calls += line + "\n";
    if (in && line.rfind("# call ", 0) == 0) break;
  }
  return calls;
}

std::string fileText(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

// How the planted null store ends the plugin's process: a signal, or under AddressSanitizer its
// report and exit status.
const char* crashReason() {
#if defined(__SANITIZE_ADDRESS__)
  return "the plugin ended the process (exit status 1)";
#else
  return "plugin crashed (signal 11, SIGSEGV)";
#endif
}

TEST(HostFuzz, FindsTheCrashOnlyARareSequenceReachesAndReplaysIt) {
  // No check sends the sequence: every one passes but the picture group's, left out, since the
  // plugin draws nothing, on purpose.
  const auto checked = host({"check", kRareCrashPlugin, "--skip", "picture"});
  EXPECT_EQ(checked.exitStatus, 0) << checked.out << checked.err;

  const std::string saved = hosttest::makeTempFolder() + "/calls.txt";
  const auto found = host(withRuns(fuzz(kRareCrashPlugin, {"--save", saved})));
  EXPECT_EQ(found.exitStatus, 1) << found.out << found.err;
  const Failure failure = failureIn(found.out);
  EXPECT_EQ(failure.what, "run 4, seed 30") << found.out;
  EXPECT_EQ(failure.text.rfind("resize ", 0), 0u) << failure.text;
  EXPECT_EQ(failure.text.substr(failure.text.size() - 4), " 1x1") << failure.text;
  EXPECT_EQ(failure.reason, crashReason()) << found.out;
  // The printed calls are the saved ones, up to the one that failed, a line each.
  const std::string calls = printedCalls(found.out);
  EXPECT_EQ(calls, fileText(saved));
  EXPECT_EQ(hosttest::lines(calls).size(), static_cast<size_t>(failure.call) + 2) << calls;
  const std::string replay = "Replay the run: " + std::string(kHost) + " fuzz " + kRareCrashPlugin +
                             " --reproduce 30 --calls 150";
  EXPECT_NE(found.out.find(replay + "\n"), std::string::npos) << found.out;

  const auto bySeed = host(fuzz(kRareCrashPlugin, {"--reproduce", "30", "--calls", "150"}));
  EXPECT_EQ(bySeed.exitStatus, 1) << bySeed.out << bySeed.err;
  const Failure again = failureIn(bySeed.out);
  EXPECT_EQ(again.what, "the run of seed 30");
  EXPECT_EQ(again.call, failure.call);
  EXPECT_EQ(again.of, failure.of);
  EXPECT_EQ(again.text, failure.text);
  EXPECT_EQ(again.reason, failure.reason);

  const auto byFile = host(fuzz(kRareCrashPlugin, {"--reproduce", saved}));
  EXPECT_EQ(byFile.exitStatus, 1) << byFile.out << byFile.err;
  const Failure fromFile = failureIn(byFile.out);
  EXPECT_EQ(fromFile.call, failure.call);
  EXPECT_EQ(fromFile.of, failure.call) << "the file ends at the call that failed";
  EXPECT_EQ(fromFile.text, failure.text);
  EXPECT_EQ(fromFile.reason, failure.reason);
}

TEST(HostFuzz, CutsOffAHangAtTheCallThatHangs) {
  const auto hung =
      host(fuzz(kRareCrashPlugin, {"--reproduce", "30", "--calls", "150", "--timeout", "1"}),
           {"FFGL_RARE_HANG=1"});
  EXPECT_EQ(hung.exitStatus, 1) << hung.out << hung.err;
  const Failure failure = failureIn(hung.out);
  EXPECT_EQ(failure.reason, "no answer within 1 s (the plugin hangs)") << hung.out;
  EXPECT_EQ(failure.text.substr(failure.text.size() - 4), " 1x1") << failure.text;
}

TEST(HostFuzz, ReplaysAFileOfCallsWrittenByHand) {
  const std::string folder = hosttest::makeTempFolder();
  const std::string calls = folder + "/by-hand.txt";
  std::ofstream(calls) << "# a jump, then the size that crashes\n"
                          "instantiate 0 333x197\n"
                          "set 0 0 nan\n"
                          "frame 0\n"
                          "time 0 100\n"
                          "time 0 0  # back to the start\n"
                          "resize 0 1x1\n"
                          "frame 0\n";
  const auto crashed = host(fuzz(kRareCrashPlugin, {"--reproduce", calls}));
  EXPECT_EQ(crashed.exitStatus, 1) << crashed.out << crashed.err;
  const Failure failure = failureIn(crashed.out);
  EXPECT_EQ(failure.call, 6) << crashed.out;
  EXPECT_EQ(failure.of, 7);
  EXPECT_EQ(failure.text, "resize 0 1x1");

  const std::string bad = folder + "/bad.txt";
  std::ofstream(bad) << "instantiate 0 333x197\nframe 0\njump 0 far\n";
  const auto refused = host(fuzz(kRareCrashPlugin, {"--reproduce", bad}));
  EXPECT_EQ(refused.exitStatus, 2) << refused.out;
  EXPECT_NE(refused.err.find(bad + ":3: no call is named \"jump\""), std::string::npos)
      << refused.err;
}

// The planted state faults of the faulty plugins, found at the first frame that makes them.
TEST(HostFuzz, FindsAPlantedGLFaultAtTheFrameThatMakesIt) {
  struct Case {
    const char* plugin;
    const char* reason;
  };
  const Case cases[] = {
      {kFaultyPlugin, "FF_PROCESSOPENGL raised a GL error: glGetError gives GL_INVALID_ENUM"},
      {kFaultyPlugin2, "FF_PROCESSOPENGL left the GL state changed: GL_BLEND on (was off)"},
  };
  for (const Case& c : cases) {
    const auto result = host(withRuns(fuzz(c.plugin)));
    EXPECT_EQ(result.exitStatus, 1) << c.plugin << "\n" << result.out << result.err;
    const Failure failure = failureIn(result.out);
    EXPECT_EQ(failure.what, "run 1, seed 27") << result.out;
    EXPECT_EQ(failure.text.rfind("frame ", 0), 0u) << result.out;
    EXPECT_EQ(failure.reason.rfind(c.reason, 0), 0u) << failure.reason;
  }
}

TEST(HostFuzz, SaysWhyAModuleCannotBeFuzzed) {
  struct Case {
    std::vector<std::string> words;
    const char* says;
  };
  const Case cases[] = {
      {fuzz(kNoEntryModule), "is not an FFGL plugin: it exports no plugMain"},
      {fuzz(kNoInfoModule), "cannot be fuzzed: FF_GETINFO answers no info record"},
      {fuzz(kRefusingPlugin2), "cannot be fuzzed: FF_INITIALISE_V2 answered FF_FAIL"},
      {fuzz(kRefusingInstances), "cannot be fuzzed: FF_INSTANTIATEGL at 640x360 answered FF_FAIL"},
      {fuzz("/no/such/module.so"), "no plugin module at /no/such/module.so"},
      {{"fuzz", "--runs", "1"}, "no plugin given: name the module to fuzz"},
  };
  for (const Case& c : cases) {
    const auto result = host(c.words);
    EXPECT_EQ(result.exitStatus, 2) << c.says << "\n" << result.out << result.err;
    EXPECT_NE(result.err.find(c.says), std::string::npos) << result.err;
  }
}

TEST(HostFuzz, PlaysInItsOwnProcessForADebugger) {
  const auto clean = host(fuzz(kTestPlugin2, {"--in-process", "--seed", "27", "--runs", "2"}));
  EXPECT_EQ(clean.exitStatus, 0) << clean.out << clean.err;
  EXPECT_NE(clean.out.find(": 2 runs, "), std::string::npos) << clean.out;
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the sanitizer reports the planted crash before the crash guard can";
#endif
  const auto crashed =
      host(fuzz(kRareCrashPlugin, {"--in-process", "--reproduce", "30", "--calls", "150"}));
  EXPECT_EQ(crashed.exitStatus, 2) << crashed.out << crashed.err;
  EXPECT_NE(crashed.err.find("ffgl-host: the plugin crashed (signal 11, SIGSEGV) in FF_RESIZE\n"
                             "while playing call "),
            std::string::npos)
      << crashed.err;
  EXPECT_NE(crashed.err.find("; to replay the run: " + std::string(kHost) + " fuzz " +
                             kRareCrashPlugin + " --reproduce 30 --calls 150\n"),
            std::string::npos)
      << crashed.err;
}

// Our modules and the test plugins that keep the rules, each given the runs that find the crash.
class HostFuzzSurvivor : public testing::TestWithParam<const char*> {};

TEST_P(HostFuzzSurvivor, SurvivesTheRunsThatFindTheRareCrash) {
  SKIP_WITHOUT_MODULE(GetParam());
  const auto result = host(withRuns(fuzz(GetParam())));
  EXPECT_EQ(result.exitStatus, 0) << result.out << result.err;
  EXPECT_NE(result.out.find(": 4 runs, "), std::string::npos) << result.out;
  EXPECT_NE(result.out.find(" calls, nothing found (seeds 27 to 30)\n"), std::string::npos)
      << result.out;
}

INSTANTIATE_TEST_SUITE_P(WellBehaved, HostFuzzSurvivor,
                         testing::Values(kSparkfallPlugin, kSparkfallPlugin2, kTestPlugin,
                                         kTestEffect, kTestPlugin2, kAudioPlugin2),
                         [](const testing::TestParamInfo<const char*>& info) {
                           std::string name = info.param;
                           name = name.substr(name.rfind('/') + 1);
                           return name.substr(0, name.find('.'));
                         });

}  // namespace
