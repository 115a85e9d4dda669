// An FFGL 2 option's elements through ffgl-host run as a process: listed by info and info --json,
// chosen by name or value with --set and --at, and looked at by check; on our module's
// "audio band" and on a plugin whose options are odd.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <set>

#include "HostProcess.h"

namespace {

using hosttest::host;

bool hasLine(const std::string& text, const std::string& pattern) {
  const std::regex expression(pattern);
  for (const std::string& line : hosttest::lines(text))
    if (std::regex_search(line, expression)) return true;
  return false;
}

std::string writeTemp(const std::string& name, const std::string& text) {
  const std::string path = hosttest::makeTempFolder() + "/" + name;
  std::ofstream(path, std::ios::binary) << text;
  return path;
}

// The values the odd plugin recorded at each frame, one vector a frame.
std::vector<std::vector<float>> recordedValues(const std::string& path) {
  std::vector<std::vector<float>> frames;
  std::ifstream file(path);
  for (std::string line; std::getline(file, line);) {
    std::vector<float> values;
    const char* at = line.c_str();
    for (char* end = nullptr;; at = end) {
      const float value = std::strtof(at, &end);
      if (end == at) break;
      values.push_back(value);
    }
    frames.push_back(values);
  }
  return frames;
}

// Renders the odd plugin for `seconds` at 10 fps with the given options; the recorded values.
std::vector<std::vector<float>> renderOdd(const std::vector<std::string>& options,
                                          const char* seconds = "0.1") {
  const std::string folder = hosttest::makeTempFolder();
  std::vector<std::string> arguments = {"render", kOddOptionsPlugin, "--size", "32x18", "--seconds",
                                        seconds,  "--fps",           "10",     "--out", folder};
  arguments.insert(arguments.end(), options.begin(), options.end());
  const auto result = host(arguments, {"FFGL_TEST_RECORD=" + folder + "/record"});
  EXPECT_EQ(result.exitStatus, 0) << result.err;
  return recordedValues(folder + "/record");
}

TEST(OptionInfo, ListsTheElementsInTheRangeColumnCutWhenLong) {
  SKIP_WITHOUT_SPARKFALL2();
  const auto ours = host({"info", kSparkfallPlugin2});
  ASSERT_EQ(ours.exitStatus, 0) << ours.err;
  EXPECT_TRUE(hasLine(ours.out, R"(^\s+16\s+audio band\s+option\s+all, low, mid, high\s+0\s)"))
      << ours.out;

  const auto odd = host({"info", kOddOptionsPlugin});
  ASSERT_EQ(odd.exitStatus, 0) << odd.err;
  EXPECT_TRUE(hasLine(odd.out, R"(^\s+0\s+mode\s+option\s+Alpha, beta, Beta\s+0\s)")) << odd.out;
  // A null name shows as "", and a list longer than the column is cut with "...".
  for (const char* row : {R"(^\s+1\s+odd\s+option\s+e0, e1, "", e4, x+\.\.\.\s+0\s)",
                          R"(^\s+2\s+few\s+option\s+e0, e1, "", e4, x+\.\.\.\s+0\s)"})
    EXPECT_TRUE(hasLine(odd.out, row)) << row << "\n" << odd.out;
  const std::smatch cut = [&] {
    std::smatch match;
    std::regex_search(odd.out, match, std::regex(R"(e0, e1, "", e4, x+\.\.\.)"));
    return match;
  }();
  ASSERT_FALSE(cut.empty());
  EXPECT_EQ(cut.length(0), 40);
}

// Prints each parameter's elements as a script reads them from info --json.
const char* const kReadElements = R"(
import sys, json
info = json.load(open(sys.argv[1], encoding='utf-8'))
for p in info['parameters']:
    elements = p['elements']
    if elements is None:
        print(p['name'], 'none', sep='\t')
        continue
    longest = max((len(e['name'].encode('utf-8')) for e in elements), default=0)
    print(p['name'], len(elements), longest,
          ' '.join('%s=%g' % (ascii(e['name']), e['value']) for e in elements[:8]), sep='\t')
)";

