// ffgl-host's refusals: every error is one line on standard error starting "ffgl-host: " and
// exit status 2; usage errors add the usage text.
#include <gtest/gtest.h>

#include "HostProcess.h"

namespace {

// One run of ffgl-host and the refusal it must give. Rows are written as ErrorCase{...}, which
// calls the constructor below, so the order of values in a row is the order of its parameters.
struct ErrorCase {
  // Becomes the last part of the gtest name through the lambda at the end of the table. Gtest
  // accepts only letters, digits and underscores there, and no two rows may share a label.
  const char* label;
  std::vector<std::string> arguments;
  // Sought in the first line alone, so a match further down in the usage text does not count. A
  // fragment is enough: "cannot load" leaves the loader's own wording open.
  const char* message;                   // part of the first line
  // Checked both ways: true demands the usage text, false demands that nothing follows the first
  // line. A row with the wrong value fails.
  bool usage;                            // followed by the usage text
  // Set in the child only. PlayWithoutDisplay passes "DISPLAY=" and "WAYLAND_DISPLAY=", which
  // empties both variables, so that no window can be opened even when the tests run on a desktop.
  std::vector<std::string> environment;  // extra NAME=VALUE entries

  // The default for environment lets a row stop after usage. In the initialisers the name outside
  // the parentheses is the member and the one inside is the parameter. The two char pointers are
  // stored without copying their text, so they must point to text that outlives the tests, as
  // string literals do.
  ErrorCase(const char* label, std::vector<std::string> arguments, const char* message, bool usage,
            std::vector<std::string> environment = {})
      : label(label),
        arguments(std::move(arguments)),
        message(message),
        usage(usage),
        environment(std::move(environment)) {}
};

// Names the case by its label in test listings.
void PrintTo(const ErrorCase& error, std::ostream* out) { *out << error.label; }

// Holds no state of its own: each row runs as a separate test with its own ffgl-host process, so
// one failing row does not stop the others.
class HostErrors : public ::testing::TestWithParam<ErrorCase> {};

// Status 2 keeps a refusal apart from the other ways a run can end: `check` gives 1 when a plugin
// fails its checks, 127 means the program could not be started, and -1 stays in place when a
// signal or the time limit ended it.
TEST_P(HostErrors, SayWhatIsWrongInOneLineAndExitWithTwo) {
  const ErrorCase& error = GetParam();
  const auto result = hosttest::host(error.arguments, error.environment);
  EXPECT_EQ(result.exitStatus, 2) << result.out << result.err;
  // The newline that ends the message adds no empty entry, so "ffgl-host: text\n" counts as one
  // line, which the last expectation relies on.
  const auto lines = hosttest::lines(result.err);
  // Must stop the test here, since lines[0] below would read past an empty vector.
  ASSERT_FALSE(lines.empty());
  // rfind with position 0 looks at the start of the line only: it answers 0 when the line begins
  // with the prefix and npos otherwise.
  EXPECT_EQ(lines[0].rfind("ffgl-host: ", 0), 0u) << lines[0];
  EXPECT_NE(lines[0].find(error.message), std::string::npos) << lines[0];
  // The usage text may have any number of lines, so its "commands:" heading is looked for in the
  // whole error output. Without usage, a second line of any kind is a failure.
  if (error.usage)
    EXPECT_NE(result.err.find("commands:"), std::string::npos) << result.err;
  else
    EXPECT_EQ(lines.size(), 1u) << result.err;
}

// A file that is present but is no module: NotAModule has to get past the "no plugin module at"
// refusal and fail in loading. The path is kHost cut at its last slash, so /b/ffgl-host gives
// /b/CMakeCache.txt. kHost must contain a slash, or rfind answers npos and the program's name
// itself is kept as the folder.
const std::string kText =
    std::string(kHost).substr(0, std::string(kHost).rfind('/')) + "/CMakeCache.txt";

// Each row should have just one thing wrong, or another refusal may come first. "--bpm 0" is
// therefore tried on the FFGL 2 plugin, because the FFGL 1.5 one is refused for having no tempo at
// all, as TempoForAnFFGL1Plugin shows with a valid 120. The same pair shows the usage flag at
// work: 0 is a wrong command line and brings the usage text, while 120 is well formed but does not
// suit the plugin, so the message stands alone.
INSTANTIATE_TEST_SUITE_P(
    Refusals, HostErrors,
    ::testing::Values(
        ErrorCase{"MissingModule",
                  {"info", "/nonexistent/ffglNothing.so"},
                  "no plugin module at /nonexistent/ffglNothing.so",
                  false},
        ErrorCase{"NotAModule", {"info", kText}, "cannot load", false},
        ErrorCase{"NoPlugMain",
                  {"info", kNoEntryModule},
                  "is not an FFGL plugin: it exports no plugMain",
                  false},
        ErrorCase{"PluginFailsACall",
                  {"info", kRefusingPlugin},
                  "the plugin failed FF_INITIALISE (answered FF_FAIL)",
                  false},
        ErrorCase{"FFGL2PluginFailsItsHandshake",
                  {"info", kRefusingPlugin2},
                  "the plugin failed FF_INITIALISE_V2 (answered FF_FAIL)",
                  false},
        ErrorCase{
            "CheckMissingModule", {"check", "/nonexistent/x.so"}, "no plugin module at", false},
        ErrorCase{"CheckNoPlugMain", {"check", kNoEntryModule}, "exports no plugMain", false},
        ErrorCase{"CheckNoInfoRecord",
                  {"check", kNoInfoModule},
                  "is not an FFGL plugin: FF_GETINFO answers no info record",
                  false},
        ErrorCase{"CheckOnlyAnUnknownCheck",
                  {"check", kTestPlugin, "--only", "strings.nosuch"},
                  "--only: no check or group is named \"strings.nosuch\" (check --list shows them)",
                  true},
        ErrorCase{"CheckSkipAnUnknownGroup",
                  {"check", kTestPlugin, "--skip", "ffgl3"},
                  "--skip: no check or group is named \"ffgl3\"",
                  true},
        ErrorCase{"CheckReportOfAnUnknownFormat",
                  {"check", kTestPlugin, "--report", "report.txt"},
                  "--report takes FILE.xml (JUnit XML) or FILE.json, not \"report.txt\"",
                  true},
        ErrorCase{
            "CheckReportIntoAMissingFolder",
            {"check", kTestPlugin, "--only", "records.name", "--report", "/nonexistent/report.xml"},
            "--report: cannot write /nonexistent/report.xml",
            false},
        ErrorCase{"StrictIsForCheck",
                  {"info", kTestPlugin, "--strict"},
                  "option --strict is not used by info",
                  true},
        ErrorCase{"FlagWithAValue",
                  {"check", kTestPlugin, "--strict=yes"},
                  "--strict takes no value",
                  true},
        ErrorCase{"RenderRefusingPlugin", {"render", kRefusingPlugin}, "the plugin failed", false},
        ErrorCase{"UnknownParameter",
                  {"render", kTestPlugin, "--set", "nosuch=1"},
                  "no parameter named \"nosuch\"; its parameters are \"red\", \"green\", \"blue\", "
                  "\"invert\", \"flash\", \"label\"",
                  false},
        ErrorCase{"UnknownTimedParameter",
                  {"play", kTestPlugin, "--at", "1:nosuch"},
                  "no parameter named \"nosuch\"",
                  false},
        ErrorCase{"FloatOutOfRange",
                  {"render", kTestPlugin, "--set", "red=1.5"},
                  "value 1.5 for \"red\" is out of range: float parameters take 0..1",
                  false},
        ErrorCase{"FFGL2ValueOutOfItsRange",
                  {"render", kTestPlugin2, "--set", "red=256"},
                  "value 256 for \"red\" is out of range: it takes 0..255",
                  false},
        ErrorCase{"FFGL2ValueBelowItsRange",
                  {"play", kTestPlugin2, "--at", "1:bar width=-1"},
                  "value -1 for \"bar width\" is out of range: it takes 0..100",
                  false},
        ErrorCase{"TempoForAnFFGL1Plugin",
                  {"render", kTestPlugin, "--bpm", "120"},
                  "--bpm: the plugin speaks FFGL 1.5, which has no tempo",
                  false},
        ErrorCase{"ThumbnailOfAnFFGL1Plugin",
                  {"info", kTestPlugin, "--out", "thumbnail.png"},
                  "--out: the plugin speaks FFGL 1.5, which has no thumbnail",
                  false},
        ErrorCase{"TempoOutOfRange", {"render", kTestPlugin2, "--bpm", "0"}, "out of range", true},
        ErrorCase{"FloatNotANumber",
                  {"render", kTestPlugin, "--set", "red=lots"},
                  "is not a number",
                  false},
        ErrorCase{"BadSwitchValue",
                  {"render", kTestPlugin, "--set", "invert=maybe"},
                  "is not a switch value",
                  false},
        ErrorCase{"SwitchWithoutValue",
                  {"render", kTestPlugin, "--at", "0.1:invert"},
                  "no value given for \"invert\"",
                  false},
        ErrorCase{"TimedChangeAfterTheEnd",
                  {"render", kTestPlugin, "--seconds", "1", "--at", "5:flash"},
                  "comes after the end of the run",
                  false},
        ErrorCase{"PlayWithoutDisplay",
                  {"play", kTestPlugin, "--frames", "1"},
                  "cannot open a window",
                  false,
                  {"DISPLAY=", "WAYLAND_DISPLAY="}},
        ErrorCase{"ZeroSize", {"render", kTestPlugin, "--size", "0x10"}, "out of range", true},
        ErrorCase{"MalformedSize",
                  {"render", kTestPlugin, "--size", "big"},
                  "--size takes WIDTHxHEIGHT",
                  true},
        ErrorCase{"NegativeFps", {"render", kTestPlugin, "--fps", "-5"}, "out of range", true},
        ErrorCase{"MissingValue", {"render", kTestPlugin, "--fps"}, "--fps needs a value", true},
        ErrorCase{"MalformedAt",
                  {"render", kTestPlugin, "--at", "soon"},
                  "--at takes SECONDS:NAME",
                  true},
        ErrorCase{"UnknownCommand", {"dance"}, "unknown command \"dance\"", true},
        ErrorCase{"NoCommand", {}, "no command given", true},
        ErrorCase{
            "UnknownOption", {"info", kTestPlugin, "--colour"}, "unknown option --colour", true},
        ErrorCase{"OptionOfAnotherCommand",
                  {"info", kTestPlugin, "--fps", "30"},
                  "option --fps is not used by info",
                  true},
        ErrorCase{
            "TwoModules", {"info", kTestPlugin, kFaultyPlugin}, "more than one module", true}),
    [](const auto& info) { return info.param.label; });

// Help that was asked for is no error: it goes to standard output with status 0, unlike the usage
// text after a refusal, which goes to standard error with status 2.
TEST(HostHelp, ListsTheCommandsAndExitsWithZero) {
  const auto result = hosttest::host({"help"});
  EXPECT_EQ(result.exitStatus, 0);
  // Each entry only has to occur somewhere in the text, so the help can be reordered or reworded
  // freely. A new command or option is covered once it is added here.
  for (const char* command :
       {"info", "render", "play", "check", "--screenshot", "--timeout", "--bpm", "FFGL 2.1",
        "--strict", "--only", "--skip", "--list", "--report", "--json"})
    EXPECT_NE(result.out.find(command), std::string::npos) << command;
}

}  // namespace
