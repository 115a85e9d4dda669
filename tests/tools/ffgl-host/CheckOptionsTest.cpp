// The options around `check`'s checks, run as a process: --in-process gives the results the
// children give, ends each FAIL line with the command that repeats that one check (and that
// command repeats it), and names the check a crash ended the tool in; --repeat says which outcomes
// changed between runs of a flaky plugin and counts a failure of any run; --frames draws each of
// a check's frames N times; --skip-file leaves out what it names; --only takes one item's check.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "HostProcess.h"

namespace {

using hosttest::host;

// The output without the repeat commands that FAIL lines end with in process.
std::string withoutRepeats(const std::string& out) {
  std::string text;
  // A line without the marker stays whole: find then gives npos, and substr takes all of it. The
  // marker's two leading spaces go with the cut, so what is left can be compared exactly with a
  // line that never had a command.
  for (const std::string& line : hosttest::lines(out))
    text += line.substr(0, line.find("  repeat: ")) + "\n";
  return text;
}

// Takes the lines in report order, with any repeat command still on them. Only a line that starts
// with the prefix counts, so a summary that speaks of failures is passed over.
std::vector<std::string> failLines(const std::string& out) {
  std::vector<std::string> found;
  for (const std::string& line : hosttest::lines(out))
    if (line.rfind("FAIL  ", 0) == 0) found.push_back(line);
  return found;
}

// The id a check's line ends with: "... (breaks hosts, ID)".
std::string idOf(const std::string& line) {
  // The line must end with that bracket, so callers cut the repeat command off first. In "(breaks
  // hosts, ab)" the bracket closes at 17 and the last ", " before it is at 13: the id starts at 15
  // and is 17 - 13 - 2 = 2 characters long.
  const size_t close = line.rfind(')');
  const size_t comma = line.rfind(", ", close);
  return line.substr(comma + 2, close - comma - 2);
}

// A file that is missing or empty gives 0, so a caller comparing counts must also check that there
// was something to count. A last line without a newline still counts.
size_t linesIn(const std::string& path) {
  std::ifstream file(path);
  size_t count = 0;
  for (std::string line; std::getline(file, line);) ++count;
  return count;
}

// The cost group is left out of both: its lines say the times it measured, which no two runs
// share.
TEST(HostCheckInProcess, GivesTheResultsTheChildrenGive) {
  // kFaultyPlugin is not among these: its planted crash ends the tool when run in process, which
  // leaves no full report to compare.
  for (const char* plugin : {kFaultyPlugin2, kRefusingInstances}) {
    const auto children = host({"check", plugin, "--skip", "cost"});
    const auto here = host({"check", plugin, "--in-process", "--skip", "cost"});
    EXPECT_EQ(here.exitStatus, children.exitStatus) << plugin << "\n" << here.err;
    // Only the in-process report is stripped. The children's is compared as it stands, so a repeat
    // command appearing there would fail the test too.
    EXPECT_EQ(withoutRepeats(here.out), children.out) << plugin;
  }
}

TEST(HostCheckInProcess, EndsEachFailureWithTheCommandThatRepeatsIt) {
  const auto here = host({"check", kFaultyPlugin2, "--in-process"});
  const std::vector<std::string> failed = failLines(here.out);
  // Keeps the loop from passing over an empty list, and makes failed[0] below valid.
  ASSERT_GE(failed.size(), 3u) << here.out;
  const std::string command = std::string(kHost) + " check " + kFaultyPlugin2 + " --in-process";
  for (const std::string& line : failed) {
    const std::string shown = line.substr(0, line.find("  repeat: "));
    ASSERT_NE(shown, line) << "no command to repeat it";
    const std::string id = idOf(shown);
    // An item's id holds brackets, which the shell would read as a pattern: it is quoted.
    const std::string word = id.find('[') == std::string::npos ? id : "'" + id + "'";
    // The whole rest of the line is compared, so nothing may follow the id in the command.
    EXPECT_EQ(line.substr(shown.size()), "  repeat: " + command + " --only " + word) << line;
  }
  // The first failure's command runs that check alone, and it fails again.
  const std::string first = failed[0].substr(0, failed[0].find("  repeat: "));
  // The id is passed as an argument of its own, without the quotes that the printed command may
  // carry.
  const auto repeated = host({"check", kFaultyPlugin2, "--in-process", "--only", idOf(first)});
  EXPECT_EQ(repeated.exitStatus, 1) << repeated.out << repeated.err;
  EXPECT_EQ(failLines(repeated.out).size(), 1u) << repeated.out;
  // Position 0 means the report opens with the very same line, so the reason for the failure must
  // come out the same as well.
  EXPECT_EQ(withoutRepeats(repeated.out).find(first + "\n"), 0u) << repeated.out;
  EXPECT_NE(repeated.out.find(": 1 FFGL 2.1 checks, 0 passed, 1 failed"), std::string::npos)
      << repeated.out;

  // A failed setup is no check to choose: its group's checks are repeated.
  const auto refused = host({"check", kRefusingInstances, "--in-process", "--only", "addresses"});
  const std::vector<std::string> setups = failLines(refused.out);
  ASSERT_EQ(setups.size(), 1u) << refused.out;
  // The line's own id is the setup's, but the command after it names the group, ffgl2.addresses.
  EXPECT_NE(
      setups[0].find("(breaks hosts, ffgl2.setup.instantiate)  repeat: " + std::string(kHost) +
                     " check " + kRefusingInstances + " --in-process --only ffgl2.addresses"),
      std::string::npos)
      << setups[0];
}

TEST(HostCheckInProcess, NamesTheCheckACrashEndedTheToolIn) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the sanitizer reports the planted crash before the crash guard can";
#endif
  const auto crashed = host({"check", kFaultyPlugin, "--in-process", "--only", "addresses"});
  // Status 2 sets a run that the crash cut short apart from one that finished with failed checks,
  // which exits with 1.
  EXPECT_EQ(crashed.exitStatus, 2) << crashed.out << crashed.err;
  const std::string id = "ffgl1.addresses.setparameter-null-record";
  // The run asked for the whole addresses group; the command to repeat it must narrow that to the
  // one check under way.
  EXPECT_NE(crashed.err.find("ffgl-host: the plugin crashed (signal 11, SIGSEGV) in "
                             "FF_SETPARAMETER\nwhile checking " +
                             id + "; to repeat it: " + kHost + " check " + kFaultyPlugin +
                             " --in-process --only " + id + "\n"),
            std::string::npos)
      << crashed.err;
}