std::vector<std::string> jsonElements(const char* module) {
  const auto info = host({"info", module, "--json"});
  EXPECT_EQ(info.exitStatus, 0) << info.err;
  const auto read = hosttest::python(kReadElements, {writeTemp("info.json", info.out)});
  EXPECT_EQ(read.exitStatus, 0) << "not JSON: " << read.err << info.out;
  return hosttest::lines(read.out);
}

TEST(OptionInfo, JsonGivesEachElementsNameAndValue) {
  SKIP_WITHOUT_PYTHON();
  SKIP_WITHOUT_SPARKFALL2();
  const auto ours = jsonElements(kSparkfallPlugin2);
  ASSERT_EQ(ours.size(), 19u);
  EXPECT_EQ(ours[0], "spawn radius\tnone");
  EXPECT_EQ(ours[13], "audio\tnone");
  EXPECT_EQ(ours[16], "audio band\t4\t4\t'all'=0 'low'=1 'mid'=2 'high'=3");
  EXPECT_EQ(ours[18], "scale to output\tnone");

  // What can be read is kept: a count of a million is read up to 1024 elements, the element
  // whose value fails is left out, a null name reads as "", a long name is cut to 64 bytes.
  const auto odd = jsonElements(kOddOptionsPlugin);
  ASSERT_EQ(odd.size(), 3u);
  EXPECT_EQ(odd[0], "mode\t3\t5\t'Alpha'=0 'beta'=0.5 'Beta'=1");
  const std::string firstOdd =
      "'e0'=0 'e1'=1 ''=2 'e4'=0 '" + std::string(64, 'x') + "'=5 'bad\\x07name'=6";
  EXPECT_EQ(odd[1], "odd\t1023\t64\t" + firstOdd + " 'e7'=7 'e8'=8");
  EXPECT_EQ(odd[2], "few\t6\t64\t" + firstOdd);
}

struct Choice {
  std::vector<std::string> options;
  float mode;  // the value "mode" gets
  float odd;   // the value "odd" gets
};

TEST(OptionSet, TakesAnElementsNameExactThenCaseBlindOrItsValue) {
  const Choice choices[] = {
      {{"--set", "mode=beta"}, 0.5f, 0.0f},     // exact, though "Beta" is there too
      {{"--set", "mode=Beta"}, 1.0f, 0.0f},     // exact
      {{"--set", "mode=alpha"}, 0.0f, 0.0f},    // the one name equal but for case
      {{"--set", "mode=1"}, 1.0f, 0.0f},        // an element's value
      {{"--set", "mode=0.5"}, 0.5f, 0.0f},      // an element's value
      {{"--set", "odd=E1000"}, 0.0f, 1000.0f},  // past 64 elements, still within what is read
      {{"--set", "odd=e7", "--set", "mode=ALPHA"}, 0.0f, 7.0f},
  };
  for (const Choice& choice : choices) {
    const auto frames = renderOdd(choice.options);
    ASSERT_EQ(frames.size(), 1u) << choice.options[1];
    ASSERT_EQ(frames[0].size(), 3u);
    EXPECT_EQ(frames[0][0], choice.mode) << choice.options[1];
    EXPECT_EQ(frames[0][1], choice.odd) << choice.options[1];
  }
}

TEST(OptionSet, AtChangesAnOptionByName) {
  const auto frames = renderOdd({"--at", "0.15:mode=Beta", "--at", "0.05:odd=e9"}, "0.3");
  ASSERT_EQ(frames.size(), 3u);
  const float mode[] = {0.0f, 0.0f, 1.0f}, odd[] = {0.0f, 9.0f, 9.0f};
  for (size_t k = 0; k < frames.size(); ++k) {
    EXPECT_EQ(frames[k][0], mode[k]) << "frame " << k;
    EXPECT_EQ(frames[k][1], odd[k]) << "frame " << k;
  }
}

struct Refused {
  const char* module;
  const char* assignment;
  const char* says;
};

