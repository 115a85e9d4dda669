// `ffgl-host check` run as a process: all checks pass on a good plugin, and each planted fault
// of the faulty plugin is found, crashes and hangs included, without stopping the other checks.
#include <gtest/gtest.h>

#include "HostProcess.h"

namespace {

using hosttest::host;

// The report line for a check whose line contains `check`, or "" when there is none.
std::string lineFor(const std::string& report, const std::string& check) {
  for (const std::string& line : hosttest::lines(report))
    if (line.find(check) != std::string::npos) return line;
  return "";
}

void expectAllPass(const hosttest::ProcessResult& result) {
  EXPECT_EQ(result.exitStatus, 0) << result.out << result.err;
  int passed = 0;
  for (const std::string& line : hosttest::lines(result.out)) {
    if (line.rfind("PASS  [", 0) == 0) {
      ++passed;
      continue;
    }
    if (line.rfind("NOTE  [", 0) == 0) continue;  // what the plugin printed
    EXPECT_NE(line.find(" passed, 0 failed"), std::string::npos) << "not a pass: " << line;
  }
  EXPECT_GT(passed, 60) << result.out;
}

TEST(HostCheck, PassesEveryCheckOnTheTestPlugin) { expectAllPass(host({"check", kTestPlugin})); }

TEST(HostCheck, PassesEveryCheckOnAnEffectGivenItsInputFrame) {
  expectAllPass(host({"check", kTestEffect}));
}

TEST(HostCheck, PassesEveryCheckOnOurModule) {
  SKIP_WITHOUT_SPARKFALL();
  expectAllPass(host({"check", kSparkfallPlugin}));
}

struct Finding {
  const char* check;   // part of the check's line
  const char* result;  // "PASS" or "FAIL"
  const char* reason;  // part of the line after the check's name
};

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
  for (const Finding& finding : findings) {
    const std::string line = lineFor(result.out, finding.check);
    ASSERT_FALSE(line.empty()) << "no line for " << finding.check << "\n" << result.out;
    EXPECT_EQ(line.rfind(finding.result, 0), 0u) << line;
    EXPECT_NE(line.find(finding.reason), std::string::npos) << line;
  }
  EXPECT_NE(result.out.find(" failed"), std::string::npos);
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
