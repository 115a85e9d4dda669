#include "Options.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <optional>

#include "shared/Errors.h"

namespace ffglhost {
namespace {

// The commands, a bit each, so that an option can say which of them take it.
enum CommandBit : unsigned { kInfo = 1u, kRender = 2u, kPlay = 4u, kCheck = 8u, kFuzz = 16u };

// How an option takes its value.
enum class Takes {
  Nothing,     // a switch: --alpha (--alpha=yes is refused)
  Value,       // --fps 30 or --fps=30
  MaybeValue,  // --audio-in, --audio-in=DEVICE, or --audio-in DEVICE when the next word is no
               // option and no module (isDevice)
};

// What an option does with its value (`name` is the option's, for messages); "" for a switch, or
// for a value that may be left out and was.
using Apply = void (*)(CommandLine& line, const std::string& name, const std::string& value);

// One option of the command line: its name, the commands that take it, how it takes its value
// (shown as `shown` in the usage text), and what it does with it. An option that two commands
// take in two ways (--out) has a row for each.
struct Option {
  const char* name;
  unsigned commands;  // CommandBits
  Takes takes;
  const char* shown;  // the value in the usage text, "WxH"; "" for a switch
  Apply apply;
};

// Both bounds are inclusive. The option name is used just for the messages, which is why --at can
// pass "--at time".
double parseNumber(const std::string& option, const std::string& text, double low, double high) {
  char* end = nullptr;
  const double value = std::strtod(text.c_str(), &end);
  // strtod stops at the first character it cannot use, so "12abc" leaves end at 'a'. Empty text
  // leaves end at the terminator and needs its own test. The finite test also stops "nan", which
  // would slip through both comparisons below.
  if (text.empty() || *end != '\0' || !std::isfinite(value))
    throw UsageError(option + " takes a number, not \"" + text + "\"");
  if (value < low || value > high) {
    char range[64];
    // For --fps 2000 the message reads "--fps 2000 is out of range (0.1 to 1000)".
    std::snprintf(range, sizeof range, " is out of range (%g to %g)", low, high);
    throw UsageError(option + " " + text + range);
  }
  return value;
}

// A whole number written in decimal digits alone, from `low` to `high`.
unsigned long long parseWhole(const std::string& option, const std::string& text,
                              unsigned long long low, unsigned long long high) {
  const bool digits = !text.empty() && text.size() <= 20 &&
                      text.find_first_not_of("0123456789") == std::string::npos;
  errno = 0;
  const unsigned long long value = digits ? std::strtoull(text.c_str(), nullptr, 10) : 0;
  if (!digits || errno == ERANGE)
    throw UsageError(option + " takes a whole number, not \"" + text + "\"");
  if (value < low || value > high)
    throw UsageError(option + " " + text + " is out of range (" + std::to_string(low) + " to " +
                     std::to_string(high) + ")");
  return value;
}

// Width and height are assigned after every check has passed, so a refused size leaves them
// untouched.
void parseSize(const std::string& text, int& width, int& height) {
  // Splitting at the first 'x' turns "1280x720x2" into "1280" and "720x2"; the second part then
  // fails because strtol stops at its 'x'.
  const size_t x = text.find('x');
  const std::string hint =
      "--size takes WIDTHxHEIGHT in pixels, e.g. 1280x720, not \"" + text + "\"";
  if (x == std::string::npos) throw UsageError(hint);
  char* end = nullptr;
  const std::string w = text.substr(0, x), h = text.substr(x + 1);
  const long wide = std::strtol(w.c_str(), &end, 10);
  if (w.empty() || *end != '\0') throw UsageError(hint);
  const long high = std::strtol(h.c_str(), &end, 10);
  if (h.empty() || *end != '\0') throw UsageError(hint);
  // The comparison is made on long, before the narrowing to int. strtol clamps a number too large
  // for long to its limit, so overflow lands here as well.
  if (wide < 1 || high < 1 || wide > 8192 || high > 8192)
    throw UsageError("--size " + text + " is out of range: 1x1 to 8192x8192");
  width = static_cast<int>(wide);
  height = static_cast<int>(high);
}

TimedAssignment parseAt(const std::string& name, const std::string& value) {
  const size_t colon = value.find(':');
  if (colon == std::string::npos || colon + 1 >= value.size())
    throw UsageError(name + " takes SECONDS:NAME[=VALUE], e.g. 2.5:shoot, not \"" + value + "\"");
  TimedAssignment at;
  at.time = parseNumber(name + " time", value.substr(0, colon), 0.0, 86400);
  at.assignment = value.substr(colon + 1);
  return at;
}

// "a,b" and repeated options both give lists.
void appendList(const std::string& text, std::vector<std::string>& list) {
  // For "a,,b" the commas are at 1 and 2: "a" is added, the empty piece between them is dropped,
  // then "b" is added. Empty text adds nothing.
  size_t start = 0;
  while (start <= text.size()) {
    // With no comma left, find gives npos and min turns that into the text's end, so the last
    // piece is cut like the others and start then moves past the size, ending the loop.
    const size_t comma = std::min(text.find(',', start), text.size());
    if (comma > start) list.push_back(text.substr(start, comma - start));
    start = comma + 1;
  }
}

// A value that names something (a file, a folder), which may not be empty.
const std::string& named(const std::string& name, const std::string& value, const char* what) {
  if (value.empty()) throw UsageError(name + " needs " + what);
  return value;
}

const std::string& reportFile(const std::string& name, const std::string& value) {
  const size_t dot = value.rfind('.');
  const std::string extension = dot == std::string::npos ? "" : value.substr(dot);
  if (extension != ".xml" && extension != ".json")
    throw UsageError(name + " takes FILE.xml (JUnit XML) or FILE.json, not \"" + value + "\"");
  return value;
}

// Whether the word after --audio-in is its DEVICE. PulseAudio's source names hold no slash and
// start with no dash; a module is a path, or a file ending in .so.
bool isDevice(const std::string& word) {
  // The length test keeps size() - 3 from wrapping round on short words.
  const bool module = word.find('/') != std::string::npos ||
                      (word.size() > 3 && word.compare(word.size() - 3, 3, ".so") == 0);
  return !word.empty() && word[0] != '-' && !module;
}

// The table's apply functions take the option's name and its value as texts.
using Text = const std::string&;

const Option kOptions[] = {
    {"--size", kRender | kPlay, Takes::Value, "WxH",
     [](CommandLine& l, Text, Text v) { parseSize(v, l.width, l.height); }},
    {"--seconds", kRender, Takes::Value, "S",
     [](CommandLine& l, Text n, Text v) { l.seconds = parseNumber(n, v, 0.001, 86400); }},
    {"--fps", kRender, Takes::Value, "F",
     [](CommandLine& l, Text n, Text v) { l.fps = parseNumber(n, v, 0.1, 1000); }},
    {"--set", kRender | kPlay, Takes::Value, "NAME=VALUE",
     [](CommandLine& l, Text, Text v) { l.sets.push_back(v); }},
    {"--at", kRender | kPlay, Takes::Value, "SECONDS:NAME[=VALUE]",
     [](CommandLine& l, Text n, Text v) { l.ats.push_back(parseAt(n, v)); }},
    {"--out", kInfo, Takes::Value, "FILE.png",
     [](CommandLine& l, Text n, Text v) { l.thumbnailOut = named(n, v, "a file name"); }},
    {"--out", kRender, Takes::Value, "DIR",
     [](CommandLine& l, Text n, Text v) { l.outDir = named(n, v, "a folder"); }},
    {"--json", kInfo, Takes::Nothing, "", [](CommandLine& l, Text, Text) { l.json = true; }},
    {"--alpha", kRender, Takes::Nothing, "",
     [](CommandLine& l, Text, Text) { l.keepAlpha = true; }},
    {"--realtime", kRender, Takes::Nothing, "",
     [](CommandLine& l, Text, Text) { l.realtime = true; }},
    {"--frames", kPlay, Takes::Value, "N",
     [](CommandLine& l, Text n, Text v) {
       l.frames = static_cast<long>(parseNumber(n, v, 1, 1e9));
     }},
    {"--screenshot", kPlay, Takes::Value, "FILE",
     [](CommandLine& l, Text n, Text v) { l.screenshot = named(n, v, "a file name"); }},
    {"--bpm", kRender | kPlay, Takes::Value, "BPM",
     [](CommandLine& l, Text n, Text v) { l.bpm = parseNumber(n, v, 1, 999); }},
    {"--audio", kRender | kPlay, Takes::Value, "FILE",
     [](CommandLine& l, Text n, Text v) { l.audio = named(n, v, "a sound file"); }},
    {"--audio-in", kPlay, Takes::MaybeValue, "[DEVICE]",
     [](CommandLine& l, Text, Text v) {
       l.audioIn = true;
       l.audioInDevice = v;
     }},
    {"--timeout", kCheck | kFuzz, Takes::Value, "SECONDS",
     [](CommandLine& l, Text n, Text v) { l.timeout = parseNumber(n, v, 0.1, 3600); }},
    {"--strict", kCheck, Takes::Nothing, "", [](CommandLine& l, Text, Text) { l.strict = true; }},
    {"--only", kCheck, Takes::Value, "ID,...",
     [](CommandLine& l, Text, Text v) { appendList(v, l.only); }},
    {"--skip", kCheck, Takes::Value, "ID,...",
     [](CommandLine& l, Text, Text v) { appendList(v, l.skip); }},
    {"--list", kCheck, Takes::Nothing, "", [](CommandLine& l, Text, Text) { l.listChecks = true; }},
    {"--report", kCheck, Takes::Value, "FILE.xml",
     [](CommandLine& l, Text n, Text v) { l.report = reportFile(n, v); }},
    {"--frame-budget", kCheck, Takes::Value, "MS",
     [](CommandLine& l, Text n, Text v) { l.frameBudget = parseNumber(n, v, 0.01, 10000); }},
    {"--in-process", kCheck | kFuzz, Takes::Nothing, "",
     [](CommandLine& l, Text, Text) { l.inProcess = true; }},
    {"--repeat", kCheck, Takes::Value, "N",
     [](CommandLine& l, Text n, Text v) {
       l.repeat = static_cast<int>(parseWhole(n, v, 1, 1000));
     }},
    {"--frames", kCheck, Takes::Value, "N",
     [](CommandLine& l, Text n, Text v) {
       l.framesPerDraw = static_cast<int>(parseWhole(n, v, 1, 10000));
     }},
    {"--skip-file", kCheck, Takes::Value, "FILE",
     [](CommandLine& l, Text n, Text v) { l.skipFiles.push_back(named(n, v, "a file name")); }},
    {"--seconds", kFuzz, Takes::Value, "S",
     [](CommandLine& l, Text n, Text v) { l.fuzzSeconds = parseNumber(n, v, 1, 7 * 86400); }},
    {"--runs", kFuzz, Takes::Value, "N",
     [](CommandLine& l, Text n, Text v) {
       l.runs = static_cast<long>(parseWhole(n, v, 1, 1000000000ull));
     }},
    {"--calls", kFuzz, Takes::Value, "N",
     [](CommandLine& l, Text n, Text v) {
       l.calls = static_cast<int>(parseWhole(n, v, 1, 100000));
     }},
    {"--seed", kFuzz, Takes::Value, "S",
     [](CommandLine& l, Text n, Text v) {
       l.seed = parseWhole(n, v, 0, ~0ull);
       l.seedGiven = true;
     }},
    {"--reproduce", kFuzz, Takes::Value, "SEED|FILE",
     [](CommandLine& l, Text n, Text v) {
       l.reproduce = named(n, v, "a seed or a file of calls");
     }},
    {"--save", kFuzz, Takes::Value, "FILE",
     [](CommandLine& l, Text n, Text v) { l.saveCalls = named(n, v, "a file name"); }},
};

// One command: its name, its bit, and its usage: what it does, with its options named in braces
// ("{--fps}"), which the usage text writes as the option with its value ("--fps F"). A line break
// starts a line of the text at the commands' indent.
struct Command {
  const char* name;
  CommandBit bit;
  const char* usage;
};

const Command kCommands[] = {
    {"info", kInfo,
     "identity, capabilities and parameter table\n"
     "{--out} writes an FFGL 2 plugin's thumbnail; {--json} prints JSON"},
    {"render", kRender,
     "headless frames into an off-screen framebuffer: as fast as it can at\n"
     "steps of 1/fps of host time for a plugin that takes host time, paced in\n"
     "real time for one that keeps its own clock (and with {--realtime})\n"
     "{--size} (1280x720) {--seconds} (10) {--fps} (60)\n"
     "{--set}  {--at}  {--out}  {--alpha}\n"
     "{--bpm}: an FFGL 2 plugin gets that tempo before each frame\n"
     "{--audio} (Linux only): its spectrum fed to the FFT buffer; in the video"},
    {"play", kPlay,
     "a window with the plugin live and a control panel (Linux only)\n"
     "{--size} (1280x720) {--set} {--at}\n"
     "{--frames} {--screenshot} {--bpm} {--audio} (also heard)\n"
     "{--audio-in}: live input from a PulseAudio source (default: the\n"
     "server's default source; a monitor, e.g. alsa_output.NAME.monitor, hears\n"
     "what the machine plays), its spectrum fed to the plugin; not with --audio"},
    {"check", kCheck,
     "conformance checks of MODULE... one line each, a summary a module; exit\n"
     "status 0 when nothing failed that counts (breaks hosts, breaks some\n"
     "hosts; robustness too with --strict), 1 when something did, 2 when the\n"
     "plugin cannot be checked; the highest of them for several modules\n"
     "{--timeout} (10) per check  {--strict}: robustness failures count\n"
     "{--only}  {--skip}: checks or groups  {--list}: the checks\n"
     "{--report} (JUnit) or FILE.json\n"
     "{--frame-budget}: fail a frame time whose 99th percentile is over MS\n"
     "{--skip-file}: ids or groups to skip, one a line, # starts a comment\n"
     "{--repeat}: the chosen checks N times, and which outcomes changed\n"
     "{--frames}: each frame a check draws is drawn N times (1)\n"
     "{--in-process}: the groups in this process, one after another, for a\n"
     "debugger: no crash isolation, no timeout; a FAIL line ends with the\n"
     "command that repeats that one check"},
    {"fuzz", kFuzz,
     "runs of random and boundary host calls, each a fixed-length sequence made\n"
     "from its seed and played in a child process, the GL state and errors\n"
     "read after every frame; a failure prints the seed and the run's calls;\n"
     "exit status 0 nothing found, 1 a failure found, 2 cannot be fuzzed\n"
     "{--seconds} (60) of runs, or {--runs}; {--calls} (200) per run\n"
     "{--seed}: the first run's (run k plays seed S+k; default from the clock)\n"
     "{--reproduce}: the run of that seed, or a saved list of calls, again\n"
     "{--save}: the failing run's calls  {--timeout} (10) per call\n"
     "{--in-process}: no child, for a debugger"},
};

const char kUsageHead[] =
    "usage: ffgl-host COMMAND [MODULE] [OPTIONS]\n"
    "Loads an FFGL 1.5 or FFGL 2.1 plugin module (info, render and play default to\n"
    "ffglSparkfall.so beside ffgl-host; check needs one) and speaks the version its\n"
    "info record names.\n"
    "commands:\n";
const char kUsageTail[] =
    "values: floats 0..1 for FFGL 1.5, in the parameter's range (info shows it) for FFGL 2;\n"
    "switches on/off, events press (or 1/0), FFGL 2 options an element's name (or its\n"
    "value), texts as they are\n";
constexpr size_t kUsageIndent = 10;  // where a command's usage starts on each line

// The option of that name that the command takes; null when it takes none of that name.
const Option* optionOf(const std::string& name, unsigned command) {
  for (const Option& option : kOptions)
    if (name == option.name && (option.commands & command)) return &option;
  return nullptr;
}

bool isOption(const std::string& name) {
  return std::any_of(std::begin(kOptions), std::end(kOptions),
                     [&](const Option& option) { return name == option.name; });
}

// "--fps F", "--alpha": an option as the usage text shows it.
std::string shownOption(const Option& option) {
  return std::string(option.name) + (*option.shown ? " " : "") + option.shown;
}

// A command's usage with its options written out and its lines indented.
std::string usageOf(const Command& command) {
  std::string text = "  " + std::string(command.name);
  text.resize(kUsageIndent, ' ');
  for (const char* c = command.usage; *c; ++c) {
    if (*c == '\n') {
      text += "\n" + std::string(kUsageIndent, ' ');
    } else if (*c == '{') {
      const char* close = std::strchr(c, '}');
      text += shownOption(*optionOf(std::string(c + 1, close), command.bit));
      c = close;
    } else {
      text += *c;
    }
  }
  return text + "\n";
}

unsigned commandBit(const std::string& name) {
  for (const Command& command : kCommands)
    if (name == command.name) return command.bit;
  std::string names;
  for (size_t i = 0; i < std::size(kCommands); ++i)
    names += std::string(i == 0                          ? ""
                         : i + 1 == std::size(kCommands) ? " and "
                                                         : ", ") +
             kCommands[i].name;
  throw UsageError("unknown command \"" + name + "\"; the commands are " + names);
}

// The words after the command, taken one by one.
class Words {
 public:
  Words(int argc, char** argv) : argc_(argc), argv_(argv) {}
  bool left() const { return next_ < argc_; }
  const char* peek() const { return argv_[next_]; }
  const char* take() { return argv_[next_++]; }

