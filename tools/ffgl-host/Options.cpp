#include "Options.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <set>

#include "shared/Errors.h"

namespace ffglhost {
namespace {

// Which options each command takes.
const std::set<std::string>& optionsOf(const std::string& command) {
  static const std::set<std::string> info = {"--out", "--json"};
  static const std::set<std::string> render = {"--size",     "--seconds", "--fps",   "--set",
                                               "--at",       "--out",     "--alpha", "--bpm",
                                               "--realtime", "--audio"};
  static const std::set<std::string> play = {"--size",       "--set", "--at",    "--frames",
                                             "--screenshot", "--bpm", "--audio", "--audio-in"};
  static const std::set<std::string> check = {"--timeout", "--strict", "--list",
                                              "--only",    "--skip",   "--report"};
  if (command == "render") return render;
  if (command == "play") return play;
  if (command == "check") return check;
  return info;
}

double parseNumber(const std::string& option, const std::string& text, double low, double high) {
  char* end = nullptr;
  const double value = std::strtod(text.c_str(), &end);
  if (text.empty() || *end != '\0' || !std::isfinite(value))
    throw UsageError(option + " takes a number, not \"" + text + "\"");
  if (value < low || value > high) {
    char range[64];
    std::snprintf(range, sizeof range, " is out of range (%g to %g)", low, high);
    throw UsageError(option + " " + text + range);
  }
  return value;
}

void parseSize(const std::string& text, int& width, int& height) {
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
  if (wide < 1 || high < 1 || wide > 8192 || high > 8192)
    throw UsageError("--size " + text + " is out of range: 1x1 to 8192x8192");
  width = static_cast<int>(wide);
  height = static_cast<int>(high);
}

// "a,b" and repeated options both give lists.
void appendList(const std::string& text, std::vector<std::string>& list) {
  size_t start = 0;
  while (start <= text.size()) {
    const size_t comma = std::min(text.find(',', start), text.size());
    if (comma > start) list.push_back(text.substr(start, comma - start));
    start = comma + 1;
  }
}

// Whether the word after --audio-in is its DEVICE. PulseAudio's source names hold no slash and
// start with no dash; a module is a path, or a file ending in .so.
bool isDevice(const std::string& word) {
  const bool module = word.find('/') != std::string::npos ||
                      (word.size() > 3 && word.compare(word.size() - 3, 3, ".so") == 0);
  return !word.empty() && word[0] != '-' && !module;
}

// A check with no plugin named must not pass: in CI an unset path would pass the job. The other
// commands show our own module when none is named.
void checkNeedsAPlugin(const CommandLine& line) {
  if (line.command != "check" || line.listChecks) return;
  if (line.modules.empty()) throw UsageError("no plugin given: name the module to check");
  for (const std::string& module : line.modules)
    if (module.empty()) throw UsageError("no plugin given: a module path is empty");
}

}  // namespace

const char* usageText() {
  return "usage: ffgl-host COMMAND [MODULE] [OPTIONS]\n"
         "Loads an FFGL 1.5 or FFGL 2.1 plugin module (info, render and play default to\n"
         "ffglSparkfall.so beside ffgl-host; check needs one) and speaks the version its\n"
         "info record names.\n"
         "commands:\n"
         "  info    identity, capabilities and parameter table\n"
         "          --out FILE.png writes an FFGL 2 plugin's thumbnail; --json prints JSON\n"
         "  render  headless frames into an off-screen framebuffer: as fast as it can at\n"
         "          steps of 1/fps of host time for a plugin that takes host time, paced in\n"
         "          real time for one that keeps its own clock (and with --realtime)\n"
         "          --size WxH (1280x720) --seconds S (10) --fps F (60)\n"
         "          --set NAME=VALUE  --at SECONDS:NAME[=VALUE]  --out DIR  --alpha\n"
         "          --bpm BPM: an FFGL 2 plugin gets that tempo before each frame\n"
         "          --audio FILE (Linux only): its spectrum fed to the FFT buffer; in the video\n"
         "  play    a window with the plugin live and a control panel (Linux only)\n"
         "          --size WxH (1280x720) --set NAME=VALUE --at SECONDS:NAME[=VALUE]\n"
         "          --frames N --screenshot FILE --bpm BPM --audio FILE (also heard)\n"
         "          --audio-in [DEVICE]: live input from a PulseAudio source (default: the\n"
         "          server's default source; a monitor, e.g. alsa_output.NAME.monitor, hears\n"
         "          what the machine plays), its spectrum fed to the plugin; not with --audio\n"
         "  check   conformance checks of MODULE... one line each, a summary a module; exit\n"
         "          status 0 when nothing failed that counts (breaks hosts, breaks some\n"
         "          hosts; robustness too with --strict), 1 when something did, 2 when the\n"
         "          plugin cannot be checked; the highest of them for several modules\n"
         "          --timeout SECONDS (10) per check  --strict: robustness failures count\n"
         "          --only ID,...  --skip ID,...: checks or groups  --list: the checks\n"
         "          --report FILE.xml (JUnit) or FILE.json\n"
         "values: floats 0..1 for FFGL 1.5, in the parameter's range (info shows it) for FFGL 2;\n"
         "switches on/off, events press (or 1/0), FFGL 2 options an element's name (or its\n"
         "value), texts as they are\n";
}

CommandLine parseCommandLine(int argc, char** argv) {
  CommandLine line;
  if (argc < 2) throw UsageError("no command given");
  line.command = argv[1];
  if (line.command != "info" && line.command != "render" && line.command != "play" &&
      line.command != "check")
    throw UsageError("unknown command \"" + line.command +
                     "\"; the commands are info, render, "
                     "play and check");
  const auto& allowed = optionsOf(line.command);

  for (int i = 2; i < argc; ++i) {
    std::string argument = argv[i];
    if (argument.rfind("--", 0) != 0) {
      if (!line.modules.empty() && line.command != "check")
        throw UsageError("more than one module given (\"" + line.modules[0] + "\" and \"" +
                         argument + "\")");
      line.modules.push_back(argument);
      continue;
    }
    std::string value;
    bool hasValue = false;
    const size_t equals = argument.find('=');
    if (equals != std::string::npos) {
      value = argument.substr(equals + 1);
      argument = argument.substr(0, equals);
      hasValue = true;
    }
    if (!allowed.count(argument)) {
      static const std::set<std::string> known = {
          "--size", "--seconds",  "--fps",    "--set",        "--at",
          "--out",  "--alpha",    "--frames", "--screenshot", "--timeout",
          "--bpm",  "--realtime", "--audio",  "--strict",     "--list",
          "--only", "--skip",     "--report", "--json",       "--audio-in"};
      if (known.count(argument))
        throw UsageError("option " + argument + " is not used by " + line.command);
      throw UsageError("unknown option " + argument);
    }
    if (argument == "--audio-in") {  // its DEVICE may be left out
      line.audioIn = true;
      if (hasValue)
        line.audioInDevice = value;
      else if (i + 1 < argc && isDevice(argv[i + 1]))
        line.audioInDevice = argv[++i];
      continue;
    }
    static const std::set<std::string> flags = {"--alpha", "--realtime", "--strict", "--list",
                                                "--json"};
    if (flags.count(argument)) {
      if (hasValue) throw UsageError(argument + " takes no value");
      line.keepAlpha = line.keepAlpha || argument == "--alpha";
      line.realtime = line.realtime || argument == "--realtime";
      line.strict = line.strict || argument == "--strict";
      line.listChecks = line.listChecks || argument == "--list";
      line.json = line.json || argument == "--json";
      continue;
    }
    if (!hasValue) {
      if (i + 1 >= argc) throw UsageError(argument + " needs a value");
      value = argv[++i];
    }
    if (argument == "--size") {
      parseSize(value, line.width, line.height);
    } else if (argument == "--seconds") {
      line.seconds = parseNumber(argument, value, 0.001, 86400);
    } else if (argument == "--fps") {
      line.fps = parseNumber(argument, value, 0.1, 1000);
    } else if (argument == "--set") {
      line.sets.push_back(value);
    } else if (argument == "--at") {
      const size_t colon = value.find(':');
      if (colon == std::string::npos || colon + 1 >= value.size())
        throw UsageError("--at takes SECONDS:NAME[=VALUE], e.g. 2.5:shoot, not \"" + value + "\"");
      TimedAssignment at;
      at.time = parseNumber("--at time", value.substr(0, colon), 0.0, 86400);
      at.assignment = value.substr(colon + 1);
      line.ats.push_back(at);
    } else if (argument == "--out" && line.command == "info") {
      if (value.empty()) throw UsageError("--out needs a file name");
      line.thumbnailOut = value;
    } else if (argument == "--out") {
      if (value.empty()) throw UsageError("--out needs a folder");
      line.outDir = value;
    } else if (argument == "--bpm") {
      line.bpm = parseNumber(argument, value, 1, 999);
    } else if (argument == "--frames") {
      line.frames = static_cast<long>(parseNumber(argument, value, 1, 1e9));
    } else if (argument == "--screenshot") {
      if (value.empty()) throw UsageError("--screenshot needs a file name");
      line.screenshot = value;
    } else if (argument == "--audio") {
      if (value.empty()) throw UsageError("--audio needs a sound file");
      line.audio = value;
    } else if (argument == "--only") {
      appendList(value, line.only);
    } else if (argument == "--skip") {
      appendList(value, line.skip);
    } else if (argument == "--report") {
      const size_t dot = value.rfind('.');
      const std::string extension = dot == std::string::npos ? "" : value.substr(dot);
      if (extension != ".xml" && extension != ".json")
        throw UsageError("--report takes FILE.xml (JUnit XML) or FILE.json, not \"" + value + "\"");
      line.report = value;
    } else if (argument == "--timeout") {
      line.timeout = parseNumber(argument, value, 0.1, 3600);
    }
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
