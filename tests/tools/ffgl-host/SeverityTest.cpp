// `ffgl-host check`'s severities as a process sees them: the exit status of each kind of plugin
// and of several modules, no plugin given refused, what the FFGL 1.5 SDK's sample shows judged by
// the hosts it breaks, the faults of the FFGL 2 SDK's samples counted as robustness and failing
// only with --strict, --only and --skip by id and by group, and --list naming every check a run
// reports.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "HostProcess.h"

namespace {

using hosttest::host;

// The report line whose text contains `part`, or "".
std::string lineWith(const std::string& report, const std::string& part) {
  for (const std::string& line : hosttest::lines(report))
    if (line.find(part) != std::string::npos) return line;
  return "";
}

std::string summaryOf(const std::string& report) {
  for (const std::string& line : hosttest::lines(report))
    if (line.find(" checks, ") != std::string::npos) return line;
  return "";
}

struct ExitCase {
  const char* label;
  std::vector<std::string> arguments;
  int status;
};

void PrintTo(const ExitCase& exit, std::ostream* out) { *out << exit.label; }

class CheckExitStatus : public ::testing::TestWithParam<ExitCase> {};

TEST_P(CheckExitStatus, SaysWhetherThePluginBreaksHosts) {
  const ExitCase& exit = GetParam();
  const auto result = host(exit.arguments, {}, 240.0);
  EXPECT_EQ(result.exitStatus, exit.status) << result.out << result.err;
}

// Every check that fails on the FFGL 2 faulty plugin: its GL state and its string copies.
const char* const kFaulty2Failures =
    "ffgl2.gl-state.blending,ffgl2.gl-state.buffers,ffgl2.gl-state.other,"
    "gl-state.after-changes,strings.group-within,strings.display-name-within";

INSTANTIATE_TEST_SUITE_P(
    Plugins, CheckExitStatus,
    ::testing::Values(
        ExitCase{"SdkFaultsAreRobustnessOnly", {"check", kSdkFaultsPlugin2}, 0},
        ExitCase{"SdkFaultsCountWithStrict", {"check", kSdkFaultsPlugin2, "--strict"}, 1},
        ExitCase{"FFGL1SdkFaultsAreRobustnessOnly", {"check", kSdkFaultsPlugin}, 0},
        ExitCase{"FFGL1SdkFaultsCountWithStrict", {"check", kSdkFaultsPlugin, "--strict"}, 1},
        ExitCase{"GLStateLeftBehindBreaksHosts", {"check", kFaultyPlugin2}, 1},
        ExitCase{"SkippingEveryFailureLeavesAPass",
                 {"check", kFaultyPlugin2, "--skip", kFaulty2Failures},
                 0},
        ExitCase{"OnlyAPassingGroup", {"check", kFaultyPlugin2, "--only", "thumbnail,records"}, 0},
        ExitCase{"OnlyAFailingCheck",
                 {"check", kFaultyPlugin2, "--only", "ffgl2.strings.group-within"},
                 1},
        ExitCase{"AFailedHandshake", {"check", kRefusingPlugin2}, 1},
        ExitCase{"NoInfoRecordIsNoFFGLPlugin", {"check", kNoInfoModule}, 2},
        ExitCase{"NoPlugMain", {"check", kNoEntryModule}, 2},
        ExitCase{"NoModule", {"check", "/nonexistent/ffglNothing.so"}, 2},
        // A job whose plugin path is unset must not pass.
        ExitCase{"NoPluginGiven", {"check"}, 2}, ExitCase{"AnEmptyPluginPath", {"check", ""}, 2},
        ExitCase{"AnEmptyPathBesideAPlugin", {"check", kTestPlugin2, ""}, 2},
        // What breaks some hosts counts as what breaks hosts does.
        ExitCase{"OnlyBreaksSomeHosts", {"check", kSdkColourPlugin}, 1},
        ExitCase{"AChangeLeftUnannounced", {"check", kUnannouncedEvents2}, 1},
        ExitCase{"EventsAnnounced", {"check", kEventsPlugin2}, 0},
        // Several modules: the highest of their statuses.
        ExitCase{"TwoThatPass", {"check", kTestPlugin2, kSdkFaultsPlugin}, 0},
        ExitCase{"OneOfTwoFails", {"check", kTestPlugin2, kFaultyPlugin2}, 1},
        ExitCase{
            "OneOfThreeCannotBeChecked", {"check", kFaultyPlugin2, kNoInfoModule, kTestPlugin2}, 2},
        ExitCase{
            "StrictCountsForEachModule", {"check", kTestPlugin2, kSdkFaultsPlugin, "--strict"}, 1}),
    [](const auto& info) { return info.param.label; });

struct Finding {
  const char* id;
  const char* reason;  // part of the line, or kCrashed
};

const char* const kCrashed = "a crash";

bool saysItCrashed(const std::string& line) {
  return line.find("plugin crashed (signal 11, SIGSEGV)") != std::string::npos ||
         line.find("the plugin ended the process") != std::string::npos;
}

// The eleven faults the SDK's Gradients and AddSubtract samples show, each reported as a
// robustness failure under its id. A crash is "plugin crashed (signal 11, SIGSEGV)", or, in a
// sanitizer build, whose handler reports the signal first, "the plugin ended the process".
const Finding kSdkFindings[] = {
    {"ffgl2.addresses.resize-null-record", kCrashed},
    {"ffgl2.addresses.set-beatinfo-null-record", kCrashed},
    {"ffgl2.addresses.set-hostinfo-null-record", kCrashed},
    {"ffgl2.addresses.get-param-display-name-null-record", kCrashed},
    {"ffgl2.addresses.get-range-null-record", kCrashed},
    {"ffgl2.addresses.get-param-group-null-record", kCrashed},
    {"ffgl2.parameters.range-beyond", "index 6 answered 0x0 instead of FF_FAIL"},
    {"ffgl2.parameters.group-beyond", "index 6 answered 0x0 instead of FF_FAIL"},
    {"ffgl2.values.get-beyond", "index 6 answered 0x0 instead of FF_FAIL"},
    {"ffgl2.strings.group-null-buffer", "a null address answered 0x0 instead of FF_FAIL"},
    {"ffgl2.strings.display-name-null-buffer", "a null address answered 0x0 instead of FF_FAIL"},
};

// The FFGL 1.5 share of them: the records 1.5 has, and a value past the last index.
const Finding kSdkFindings1[] = {
    {"ffgl1.codes.cpu-processframe", kCrashed},
    {"ffgl1.codes.cpu-processframecopy", kCrashed},
    {"ffgl1.addresses.instantiategl-null-record", kCrashed},
    {"ffgl1.addresses.setparameter-null-record", kCrashed},
    {"ffgl1.addresses.processopengl-null-record", kCrashed},
    {"ffgl1.addresses.settime-null-record", kCrashed},
    {"ffgl1.addresses.processframe-on-gl-instance", kCrashed},
    {"ffgl1.values.get-beyond", "index 6 answered 0x0 instead of FF_FAIL"},
};

// Each finding is a robustness failure under its id, and there are no other failures.
template <size_t N>
void expectRobustnessOnly(const hosttest::ProcessResult& result, const Finding (&findings)[N]) {
  EXPECT_EQ(result.exitStatus, 0) << result.out;
  for (const Finding& finding : findings) {
    const std::string line = lineWith(result.out, std::string("(robustness, ") + finding.id + ")");
    ASSERT_FALSE(line.empty()) << finding.id << "\n" << result.out;
    EXPECT_EQ(line.rfind("FAIL  [", 0), 0u) << line;
    if (finding.reason == kCrashed)
      EXPECT_TRUE(saysItCrashed(line)) << line;
    else
      EXPECT_NE(line.find(finding.reason), std::string::npos) << line;
  }
  int failures = 0;
  for (const std::string& line : hosttest::lines(result.out))
    failures += line.rfind("FAIL", 0) == 0;
  EXPECT_EQ(failures, static_cast<int>(N)) << result.out;
}

TEST(CheckSeverity, ListsEachSdkFaultAsRobustnessAndPassesWithoutStrict) {
  const auto result = host({"check", kSdkFaultsPlugin2});
  expectRobustnessOnly(result, kSdkFindings);
  EXPECT_NE(
      summaryOf(result.out)
          .find(" 134 passed, 11 failed (0 breaks hosts, 0 breaks some hosts, 11 robustness)"),
      std::string::npos)
      << result.out;
  EXPECT_NE(result.out.find("The 11 robustness failures"), std::string::npos) << result.out;
}

TEST(CheckSeverity, ListsEachSdkFaultOfAnFFGL1PluginAsRobustness) {
  const auto result = host({"check", kSdkFaultsPlugin});
  expectRobustnessOnly(result, kSdkFindings1);
  EXPECT_NE(summaryOf(result.out)
                .find(" 101 passed, 8 failed (0 breaks hosts, 0 breaks some hosts, 8 robustness)"),
            std::string::npos)
      << result.out;
}

// What the FFGL 1.5 SDK's Gradients sample shows a host: API 1.000, a 1.0 plugin's version that
// 1.x hosts load, is a note; the colour it leaves current damages only a host that draws without
// setting its own.
TEST(CheckSeverity, JudgesWhatTheFFGL15SdksSampleShowsByTheHostsItBreaks) {
  const auto result = host({"check", kSdkColourPlugin});
  EXPECT_EQ(result.exitStatus, 1) << result.out;
  EXPECT_NE(lineWith(result.out,
                     "PASS  [records] PluginInfoStruct: API version 1.x (1.000: an "
                     "FFGL 1.0 plugin's version, which 1.x hosts load)"),
            "")
      << result.out;
  for (const char* id : {"ffgl1.gl-state.other", "ffgl1.gl-state.after-changes"}) {
    const std::string line = lineWith(result.out, std::string("(breaks some hosts, ") + id + ")");
    EXPECT_NE(line.find(": GL_CURRENT_COLOR 1 0 0 1 (was 1 1 1 1)"), std::string::npos)
        << id << "\n"
        << result.out;
  }
  EXPECT_NE(
      summaryOf(result.out).find(" 2 failed (0 breaks hosts, 2 breaks some hosts, 0 robustness)"),
      std::string::npos)
      << result.out;
}

// A CI job whose plugin path is unset fails, saying why; the other commands show our module.
TEST(CheckSeverity, RefusesACheckWithNoPluginGiven) {
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"check"}, std::vector<std::string>{"check", "", "--strict"}}) {
    const auto result = host(arguments);
    EXPECT_EQ(result.exitStatus, 2);
    EXPECT_EQ(result.err.rfind("ffgl-host: no plugin given", 0), 0u) << result.err;
    EXPECT_EQ(result.out, "");
  }
  SKIP_WITHOUT_SPARKFALL();
  const auto info = host({"info"});
  EXPECT_EQ(info.exitStatus, 0) << info.err;
  EXPECT_NE(info.out.find("ffglSparkfall.so"), std::string::npos) << info.out;
}