 private:
  int argc_;
  char** argv_;
  int next_ = 2;
};

// The option's value: given after '=', else the next word, or none for a switch.
std::string valueOf(const Option& option, const std::string& name,
                    const std::optional<std::string>& given, Words& words) {
  switch (option.takes) {
    case Takes::Nothing:
      if (given) throw UsageError(name + " takes no value");
      return "";
    case Takes::MaybeValue:
      if (given) return *given;
      return words.left() && isDevice(words.peek()) ? words.take() : "";
    default:
      if (given) return *given;
      if (!words.left()) throw UsageError(name + " needs a value");
      return words.take();
  }
}

void takeOption(CommandLine& line, unsigned command, const std::string& word, Words& words) {
  const size_t equals = word.find('=');
  const std::string name = word.substr(0, equals);
  const Option* option = optionOf(name, command);
  if (!option && isOption(name))
    throw UsageError("option " + name + " is not used by " + line.command);
  if (!option) throw UsageError("unknown option " + name);
  std::optional<std::string> given;
  if (equals != std::string::npos) given = word.substr(equals + 1);
  option->apply(line, name, valueOf(*option, name, given, words));
}

// Check takes several modules; the other commands one.
void takeModule(CommandLine& line, const std::string& word) {
  if (!line.modules.empty() && line.command != "check")
    throw UsageError("more than one module given (\"" + line.modules[0] + "\" and \"" + word +
                     "\")");
  line.modules.push_back(word);
}

// A check or a fuzz with no plugin named must not pass: in CI an unset path would pass the job.
// The other commands show our own module when none is named.
void checkNeedsAPlugin(const CommandLine& line) {
  if ((line.command != "check" && line.command != "fuzz") || line.listChecks) return;
  if (line.modules.empty()) throw UsageError("no plugin given: name the module to " + line.command);
  for (const std::string& module : line.modules)
    if (module.empty()) throw UsageError("no plugin given: a module path is empty");
}

}  // namespace

const char* usageText() {
  static const std::string text = [] {
    std::string usage = kUsageHead;
    for (const Command& command : kCommands) usage += usageOf(command);
    return usage + kUsageTail;
  }();
  return text.c_str();
}

CommandLine parseCommandLine(int argc, char** argv) {
  if (argc < 2) throw UsageError("no command given");
  CommandLine line;
  line.program = argv[0] ? argv[0] : "ffgl-host";
  line.command = argv[1];
  const unsigned command = commandBit(line.command);
  for (Words words(argc, argv); words.left();) {
    const std::string word = words.take();
    if (word.rfind("--", 0) == 0)
      takeOption(line, command, word, words);
    else
      takeModule(line, word);
  }
  if (line.audioIn && !line.audio.empty())
    throw UsageError(
        "--audio and --audio-in both give the sound: take the track or the live input");
  checkNeedsAPlugin(line);
  line.module =
      line.modules.empty() || line.modules[0].empty() ? defaultModulePath() : line.modules[0];
  return line;
}

}  // namespace ffglhost