TEST(OptionSet, RefusesWhatNamesNoElementAndListsTheNames) {
  SKIP_WITHOUT_SPARKFALL2();
  const Refused refused[] = {
      {kOddOptionsPlugin, "mode=BETA",
       R"(is more than one element's name but for case: its elements are "Alpha", "beta", "Beta" (values 0, 0.5, 1))"},
      {kOddOptionsPlugin, "mode=gamma", "is no element's name"},
      {kOddOptionsPlugin, "mode=0.25", "is no element's value"},
      {kOddOptionsPlugin, "odd=e3", "is no element's name"},  // its value failed: left out
      {kSparkfallPlugin2, "audio band=lo", R"(its elements are "all", "low", "mid", "high")"},
      {kSparkfallPlugin2, "audio band=7", "is no element's value"},
      {kSparkfallPlugin2, "audio band=", "is no element's name"},
  };
  for (const Refused& case_ : refused) {
    const auto result = host({"render", case_.module, "--size", "32x18", "--seconds", "0.1",
                              "--fps", "10", "--set", case_.assignment});
    EXPECT_EQ(result.exitStatus, 2) << case_.assignment;
    EXPECT_NE(result.err.find(case_.says), std::string::npos) << case_.assignment << "\n"
                                                              << result.err;
  }
}

TEST(OptionSet, OurModulesAudioBandTakesItsElementNames) {
  SKIP_WITHOUT_SPARKFALL2();
  const std::string folder = hosttest::makeTempFolder();
  const auto result =
      host({"render", kSparkfallPlugin2, "--size", "64x36", "--seconds", "0.2", "--fps", "10",
            "--out", folder, "--set", "audio band=low", "--at", "0.1:audio band=High"});
  EXPECT_EQ(result.exitStatus, 0) << result.err;
  EXPECT_NE(result.out.find("rendered 2 frames"), std::string::npos) << result.out;
}

// The ids of the failures a check run reports about options.
std::set<std::string> failedOptionChecks(const std::string& report) {
  std::set<std::string> ids;
  const std::regex failed(R"(^FAIL .*, (ffgl2\.parameters\.option-[a-z-]+\[\d+\])\)$)");
  for (const std::string& line : hosttest::lines(report)) {
    std::smatch match;
    if (std::regex_search(line, match, failed)) ids.insert(match[1]);
  }
  return ids;
}

TEST(OptionChecks, PassOurModuleAndFailTheOddElements) {
  SKIP_WITHOUT_SPARKFALL2();
  const auto ours = host({"check", kSparkfallPlugin2, "--only", "parameters"});
  EXPECT_EQ(ours.exitStatus, 0) << ours.out;
  for (
      const char* line :
      {R"(^PASS  \[parameters\] option parameter 16 "audio band": an element count \(4 elements\)$)",
       R"(^PASS  \[parameters\] option parameter 16 "audio band": a printable name for each element$)",
       R"(^PASS  \[parameters\] option parameter 16 "audio band": distinct element values$)",
       R"(^PASS  \[parameters\] option parameter 16 "audio band": each element's value reads back \(4 values\)$)"})
    EXPECT_TRUE(hasLine(ours.out, line)) << line << "\n" << ours.out;

  const auto odd = host({"check", kOddOptionsPlugin, "--only", "parameters"});
  EXPECT_EQ(odd.exitStatus, 1) << odd.out;
  const std::set<std::string> expected = {
      "ffgl2.parameters.option-count[1]",     "ffgl2.parameters.option-names[1]",
      "ffgl2.parameters.option-values[1]",    "ffgl2.parameters.option-read-back[1]",
      "ffgl2.parameters.option-names[2]",     "ffgl2.parameters.option-values[2]",
      "ffgl2.parameters.option-read-back[2]",
  };
  EXPECT_EQ(failedOptionChecks(odd.out), expected) << odd.out;
  EXPECT_TRUE(hasLine(
      odd.out,
      R"(option parameter 2 "few": a printable name for each element: element 2: FF_GET_PARAMETER_ELEMENT_NAME answered 0x0)"))
      << odd.out;
  EXPECT_TRUE(hasLine(
      odd.out,
      R"(option parameter 1 "odd": an element count: FF_GET_NUM_PARAMETER_ELEMENTS answered 1000000)"))
      << odd.out;
}

}  // namespace