TEST(HostCheckRepeat, SaysWhichOutcomesChangedBetweenRuns) {
  // The path lies in a new temporary folder, so no count from another test is there when run 1
  // starts. The expectations below need the failure to fall in run 2.
  const std::string counter = hosttest::makeTempFolder() + "/count";
  const auto flaky = host({"check", kFlakyPlugin, "--only", "codes.unknown", "--repeat", "3"},
                          {"FFGL_FLAKY_COUNT=" + counter});
  EXPECT_EQ(flaky.exitStatus, 1) << flaky.out << flaky.err;
  // The line on the changed check is matched in two pieces, leaving open the rest of the reason
  // after "code 21, ". The summary counts the check once over all three runs, as failed, although
  // two of them passed.
  for (const char* said :
       {"run 1 of 3\n", "run 3 of 3\n",
        "3 runs of " FLAKY_PLUGIN_PATH ": 1 check changed outcome between runs\n",
        "  ffgl1.codes.unknown: failed in run 2 (code 21, ", "), passed in runs 1 and 3\n",
        ": 1 FFGL 1.5 checks, 0 passed, 1 failed (0 breaks hosts, 1 breaks "
        "some hosts, 0 robustness)\n"})
    EXPECT_NE(flaky.out.find(said), std::string::npos) << said << "\n" << flaky.out;
  EXPECT_EQ(failLines(flaky.out).size(), 1u) << "only run 2 fails\n" << flaky.out;

  const auto steady = host({"check", kTestPlugin, "--only", "codes", "--repeat", "2"});
  EXPECT_EQ(steady.exitStatus, 0) << steady.out << steady.err;
  EXPECT_NE(
      steady.out.find("2 runs of " TEST_PLUGIN_PATH ": every check had the same outcome in each\n"),
      std::string::npos)
      << steady.out;
}

TEST(HostCheckRepeat, ReportsTheRunsInWhichACheckFailed) {
  SKIP_WITHOUT_PYTHON();
  const std::string folder = hosttest::makeTempFolder();
  const std::string report = folder + "/report.json";
  const auto flaky =
      host({"check", kFlakyPlugin, "--only", "codes.unknown", "--repeat", "2", "--report", report},
           {"FFGL_FLAKY_COUNT=" + folder + "/count"});
  EXPECT_EQ(flaky.exitStatus, 1) << flaky.out << flaky.err;
  // Only the text before the first ", " is printed, so the test does not depend on the rest of the
  // reason.
  const auto read = hosttest::python(
      "import json, sys\n"
      "report = json.load(open(sys.argv[1], encoding='utf-8'))\n"
      "check = report['groups'][0]['checks'][0]\n"
      "print(check['id'], check['result'], report['exitStatus'])\n"
      "print(check['text'].split(', ')[0])\n",
      {report});
  EXPECT_EQ(read.out, "ffgl1.codes.unknown failed 1\nfailed in run 2 of 2: code 21\n")
      << read.out << read.err;
}

