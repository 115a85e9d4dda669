// `ffgl-host check`'s GL-side groups as a process sees them: each test plugin with one planted
// fault fails exactly the checks that look for it, with their severities and the exit status
// those give, and passes every other; a frame that stutters fails only over --frame-budget; a
// context without debug output reports the checks that need it as not run; the cost group's
// figures reach both reports, for our modules too.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "HostProcess.h"

namespace {

using hosttest::host;

struct ExpectedFailure {
  const char* id;
  const char* severity;
};

struct PlantedFault {
  const char* label;
  std::vector<std::string> arguments;
  std::vector<ExpectedFailure> failures;  // exactly these checks fail
  const char* reason;                     // part of the first failure's line
  int exitStatus;
};

void PrintTo(const PlantedFault& fault, std::ostream* out) { *out << fault.label; }

// The failed checks of a run, by id, with their severities.
std::map<std::string, std::string> failuresOf(const std::string& report) {
  std::map<std::string, std::string> failures;
  for (const std::string& line : hosttest::lines(report)) {
    if (line.rfind("FAIL  [", 0) != 0) continue;
    const size_t open = line.rfind("  (");
    const size_t comma = line.rfind(", ffgl");
    if (open == std::string::npos || comma == std::string::npos) continue;
    failures[line.substr(comma + 2, line.size() - comma - 3)] =
        line.substr(open + 3, comma - open - 3);
  }
  return failures;
}

class PlantedFaults : public ::testing::TestWithParam<PlantedFault> {};

// A case that names no group runs every group but cost, which fails only over a frame budget, runs
// on every plugin in the other tests and draws 220 frames in full HD.
TEST_P(PlantedFaults, AreCaughtByTheirChecksAlone) {
  const PlantedFault& fault = GetParam();
  std::vector<std::string> arguments = fault.arguments;
  if (std::find(arguments.begin(), arguments.end(), "--only") == arguments.end())
    arguments.insert(arguments.end(), {"--skip", "cost"});
  const auto result = host(arguments, {}, 240.0);
  EXPECT_EQ(result.exitStatus, fault.exitStatus) << result.out << result.err;
  std::map<std::string, std::string> expected;
  for (const ExpectedFailure& failure : fault.failures) expected[failure.id] = failure.severity;
  EXPECT_EQ(failuresOf(result.out), expected) << result.out;
  if (fault.failures.empty()) return;
  const std::string id = fault.failures.front().id;
  for (const std::string& line : hosttest::lines(result.out)) {
    if (line.find(", " + id + ")") != std::string::npos) {
      EXPECT_NE(line.find(fault.reason), std::string::npos) << line;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Plugins, PlantedFaults,
    ::testing::Values(
        PlantedFault{"GLErrorClearedInAFrame",
                     {"check", kClearedErrorPlugin},
                     {{"ffgl1.gl-errors.in-frame", "breaks some hosts"}},
                     "FF_PROCESSOPENGL of frame 1: error (high): GL_INVALID_ENUM in glEnable",
                     1},
        PlantedFault{"GLErrorClearedInAnFFGL2Frame",
                     {"check", kClearedErrorPlugin2},
                     {{"ffgl2.gl-errors.in-frame", "breaks some hosts"}},
                     "FF_PROCESSOPENGL of frame 1: error (high): GL_INVALID_ENUM in glEnable",
                     1},
        PlantedFault{"TextureAndBufferNeverDeleted",
                     {"check", kLeakyPlugin},
                     {{"ffgl1.objects.left-after-last", "breaks some hosts"},
                      {"ffgl1.objects.grow-with-cycles", "breaks hosts"}},
                     "1 texture (name 1), 1 buffer (name 1) left",
                     1},
        PlantedFault{"InputTextureFilterChanged",
                     {"check", kFilterEffect},
                     {{"ffgl1.host-objects.input-textures", "breaks hosts"}},
                     "after frame 1: GL_TEXTURE_MIN_FILTER GL_NEAREST (was GL_LINEAR)",
                     1},
        PlantedFault{"InstanceKeptInAGlobal",
                     {"check", kGlobalStatePlugin2},
                     {{"ffgl2.threads.second-thread", "breaks hosts"}},
                     "the instance on the second thread: frame 1 differs from the same "
                     "instance's alone",
                     1},
        PlantedFault{"ValueLostAtTheFirstFrame",
                     {"check", kForgetfulPlugin},
                     {{"ffgl1.restore.values", "breaks hosts"}},
                     "parameter 2 \"blue\": saved 0.2, read back 0.5",
                     1},
        PlantedFault{"ClearOutsideTheViewport",
                     {"check", kOutsideViewportPlugin2},
                     {{"ffgl2.geometry.offset-viewport", "breaks some hosts"}},
                     "frame 1 drew or cleared 86400 pixels outside the viewport (the first at 0,0",
                     1},
        PlantedFault{"WholeTextureOfAPaddedInput",
                     {"check", kWholeTexturePlugin2},
                     {{"ffgl2.geometry.padded-input", "breaks some hosts"}},
                     "the effect reads past Width/HardwareWidth",
                     1},
        PlantedFault{"ThreadLeftRunning",
                     {"check", kThreadPlugin},
                     {{"ffgl1.unload.threads", "breaks some hosts"}},
                     "1 thread started since the load still running after FF_DEINITIALISE "
                     "and the unload (\"idle worker\")",
                     1},
        PlantedFault{"StutterIsNoFailureWithoutABudget",
                     {"check", kStutterPlugin2, "--only", "cost"},
                     {},
                     "",
                     0},
        PlantedFault{"StutterOverTheFrameBudget",
                     {"check", kStutterPlugin2, "--only", "cost", "--frame-budget", "20"},
                     {{"ffgl2.cost.frame-time", "breaks some hosts"}},
                     ": over the frame budget of 20.00 ms",
                     1}),
    [](const auto& info) { return info.param.label; });

// Mesa told to offer OpenGL 4.1 without KHR_debug: the checks that need the debug output say so
// and are not run, the glGetError net still runs, and nothing fails.
TEST(GLErrorChecks, AreNotRunWhereTheContextHasNoDebugOutput) {
  const auto result =
      host({"check", kClearedErrorPlugin2, "--only", "gl-errors"},
           {"MESA_GL_VERSION_OVERRIDE=4.1", "MESA_EXTENSION_OVERRIDE=-GL_KHR_debug"});
  EXPECT_EQ(result.exitStatus, 0) << result.out << result.err;
  int skipped = 0;
  for (const std::string& line : hosttest::lines(result.out)) {
    if (line.rfind("SKIP  [gl errors] ", 0) == 0) {
      ++skipped;
      EXPECT_NE(line.find("not run: the context offers no debug output (KHR_debug)"),
                std::string::npos)
          << line;
    }
  }
  EXPECT_EQ(skipped, 4) << result.out;
  EXPECT_NE(result.out.find("PASS  [gl errors] no call leaves a GL error pending"),
            std::string::npos)
      << result.out;
  EXPECT_NE(result.out.find(" 5 FFGL 2.1 checks, 1 passed, 0 failed"), std::string::npos)
      << result.out;
}

// Prints each check's figures, a line each: id, then name=value pairs sorted by name.
const char* const kReadJsonFigures = R"(
import sys, json
report = json.load(open(sys.argv[1], encoding='utf-8'))
for group in report['groups']:
    for check in group['checks']:
        if check['figures']:
            print(check['id'], *['%s=%r' % item for item in sorted(check['figures'].items())])
)";

// The same from the JUnit properties beside severity and title.
const char* const kReadJUnitFigures = R"(
import sys, xml.dom.minidom
root = xml.dom.minidom.parse(sys.argv[1]).documentElement
for case in root.getElementsByTagName('testcase'):
    figures = sorted((p.getAttribute('name'), float(p.getAttribute('value')))
                     for p in case.getElementsByTagName('property')
                     if p.getAttribute('name') not in ('severity', 'title'))
    if figures:
        print(case.getAttribute('name'), *['%s=%r' % item for item in figures])
)";

// id -> its figures, by name.
std::map<std::string, std::map<std::string, double>> figuresIn(const std::string& module,
                                                               const char* file,
                                                               const char* script) {
  const std::string path = hosttest::makeTempFolder() + "/" + file;
  const auto run = host({"check", module, "--only", "cost", "--report", path}, {}, 120.0);
  EXPECT_EQ(run.exitStatus, 0) << run.out << run.err;
  const auto read = hosttest::python(script, {path});
  EXPECT_EQ(read.exitStatus, 0) << read.err;
  std::map<std::string, std::map<std::string, double>> figures;
  for (const std::string& line : hosttest::lines(read.out)) {
    std::vector<std::string> words;
    size_t start = 0;
    for (size_t space; (space = line.find(' ', start)) != std::string::npos; start = space + 1)
      words.push_back(line.substr(start, space - start));
    words.push_back(line.substr(start));
    for (size_t i = 1; i < words.size(); ++i) {
      const size_t equals = words[i].find('=');
      figures[words[0]][words[i].substr(0, equals)] = std::stod(words[i].substr(equals + 1));
    }
  }
  return figures;
}

void expectCostFigures(const std::string& module, const std::string& prefix) {
  for (const auto& [file, script] :
       {std::pair<const char*, const char*>{"r.json", kReadJsonFigures},
        {"r.xml", kReadJUnitFigures}}) {
    SCOPED_TRACE(module + " " + file);
    const auto figures = figuresIn(module, file, script);
    const std::map<std::string, std::vector<std::string>> expected = {
        {prefix + ".cost.load", {"load-ms"}},
        {prefix + ".cost.handshake", {"handshake-ms"}},
        {prefix + ".cost.instantiate", {"instantiate-ms"}},
        {prefix + ".cost.first-frame", {"first-frame-ms"}},
        {prefix + ".cost.frame-time",
         {"frame-longest-ms", "frame-median-ms", "frame-p99-ms", "frames"}}};
    ASSERT_EQ(figures.size(), expected.size());
    for (const auto& [id, names] : expected) {
      ASSERT_EQ(figures.count(id), 1u) << id;
      const auto& measured = figures.at(id);
      ASSERT_EQ(measured.size(), names.size()) << id;
      for (const std::string& name : names) {
        ASSERT_EQ(measured.count(name), 1u) << id << " " << name;
        EXPECT_GE(measured.at(name), 0.0) << id << " " << name;
      }
    }
    const auto& frames = figures.at(prefix + ".cost.frame-time");
    EXPECT_EQ(frames.at("frames"), 200);
    EXPECT_LE(frames.at("frame-median-ms"), frames.at("frame-p99-ms"));
    EXPECT_LE(frames.at("frame-p99-ms"), frames.at("frame-longest-ms"));
  }
}

TEST(CostFigures, OfOurModulesReachBothReports) {
  SKIP_WITHOUT_SPARKFALL();
  SKIP_WITHOUT_SPARKFALL2();
  SKIP_WITHOUT_PYTHON();
  expectCostFigures(kSparkfallPlugin, "ffgl1");
  expectCostFigures(kSparkfallPlugin2, "ffgl2");
}

}  // namespace
