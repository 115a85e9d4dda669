// The command line of play's live input: `--audio-in` with its DEVICE left out, given after it
// or with `=`, told apart from the module that may follow it; and refused beside `--audio FILE`
// and by the other commands. The modules a command takes: several for check, which needs one,
// as fuzz does. The options of check's runs and of fuzz, with the values they take and refuse.
// And the usage text, which comes from the same table of options as the parsing: under each
// command it names the options that command takes, and no other.
#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "Options.h"
#include "shared/Errors.h"

namespace {

using ffglhost::CommandLine;
using ffglhost::UsageError;

// The words come by value because argv points into their own buffers, which must stay alive and
// writable during the parse. The program name goes in before any pointer is taken, since inserting
// moves the strings.
CommandLine parse(std::vector<std::string> words) {
  words.insert(words.begin(), "ffgl-host");
  std::vector<char*> argv;
  for (auto& word : words) argv.push_back(word.data());
  return ffglhost::parseCommandLine(static_cast<int>(argv.size()), argv.data());
}

// A command line, and the start of the message it is refused with.
struct Refusal {
  std::vector<std::string> words;
  std::string reason;
};

// N is deduced from the table, so a case can be added without keeping a count. Only UsageError
// counts as a refusal; another exception escapes and fails the test.
template <size_t N>
void expectRefused(const Refusal (&refusals)[N]) {
  for (const Refusal& c : refusals) {
    std::string shown;
    for (const auto& word : c.words) shown += " " + word;
    try {
      parse(c.words);
      // Not fatal, so the remaining cases still run.
      ADD_FAILURE() << shown << " was accepted";
    } catch (const UsageError& error) {
      // rfind from position 0 can match only at the start: it gives 0 for a prefix and npos
      // otherwise. A case may therefore stop early, as "--calls 0 is out of range" does before the
      // range.
      EXPECT_EQ(std::string(error.what()).rfind(c.reason, 0), 0u) << shown << ": " << error.what();
    }
  }
}

TEST(AudioInOption, TakesAnOptionalDeviceAndTellsItFromTheModule) {
  struct Case {
    std::vector<std::string> words;
    std::string module;  // "" for the default module
    std::string device;
    // -1 when --frames is not given
    long frames;
  };
  const std::string monitor = "alsa_output.pci-0000_00_1f.3.analog-stereo.monitor";
  // The word after a bare --audio-in can be either thing: "mod.so" and "build/ffglSparkfall2" are
  // modules, while "line-in" and the monitor's name, dots and all, are devices. With `=` the value
  // is the device, and an empty one leaves the default device.
  const Case cases[] = {
      {{"play", "--audio-in"}, "", "", -1},
      {{"play", "mod.so", "--audio-in"}, "mod.so", "", -1},
      {{"play", "--audio-in", monitor}, "", monitor, -1},
      {{"play", "mod.so", "--audio-in", monitor, "--frames", "3"}, "mod.so", monitor, 3},
      {{"play", "--audio-in", "--frames", "3"}, "", "", 3},
      {{"play", "--audio-in", "mod.so"}, "mod.so", "", -1},
      {{"play", "--audio-in", "build/ffglSparkfall2"}, "build/ffglSparkfall2", "", -1},
      {{"play", "--audio-in", "line-in", "mod.so"}, "mod.so", "line-in", -1},
      {{"play", "--audio-in=" + monitor, "mod.so"}, "mod.so", monitor, -1},
      {{"play", "--audio-in=", "mod.so"}, "mod.so", "", -1},
      {{"play", "--frames", "3", "--audio-in"}, "", "", 3},
  };
  for (const Case& c : cases) {
    std::string shown;
    for (const auto& word : c.words) shown += " " + word;
    SCOPED_TRACE(shown);
    const CommandLine line = parse(c.words);
    EXPECT_TRUE(line.audioIn);
    EXPECT_EQ(line.audioInDevice, c.device);
    EXPECT_TRUE(line.audio.empty());
    EXPECT_EQ(line.frames, c.frames);
    EXPECT_EQ(line.module, c.module.empty() ? ffglhost::defaultModulePath() : c.module);
  }
  EXPECT_FALSE(parse({"play", "--audio", "track.wav"}).audioIn);
}

TEST(AudioInOption, IsRefusedBesideATrackAndByTheOtherCommands) {
  const std::string both = "--audio and --audio-in both give the sound";
  // Order and form make no difference to the first three. In the last, "one" is taken as the
  // device, so "two" and "three" are the modules that clash.
  const Refusal cases[] = {
      {{"play", "--audio", "track.wav", "--audio-in"}, both},
      {{"play", "--audio-in", "line-in", "--audio=track.wav"}, both},
      {{"play", "--audio-in=line-in", "--audio", "track.wav"}, both},
      {{"render", "--audio-in"}, "option --audio-in is not used by render"},
      {{"info", "--audio-in"}, "option --audio-in is not used by info"},
      {{"check", "--audio-in"}, "option --audio-in is not used by check"},
      {{"play", "--audio-in", "one", "two", "three"}, "more than one module given"},
  };
  expectRefused(cases);
}

TEST(RunOptions, TakeTheirValuesAndRefuseOthers) {
  // Values are given both as the next word and with `=`. Under check, --frames fills
  // framesPerDraw, where play's fills frames, and a repeated --skip-file adds to the list in
  // order.
  const CommandLine check = parse({"check", "m.so", "--in-process", "--repeat", "3", "--frames=12",
                                   "--skip-file", "a", "--skip-file", "b"});
  EXPECT_TRUE(check.inProcess);
  EXPECT_EQ(check.repeat, 3);
  EXPECT_EQ(check.framesPerDraw, 12);
  EXPECT_EQ(check.skipFiles, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(check.program, "ffgl-host");
  const CommandLine plain = parse({"check", "m.so"});
  EXPECT_FALSE(plain.inProcess);
  EXPECT_EQ(plain.repeat, 1);
  EXPECT_EQ(plain.framesPerDraw, 1);

  // The seed is 2^64 - 1, the largest an unsigned 64-bit number holds; a detour through a signed
  // or floating-point type would lose it.
  const CommandLine fuzz =
      parse({"fuzz", "m.so", "--seed", "18446744073709551615", "--runs", "4", "--calls", "50",
             "--seconds", "2.5", "--timeout", "3", "--save", "calls.txt"});
  EXPECT_EQ(fuzz.module, "m.so");
  EXPECT_TRUE(fuzz.seedGiven);
  EXPECT_EQ(fuzz.seed, 18446744073709551615ull);
  EXPECT_EQ(fuzz.runs, 4);
  EXPECT_EQ(fuzz.calls, 50);
  EXPECT_EQ(fuzz.fuzzSeconds, 2.5);
  EXPECT_EQ(fuzz.timeout, 3.0);
  EXPECT_EQ(fuzz.saveCalls, "calls.txt");
  EXPECT_EQ(parse({"fuzz", "m.so", "--reproduce", "64"}).reproduce, "64");
  const CommandLine defaults = parse({"fuzz", "m.so"});
  // A flag of its own tells a missing seed from a seed of any value, 0 included.
  EXPECT_FALSE(defaults.seedGiven);
  EXPECT_EQ(defaults.calls, 200);
  EXPECT_EQ(defaults.runs, 0);

  // The check cases name no module, yet are refused for the option: a bad value is reported before
  // the missing module. The second seed is 2^64, one past the largest accepted above.
  const Refusal refused[] = {
      {{"check", "--repeat", "0"}, "--repeat 0 is out of range (1 to 1000)"},
      {{"check", "--repeat", "2.5"}, "--repeat takes a whole number, not \"2.5\""},
      {{"check", "--frames", "-1"}, "--frames takes a whole number, not \"-1\""},
      {{"check", "--skip-file="}, "--skip-file needs a file name"},
      {{"check", "--in-process=yes"}, "--in-process takes no value"},
      {{"fuzz", "m.so", "--seed", "-3"}, "--seed takes a whole number, not \"-3\""},
      {{"fuzz", "m.so", "--seed", "18446744073709551616"}, "--seed takes a whole number"},
      {{"fuzz", "m.so", "--calls", "0"}, "--calls 0 is out of range"},
      {{"fuzz", "m.so", "--seconds", "0"}, "--seconds 0 is out of range"},
      {{"fuzz", "--runs", "2"}, "no plugin given: name the module to fuzz"},
      {{"fuzz", "m.so", "--strict"}, "option --strict is not used by fuzz"},
      {{"render", "--repeat", "2"}, "option --repeat is not used by render"},
  };
  expectRefused(refused);
}

// Whether `command` takes `option`: given alone, it is parsed, or refused for its missing value,
// but not refused as another command's.
bool takes(const std::string& command, const std::string& option) {
  try {
    parse({command, option});
  } catch (const UsageError& error) {
    // With no module or value given, even an option the command takes may throw, so only this
    // wording means no. The refusal tables above pin the same wording; if it changed, every option
    // would seem taken.
    return std::string(error.what()).find("is not used by") == std::string::npos;
  }
  return true;
}

TEST(UsageText, NamesUnderEachCommandTheOptionsThatCommandTakes) {
  const std::string usage = ffglhost::usageText();
  const std::vector<std::string> commands = {"info", "render", "play", "check", "fuzz"};
  std::map<std::string, std::set<std::string>> named;  // the options in each command's usage
  std::set<std::string> options;                       // in anyone's
  // The match is greedy and ends at a space, `=` or bracket, so "--audio-in" is not cut down to
  // "--audio".
  const std::regex option("--[a-z][a-z-]*");
  for (size_t i = 0; i < commands.size(); ++i) {
    const size_t start = usage.find("\n  " + commands[i] + " ");
    // A block ends where the next command's begins, and the last at "values:", so the commands
    // above must be listed in the order the usage prints them.
    const size_t end = usage.find(i + 1 < commands.size() ? "\n  " + commands[i + 1] + " "
                                                          : std::string("\nvalues:"));
    // Fatal, because substr throws when its start is npos.
    ASSERT_NE(start, std::string::npos) << commands[i];
    ASSERT_NE(end, std::string::npos) << commands[i];
    const std::string block = usage.substr(start, end - start);
    for (std::sregex_iterator it(block.begin(), block.end(), option), last; it != last; ++it) {
      named[commands[i]].insert(it->str());
      options.insert(it->str());
    }
  }
  // Without a minimum, a pattern that matched nothing would leave the loop below empty and the
  // test passing.
  EXPECT_GE(options.size(), 20u);
  // Each command is tried with the options of all of them, so the check runs both ways: an option
  // taken but not named fails, as does one named but refused.
  for (const std::string& command : commands)
    for (const std::string& name : options)
      EXPECT_EQ(takes(command, name), named[command].count(name) == 1) << command << " " << name;
}

TEST(ModuleArguments, CheckTakesSeveralAndNeedsOne) {
  // --strict takes no value, so the "b.so" after it is still a module.
  const CommandLine several = parse({"check", "a.so", "--strict", "b.so", "c.so"});
  EXPECT_EQ(several.modules, (std::vector<std::string>{"a.so", "b.so", "c.so"}));
  EXPECT_EQ(several.module, "a.so");
  // --list lifts the need for a module.
  EXPECT_TRUE(parse({"check", "--list"}).modules.empty());
  EXPECT_EQ(parse({"info"}).module, ffglhost::defaultModulePath());
  EXPECT_EQ(parse({"render", ""}).module, ffglhost::defaultModulePath());
  // An empty name is refused by check even beside a good one, whereas render above reads it as the
  // default module.
  const Refusal cases[] = {
      {{"check"}, "no plugin given"},
      {{"check", "--strict", "--only", "values"}, "no plugin given"},
      {{"check", ""}, "no plugin given"},
      {{"check", "a.so", ""}, "no plugin given"},
      {{"info", "a.so", "b.so"}, "more than one module given (\"a.so\" and \"b.so\")"},
      {{"render", "a.so", "b.so"}, "more than one module given"},
  };
  expectRefused(cases);
}

}  // namespace