// Several modules: each one's lines and summary in turn, one that cannot be checked said on
// standard error, and the others checked all the same.
TEST(CheckSeverity, ChecksSeveralModulesWithASummaryEach) {
  const auto result = host({"check", kSdkFaultsPlugin2, kNoInfoModule, kTestPlugin});
  EXPECT_EQ(result.exitStatus, 2) << result.out << result.err;
  std::vector<std::string> summaries;
  for (const std::string& line : hosttest::lines(result.out))
    if (line.find(" checks, ") != std::string::npos) summaries.push_back(line);
  ASSERT_EQ(summaries.size(), 2u) << result.out;
  EXPECT_EQ(
      summaries[0].rfind(std::string(kSdkFaultsPlugin2) + ": 145 FFGL 2.1 checks, 134 passed", 0),
      0u)
      << summaries[0];
  EXPECT_EQ(summaries[1].rfind(std::string(kTestPlugin) + ": 109 FFGL 1.5 checks, 109 passed", 0),
            0u)
      << summaries[1];
  EXPECT_NE(result.out.find("The 11 robustness failures"), std::string::npos) << result.out;
  EXPECT_NE(result.err.find("ffgl-host: " + std::string(kNoInfoModule) + " is not an FFGL plugin"),
            std::string::npos)
      << result.err;
}