TEST(HostCheckFrames, DrawsEachFrameOfACheckNTimes) {
  const std::string folder = hosttest::makeTempFolder();
  const std::string once = folder + "/once.txt", four = folder + "/four.txt",
                    here = folder + "/here.txt";
  // The same words serve all three runs, each with a record file of its own so that their line
  // counts stay apart.
  const std::vector<std::string> words = {"check", kOddOptionsPlugin, "--only",
                                          "gl-state.blending"};
  std::vector<std::string> fourTimes = words;
  fourTimes.insert(fourTimes.end(), {"--frames", "4"});
  std::vector<std::string> inProcess = fourTimes;
  inProcess.push_back("--in-process");
  EXPECT_EQ(host(words, {"FFGL_TEST_RECORD=" + once}).exitStatus, 0);
  EXPECT_EQ(host(fourTimes, {"FFGL_TEST_RECORD=" + four}).exitStatus, 0);
  EXPECT_EQ(host(inProcess, {"FFGL_TEST_RECORD=" + here}).exitStatus, 0);
  // Without this, empty records would pass the comparisons below, as 4 * 0 is 0.
  EXPECT_GT(linesIn(once), 0u);
  EXPECT_EQ(linesIn(four), 4 * linesIn(once));
  EXPECT_EQ(linesIn(here), 4 * linesIn(once));
}

TEST(HostCheckSkipFile, LeavesOutTheIdsAndGroupsItNames) {
  const std::string folder = hosttest::makeTempFolder();
  const std::string file = folder + "/known-faults.txt";
  // The temporary stream closes at the end of the statement, so the file is complete before the
  // tool reads it. It mixes a comment line, a comment after an id, a blank line, an indented group
  // and one item's id without its version prefix.
  std::ofstream(file) << "# faults we know of\n"
                         "ffgl1.codes.unknown   # answers 0 to code 99\n"
                         "\n"
                         "  gl-state\n"
                         "values.round-trip[0]\n";
  const auto skipped = host({"check", kFaultyPlugin, "--skip-file", file});
  // Still 1, because faults that the file does not name remain, such as round-trip[1] below.
  EXPECT_EQ(skipped.exitStatus, 1) << skipped.out << skipped.err;
  for (const char* left :
       {"(breaks some hosts, ffgl1.codes.unknown)", "[gl state]", "ffgl1.values.round-trip[0])"})
    EXPECT_EQ(skipped.out.find(left), std::string::npos) << left << "\n" << skipped.out;
  EXPECT_NE(skipped.out.find("(breaks hosts, ffgl1.values.round-trip[1])"), std::string::npos)
      << skipped.out;

  const std::string bad = folder + "/bad.txt";
  // The first name is a valid group: one unknown name is enough to refuse the whole run.
  std::ofstream(bad) << "values\nno-such-check\n";
  const auto refused = host({"check", kFaultyPlugin, "--skip-file", bad});
  EXPECT_EQ(refused.exitStatus, 2);
  EXPECT_NE(refused.err.find("--skip-file " + bad +
                             ": no check or group is named "
                             "\"no-such-check\""),
            std::string::npos)
      << refused.err;
  const auto missing = host({"check", kFaultyPlugin, "--skip-file", folder + "/none.txt"});
  EXPECT_EQ(missing.exitStatus, 2);
  EXPECT_NE(missing.err.find("cannot read the skip file " + folder + "/none.txt"),
            std::string::npos)
      << missing.err;
}

TEST(HostCheckOnly, TakesOneItemsCheckOfACheckMadeForEach) {
  const auto one = host({"check", kFaultyPlugin, "--only", "values.round-trip[1]"});
  EXPECT_EQ(one.exitStatus, 1) << one.out << one.err;
  const std::vector<std::string> lines = hosttest::lines(one.out);
  // One line for the check and one for the summary, so item 0's check did not run.
  ASSERT_EQ(lines.size(), 2u) << one.out;
  EXPECT_NE(lines[0].find("(breaks hosts, ffgl1.values.round-trip[1])"), std::string::npos)
      << lines[0];
  // An item number does not excuse an unknown check name: it is refused with 2, rather than
  // running no checks and passing.
  const auto none = host({"check", kFaultyPlugin, "--only", "values.no-such-check[1]"});
  EXPECT_EQ(none.exitStatus, 2) << none.out;
}

}  // namespace
