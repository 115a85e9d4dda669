// Runs build/ffgl-host as a child process and captures what it says, for the tools' tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace hosttest {

struct ProcessResult {
  int exitStatus = -1;  // -1 when killed by a signal
  int signal = 0;       // the signal that ended it, 0 when it exited
  bool timedOut = false;
  std::string out;  // standard output
  std::string err;  // standard error
};

// Runs `program` with `arguments`, extra environment `NAME=VALUE` entries and a time limit in
// seconds (the child is killed past it).
ProcessResult run(const std::string& program, const std::vector<std::string>& arguments,
                  const std::vector<std::string>& environment = {}, double timeout = 60.0);

// Runs ffgl-host.
ProcessResult host(const std::vector<std::string>& arguments,
                   const std::vector<std::string>& environment = {}, double timeout = 60.0);

bool fileExists(const std::string& path);
std::string findOnPath(const std::string& program);  // "" when missing
std::string makeTempFolder();                        // a new empty folder under TMPDIR or /tmp
std::vector<std::string> lines(const std::string& text);

// Runs a Python 3 script (python3 -c) with arguments, its output in UTF-8: the tests read the
// reports with Python's own strict JSON and XML parsers. exitStatus 127 when there is no python3.
ProcessResult python(const std::string& script, const std::vector<std::string>& arguments);
// The same with the system's own Python (/usr/bin/python3 where there is one), the one that
// Debian's python3-* packages install for: the tests read JUnit reports with python3-junitparser.
ProcessResult systemPython(const std::string& script, const std::vector<std::string>& arguments);
// Whether the system's Python has that module.
bool systemPythonHas(const std::string& module);

// An RGBA image read from a PNG, top row first.
struct Image {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;
  const uint8_t* at(int x, int y) const {
    return &pixels[(static_cast<size_t>(y) * width + x) * 4];
  }
};
Image readPng(const std::string& path);  // width 0 when unreadable

}  // namespace hosttest

// Paths given by the build.
constexpr const char* kHost = FFGL_HOST_PATH;
constexpr const char* kTestPlugin = TEST_PLUGIN_PATH;
constexpr const char* kFaultyPlugin = FAULTY_PLUGIN_PATH;
constexpr const char* kTestEffect = TEST_EFFECT_PATH;
constexpr const char* kTestEffect2 = TEST_EFFECT2_PATH;
constexpr const char* kTestPlugin2 = TEST_PLUGIN2_PATH;
constexpr const char* kFaultyPlugin2 = FAULTY_PLUGIN2_PATH;
constexpr const char* kAudioPlugin2 = AUDIO_PLUGIN2_PATH;
constexpr const char* kFaultyAudio2 = FAULTY_AUDIO2_PATH;
constexpr const char* kSdkFaultsPlugin = SDK_FAULTS_PLUGIN_PATH;
constexpr const char* kSdkFaultsPlugin2 = SDK_FAULTS_PLUGIN2_PATH;
constexpr const char* kSdkColourPlugin = SDK_COLOUR_PLUGIN_PATH;
constexpr const char* kEventsPlugin2 = EVENTS_PLUGIN2_PATH;
constexpr const char* kUnannouncedEvents2 = UNANNOUNCED_EVENTS2_PATH;
constexpr const char* kClearedErrorPlugin = CLEARED_ERROR_PLUGIN_PATH;
constexpr const char* kClearedErrorPlugin2 = CLEARED_ERROR_PLUGIN2_PATH;
constexpr const char* kLeakyPlugin = LEAKY_PLUGIN_PATH;
constexpr const char* kFilterEffect = FILTER_EFFECT_PATH;
constexpr const char* kForgetfulPlugin = FORGETFUL_PLUGIN_PATH;
constexpr const char* kThreadPlugin = THREAD_PLUGIN_PATH;
constexpr const char* kGlobalStatePlugin2 = GLOBAL_STATE_PLUGIN2_PATH;
constexpr const char* kOutsideViewportPlugin2 = OUTSIDE_VIEWPORT_PLUGIN2_PATH;
constexpr const char* kStutterPlugin2 = STUTTER_PLUGIN2_PATH;
constexpr const char* kWholeTexturePlugin2 = WHOLE_TEXTURE_PLUGIN2_PATH;
constexpr const char* kNoInfoModule = NO_INFO_MODULE_PATH;
constexpr const char* kOddTextsPlugin = ODD_TEXTS_PLUGIN_PATH;
constexpr const char* kOddOptionsPlugin = ODD_OPTIONS_PLUGIN_PATH;
constexpr const char* kRareCrashPlugin = RARE_CRASH_PLUGIN_PATH;
constexpr const char* kFlakyPlugin = FLAKY_PLUGIN_PATH;
constexpr const char* kNoEntryModule = NO_ENTRY_MODULE_PATH;
constexpr const char* kRefusingPlugin = REFUSING_PLUGIN_PATH;
constexpr const char* kRefusingPlugin2 = REFUSING_PLUGIN2_PATH;
constexpr const char* kRefusingInstances = REFUSING_INSTANCES_PATH;
constexpr const char* kSparkfallPlugin = SPARKFALL_PLUGIN_PATH;
constexpr const char* kSparkfallPlugin2 = SPARKFALL_PLUGIN2_PATH;

// Skips a test that needs one of our modules while it has not been built.
#define SKIP_WITHOUT_MODULE(path)  \
  if (!hosttest::fileExists(path)) \
  GTEST_SKIP() << path << " is not built yet; this test runs once it exists"
#define SKIP_WITHOUT_SPARKFALL() SKIP_WITHOUT_MODULE(kSparkfallPlugin)
#define SKIP_WITHOUT_SPARKFALL2() SKIP_WITHOUT_MODULE(kSparkfallPlugin2)
#define SKIP_WITHOUT_PYTHON()                  \
  if (hosttest::findOnPath("python3").empty()) \
  GTEST_SKIP() << "python3 is not on PATH; it reads the reports"
#define SKIP_WITHOUT_JUNITPARSER()               \
  if (!hosttest::systemPythonHas("junitparser")) \
  GTEST_SKIP() << "python3-junitparser is not installed (scripts/install-deps.sh host)"