TEST(CheckSeverity, CountsFailuresOfEachSeverityInTheSummary) {
  const auto result = host({"check", kFaultyPlugin2});
  EXPECT_NE(
      summaryOf(result.out).find("6 failed (4 breaks hosts, 2 breaks some hosts, 0 robustness)"),
      std::string::npos)
      << result.out;
  EXPECT_NE(lineWith(result.out, "(breaks some hosts, ffgl2.strings.group-within)"), "")
      << result.out;
  EXPECT_NE(lineWith(result.out, "(breaks hosts, ffgl2.gl-state.blending)"), "") << result.out;
}

TEST(CheckSelection, OnlyRunsTheNamedCheck) {
  const auto result =
      host({"check", kSdkFaultsPlugin2, "--only", "ffgl2.strings.group-null-buffer"});
  const auto lines = hosttest::lines(result.out);
  ASSERT_EQ(lines.size(), 3u) << result.out;  // the check, the summary, the robustness note
  EXPECT_EQ(lines[2],
            "The robustness failure (a call only a faulty host makes) counts with --strict.");
  EXPECT_EQ(lines[0].rfind("FAIL  [strings] FF_GET_PARAM_GROUP with a null address", 0), 0u)
      << lines[0];
  EXPECT_NE(lines[1].find(": 1 FFGL 2.1 checks, 0 passed, 1 failed"), std::string::npos)
      << lines[1];
}

