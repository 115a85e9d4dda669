// `ffgl-host check` run as a process: all checks pass on a good plugin of either FFGL version (one
// whose event changes other parameters too), the summary names the version whose checks ran,
// each planted fault of the faulty plugins (a change left unannounced among them) is
// found, crashes and hangs included, without stopping the other checks, and a failed setup leaves
// the checks that needed it reported as not run, or ends its group.
#include <gtest/gtest.h>

#include <algorithm>

#include "HostProcess.h"

namespace {

using hosttest::host;

// The report line for a check whose line contains `check`, or "" when there is none.
std::string lineFor(const std::string& report, const std::string& check) {
  for (const std::string& line : hosttest::lines(report))
    if (line.find(check) != std::string::npos) return line;
  return "";
}

// Every line a pass (or a note of what the plugin printed), but for the failures of the checks
// `expected` names, and a summary naming `version`.
void expectAllPass(const hosttest::ProcessResult& result, const std::string& version,
                   const std::vector<std::string>& expected = {}) {
  EXPECT_EQ(result.exitStatus, expected.empty() ? 0 : 1) << result.out << result.err;
  int passed = 0;
  size_t failed = 0;
  for (const std::string& line : hosttest::lines(result.out)) {
    if (line.rfind("PASS  [", 0) == 0) {
      ++passed;
      continue;
    }
    if (line.rfind("NOTE  [", 0) == 0) continue;  // what the plugin printed
    if (line.rfind("FAIL  [", 0) == 0) {
      const bool known = std::any_of(expected.begin(), expected.end(), [&](const std::string& id) {
        return line.size() > id.size() + 1 &&
               line.compare(line.size() - id.size() - 1, id.size(), id) == 0;
      });
      EXPECT_TRUE(known) << "not a pass: " << line;
      ++failed;
      continue;
    }
    EXPECT_NE(line.find(" " + version + " checks, "), std::string::npos) << line;
    EXPECT_NE(line.find(" passed, " + std::to_string(expected.size()) + " failed"),
              std::string::npos)
        << "not a pass: " << line;
  }
  EXPECT_EQ(failed, expected.size()) << result.out;
  EXPECT_GT(passed, 60) << result.out;
}

TEST(HostCheck, PassesEveryCheckOnTheTestPlugin) {
  expectAllPass(host({"check", kTestPlugin}), "FFGL 1.5");
}

TEST(HostCheck, PassesEveryCheckOnAnEffectGivenItsInputFrame) {
  expectAllPass(host({"check", kTestEffect}), "FFGL 1.5");
}

// But for the viewport at an offset: the 1.5 adapter clears the whole framebuffer, whatever the
// viewport (the README says so).
TEST(HostCheck, PassesEveryCheckOnOurModuleButTheOffsetViewport) {
  SKIP_WITHOUT_SPARKFALL();
  expectAllPass(host({"check", kSparkfallPlugin}), "FFGL 1.5", {"ffgl1.geometry.offset-viewport"});
}

TEST(HostCheck, PassesEveryFFGL2CheckOnAnEffectGivenItsInputFrame) {
  expectAllPass(host({"check", kTestEffect2}), "FFGL 2.1");
}

TEST(HostCheck, PassesEveryFFGL2CheckOnTheFFGL2TestPlugin) {
  const auto result = host({"check", kTestPlugin2});
  expectAllPass(result, "FFGL 2.1");
  // The groups only FFGL 2 has ran, and the 1.x handshake was tried and refused.
  for (const char* check : {"[strings] FF_GET_PARAM_GROUP copies no more than maxToWrite",
                            "[thumbnail] FF_GET_THUMBNAIL answers a size", "(8x6)",
                            "FF_INITIALISE (the FFGL 1.x handshake) answers FF_FAIL",
                            "[gl state] FF_INSTANTIATEGL leaves the GL state as it found it"})
    EXPECT_NE(result.out.find(check), std::string::npos) << check << "\n" << result.out;
}

TEST(HostCheck, PassesEveryFFGL2CheckOnOurFFGL2Module) {
  SKIP_WITHOUT_SPARKFALL2();
  const auto result = host({"check", kSparkfallPlugin2});
  expectAllPass(result, "FFGL 2.1");
  EXPECT_NE(result.out.find("(Burst, Launch, Camera, Look, Beat, Audio, Output)"),
            std::string::npos)
      << result.out;
  // The module takes the host's audio: its buffer's checks ran and passed.
  for (const char* check : {"parameter 13 \"audio\": a bin count (512 bins)",
                            "parameter 13 \"audio\": a usage (FFT: a host feeds it audio)",
                            "parameter 13 \"audio\": bins written are read back",
                            "parameter 13 \"audio\": bin writes past the count answer FF_FAIL"})
    EXPECT_NE(result.out.find(check), std::string::npos) << check << "\n" << result.out;
}

// The Events Example's behaviour: the event "randomize" (parameter 0) sets red, green and blue,
// renames "bar width" and gives "mode" a fourth element, which it chooses. Read before any press,
// the values are the defaults; what the press changes is announced and valid.
TEST(HostCheck, PassesAPluginWhoseEventChangesOtherParametersAndAnnouncesIt) {
  const auto result = host({"check", kEventsPlugin2});
  expectAllPass(result, "FFGL 2.1");
  for (const char* check :
       {"PASS  [values] parameter 1 \"red\": value after instantiation, display, round trips",
        "PASS  [values] parameter 0 \"randomize\": value after instantiation, display, round trips "
        "(an event: pressed last, on an instance of its own)",
        "PASS  [values] parameter 0 \"randomize\": pressed (1, then 0) on an instance of its own",
        "PASS  [values] parameter 0 \"randomize\": what a press changes is announced "
        "(FF_GET_PARAMETER_EVENTS) and holds what it must (announced red (value), green (value), "
        "blue (value), bar width (display name), mode (value, elements))",
        "PASS  [parameters] option parameter 7 \"mode\": each element's value reads back (3 "
        "values)"})
    EXPECT_NE(result.out.find(check), std::string::npos) << check << "\n" << result.out;
}

// The same plugin with a change left unannounced and an option set to no element of its own:
// the one check that looks at what a press changes fails, naming both, and nothing else does.
TEST(HostCheck, FindsAChangeLeftUnannouncedAndAnOptionHoldingNoElement) {
  const auto result = host({"check", kUnannouncedEvents2});
  EXPECT_EQ(result.exitStatus, 1) << result.out;
  const std::string line = lineFor(result.out, "(breaks some hosts, ffgl2.values.announced[0])");
  EXPECT_EQ(line.rfind("FAIL  [values] parameter 0 \"randomize\": what a press changes", 0), 0u)
      << result.out;
  for (const char* reason :
       {": after the press (1): parameter 2 \"green\": its value went from 64 to 3 unannounced "
        "(no FF_EVENT_FLAG_VALUE, 0x4)",
        "parameter 7 \"mode\": its value 7 is none of its elements (plain=0, striped=1, "
        "checked=2, random=3)"})
    EXPECT_NE(line.find(reason), std::string::npos) << reason << "\n" << line;
  int failures = 0;
  for (const std::string& each : hosttest::lines(result.out))
    failures += each.rfind("FAIL", 0) == 0;
  EXPECT_EQ(failures, 1) << result.out;
}

struct Finding {
  const char* check;   // part of the check's line
  const char* result;  // "PASS" or "FAIL"
  const char* reason;  // part of the line after the check's name
};

template <size_t N>
void expectFindings(const hosttest::ProcessResult& result, const Finding (&findings)[N]) {
  for (const Finding& finding : findings) {
    const std::string line = lineFor(result.out, finding.check);
    ASSERT_FALSE(line.empty()) << "no line for " << finding.check << "\n" << result.out;
    EXPECT_EQ(line.rfind(finding.result, 0), 0u) << line;
    EXPECT_NE(line.find(finding.reason), std::string::npos) << line;
  }
}

TEST(HostCheck, FindsEveryPlantedFaultAndGoesOnAfterACrash) {
  const auto result = host({"check", kFaultyPlugin});
  EXPECT_EQ(result.exitStatus, 1) << result.err;
  const Finding findings[] = {
      {"PluginInfoStruct: name of printable", "PASS", "Faulty Pattern"},
      {"[codes] unknown function codes answer FF_FAIL", "FAIL", "99"},
      {"FF_SETPARAMETER with a null record", "FAIL", "plugin crashed (signal 11, SIGSEGV)"},
      // the check after the crash still ran, in a new process
      {"FF_PROCESSOPENGL with a null record", "PASS", ""},
      {"FF_GETPARAMETERTYPE beyond the last index", "FAIL", "non-zero upper half"},
      {"parameter 1 \"green\": value after instantiation", "FAIL", "set 0.25, read back 0.3"},
      {"NaN, infinite and out-of-range floats", "FAIL", "plugin crashed"},
      {"leaves the framebuffer binding", "FAIL", "GL_DRAW_FRAMEBUFFER_BINDING 0 (was "},
      {"leaves the viewport", "FAIL", "GL_VIEWPORT 0 0 161 91 (was 0 0 320 180)"},
      {"leaves the matrix mode and matrices", "FAIL",
       "GL_MATRIX_MODE GL_PROJECTION (was GL_MODELVIEW)"},
      {"leaves blending", "FAIL", "GL_BLEND on (was off)"},
      {"leaves the enabled capabilities", "FAIL", "GL_DEPTH_TEST on (was off)"},
      {"leaves the texture bindings", "FAIL", "GL_TEXTURE_BINDING_2D of unit 0"},
      {"leaves the client arrays", "FAIL", "GL_VERTEX_ARRAY on (was off)"},
      {"leaves the other state", "FAIL", "GL_COLOR_CLEAR_VALUE 0.75 0.25 0.5 1 (was 0 0 0 0)"},
      {"a frame raises no GL error", "FAIL", "GL_INVALID_ENUM"},
      {"frames after parameter changes", "FAIL", "plugin crashed (signal 11, SIGSEGV)"},
  };
  expectFindings(result, findings);
  EXPECT_NE(result.out.find(" failed"), std::string::npos);
  EXPECT_NE(result.out.find(" FFGL 1.5 checks, "), std::string::npos) << result.out;
}

// The four faults planted in the FFGL 2 faulty plugin, each found in the check that looks for it,
// and the checks around them still passing.
TEST(HostCheck, FindsEveryPlantedFaultOfAnFFGL2Plugin) {
  const auto result = host({"check", kFaultyPlugin2});
  EXPECT_EQ(result.exitStatus, 1) << result.err;
  const Finding findings[] = {
      {"[strings] FF_GET_PARAM_GROUP copies no more than maxToWrite", "FAIL",
       "with maxToWrite 1 (\"Colour\"): wrote 6 bytes past the buffer"},
      {"[strings] FF_GET_PARAM_DISPLAY_NAME copies no more than maxToWrite", "FAIL",
       "with maxToWrite 1 (\"Red\"): wrote 3 bytes past the buffer"},
      {"[strings] FF_GET_PARAM_GROUP with a null address", "PASS", ""},
      {"leaves blending as it found it", "FAIL", "GL_BLEND on (was off)"},
      {"leaves the buffer and vertex array bindings", "FAIL", "GL_ARRAY_BUFFER_BINDING"},
      {"leaves the other state", "FAIL", "GL_CURRENT_PROGRAM"},
      {"a frame leaves the texture bindings as it found it", "PASS", ""},
      {"a frame raises no GL error", "PASS", ""},
      {"FF_INSTANTIATEGL leaves the GL state as it found it", "PASS", ""},
      {"FF_DEINSTANTIATEGL answers FF_SUCCESS and leaves", "PASS", ""},
      {"[thumbnail] the pixels fill width x height x 4 bytes and no more", "PASS", ""},
  };
  expectFindings(result, findings);
  EXPECT_NE(result.out.find(" FFGL 2.1 checks, "), std::string::npos) << result.out;
}

// A plugin that refuses every instance: each group that makes one reports the failed setup once.
// The strings and values groups go on and report the checks that needed the instance as not run;
// the addresses and gl state groups end there; the checks that need no instance still pass.
TEST(HostCheck, ReportsAFailedInstantiationAndWhatItLeftNotRun) {
  const auto result = host({"check", kRefusingInstances});
  EXPECT_EQ(result.exitStatus, 1) << result.out << result.err;
  struct Ending {
    const char* group;
    size_t notRun;  // the group's lines after the failure, each a check not run
  };
  const Ending endings[] = {{"addresses", 0}, {"strings", 3}, {"values", 5}, {"gl state", 0}};
  for (const Ending& ending : endings) {
    const std::string in = std::string("  [") + ending.group + "] ";
    std::vector<std::string> group;
    for (const std::string& line : hosttest::lines(result.out))
      if (line.compare(4, in.size(), in) == 0) group.push_back(line);
    const std::string failed = "FAIL" + in +
                               "FF_INSTANTIATEGL answers an instance: answered FF_FAIL  (breaks "
                               "hosts, ffgl2.setup.instantiate)";
    const auto at = std::find(group.begin(), group.end(), failed);
    ASSERT_NE(at, group.end()) << ending.group << "\n" << result.out;
    EXPECT_EQ(static_cast<size_t>(group.end() - at - 1), ending.notRun) << result.out;
    for (auto line = at + 1; line != group.end(); ++line) {
      EXPECT_EQ(line->rfind("SKIP" + in, 0), 0u) << *line;
      EXPECT_NE(line->find(": not run: \"FF_INSTANTIATEGL answers an instance\" failed  ("),
                std::string::npos)
          << *line;
    }
  }
  EXPECT_EQ(lineFor(result.out, "[strings] FF_GET_PARAM_GROUP copies").rfind("PASS", 0), 0u)
      << result.out;
  EXPECT_EQ(lineFor(result.out, "[instances] three instances").rfind("FAIL", 0), 0u) << result.out;
  EXPECT_NE(result.out.find(" failed (14 breaks hosts, 1 breaks some hosts, 0 robustness), 14 not "
                            "run\n"),
            std::string::npos)
      << result.out;
}

TEST(HostCheck, CutsAHangWithTheTimeoutAndGoesOn) {
  const auto result = host({"check", kFaultyPlugin, "--timeout", "2"}, {"FFGL_FAULTY_HANG=1"});
  EXPECT_EQ(result.exitStatus, 1) << result.err;
  const std::string hung = lineFor(result.out, "FF_GETINPUTSTATUS beyond the input count");
  EXPECT_EQ(hung.rfind("FAIL", 0), 0u) << hung;
  EXPECT_NE(hung.find("no answer within 2 s (the plugin hangs)"), std::string::npos) << hung;
  const std::string after = lineFor(result.out, "FF_PROCESSFRAME on an OpenGL instance");
  EXPECT_EQ(after.rfind("PASS", 0), 0u) << result.out;
}

}  // namespace