TEST(CheckSelection, OnlyAndSkipTakeGroupsWithOrWithoutTheProtocol) {
  for (const char* group : {"strings", "ffgl2.strings"}) {
    const auto only = host({"check", kTestPlugin2, "--only", group});
    for (const std::string& line : hosttest::lines(only.out))
      if (line.rfind("PASS", 0) == 0) {
        EXPECT_EQ(line.rfind("PASS  [strings] ", 0), 0u) << line;
      }
    EXPECT_NE(summaryOf(only.out).find(" 6 FFGL 2.1 checks, 6 passed"), std::string::npos)
        << only.out;
  }
  // A per-parameter check by its id runs for every parameter; "gl state" as the groups are shown.
  const auto perParameter = host({"check", kTestPlugin, "--only", "values.round-trip"});
  EXPECT_NE(summaryOf(perParameter.out).find(" 6 FFGL 1.5 checks, 6 passed"), std::string::npos)
      << perParameter.out;
  const auto skipped = host({"check", kTestPlugin, "--skip", "gl state,instances,values"});
  EXPECT_EQ(lineWith(skipped.out, "[gl state]"), "") << skipped.out;
  EXPECT_EQ(lineWith(skipped.out, "[values]"), "") << skipped.out;
  EXPECT_NE(lineWith(skipped.out, "[records]"), "") << skipped.out;
  EXPECT_EQ(skipped.exitStatus, 0) << skipped.out;
}

// The ids of a listing: the first word of each indented line, with its severity.
std::map<std::string, std::string> listedChecks(const std::string& listing) {
  std::map<std::string, std::string> checks;
  for (const std::string& line : hosttest::lines(listing)) {
    if (line.rfind("  ffgl", 0) != 0) continue;
    const size_t end = line.find(' ', 2);
    const std::string id = line.substr(2, end - 2);
    std::string severity = "?";
    for (const char* name : {"breaks some hosts", "breaks hosts", "robustness"})
      if (severity == "?" && line.find(std::string(" ") + name + " ") != std::string::npos)
        severity = name;
    EXPECT_TRUE(checks.emplace(id, severity).second) << id << " is listed twice";
  }
  return checks;
}

// The ids a run reported, each per-parameter check once.
std::set<std::string> reportedIds(const std::string& report) {
  std::set<std::string> ids;
  for (const std::string& line : hosttest::lines(report)) {
    const size_t open = line.rfind(", ffgl");
    if (line.rfind("FAIL", 0) == 0 && open != std::string::npos)
      ids.insert(line.substr(open + 2, line.size() - open - 3));
  }
  return ids;
}

TEST(CheckList, NamesEveryCheckWithItsSeverity) {
  const auto result = host({"check", "--list"});
  ASSERT_EQ(result.exitStatus, 0) << result.err;
  const auto checks = listedChecks(result.out);
  EXPECT_GT(checks.size(), 150u) << result.out;
  for (const auto& [id, severity] : checks) EXPECT_NE(severity, "?") << id;
  EXPECT_EQ(checks.at("ffgl2.strings.group-null-buffer"), "robustness");
  EXPECT_EQ(checks.at("ffgl2.thumbnail.pixels"), "breaks some hosts");
  EXPECT_EQ(checks.at("ffgl1.records.api-version"), "breaks hosts");
  EXPECT_EQ(checks.at("ffgl1.gl-state.matrices"), "breaks hosts");
  EXPECT_EQ(checks.at("ffgl2.parameters.option-names"), "breaks hosts");
  EXPECT_EQ(checks.at("ffgl2.parameters.option-values"), "breaks some hosts");
  EXPECT_EQ(checks.at("ffgl1.gl-state.other"), "breaks some hosts");
  EXPECT_EQ(checks.at("ffgl2.gl-state.other"), "breaks hosts");
  EXPECT_EQ(checks.at("ffgl2.values.announced"), "breaks some hosts");
  EXPECT_EQ(checks.at("ffgl1.values.press"), "breaks hosts");
  EXPECT_EQ(checks.count("ffgl1.values.announced"), 0u);  // FFGL 1.5 has no events to poll
  // The failures a run reports carry listed ids with the listed severities.
  // The refusing plugins fail the setup steps of every group.
  for (const char* plugin : {kSdkFaultsPlugin, kSdkFaultsPlugin2, kFaultyPlugin2, kFaultyPlugin,
                             kRefusingPlugin, kRefusingPlugin2, kRefusingInstances,
                             kOddOptionsPlugin, kSdkColourPlugin, kUnannouncedEvents2}) {
    const auto run = host({"check", plugin});
    for (const std::string& id : reportedIds(run.out)) {
      const std::string listed = id.substr(0, id.find('['));
      ASSERT_EQ(checks.count(listed), 1u) << id << " is not listed";
      EXPECT_NE(lineWith(run.out, "(" + checks.at(listed) + ", " + id + ")"), "") << id;
    }
  }
}

}  // namespace
