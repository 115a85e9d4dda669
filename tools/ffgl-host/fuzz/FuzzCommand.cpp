// `ffgl-host fuzz`: the plugin read for the generator in a child, then run after run, each a
// fixed-length sequence of calls made from its seed (fuzz/RunGenerator.h) and played in a child
// of its own (fuzz/FuzzChild.h), until one fails, the runs asked for are done or the time is up;
// or one run played again from its seed or from a file of calls. A failure prints the run's seed,
// its calls up to the one that failed, and the command that replays it.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Commands.h"
#include "fuzz/FuzzChild.h"
#include "fuzz/FuzzTarget.h"
#include "fuzz/RunGenerator.h"
#include "fuzz/RunPlayer.h"
#include "plugin/CrashGuard.h"
#include "plugin/Driver.h"
#include "shared/Errors.h"
#include "shared/ShellWords.h"

#if defined(_WIN32)
#include <io.h>
#else
#include <unistd.h>
#endif

namespace ffglhost {
namespace {

using Clock = std::chrono::steady_clock;

constexpr double kDefaultSeconds = 60.0;  // a campaign's length when neither time nor runs is given

// How a run went: to its end, or to the call that failed and why.
struct RunOutcome {
  bool failed = false;
  size_t call = 0;  // the failing call's number, from 0
  std::string reason;
};

bool errorsGoToATerminal() {
#if defined(_WIN32)
  return _isatty(_fileno(stderr)) != 0;
#else
  return isatty(fileno(stderr)) != 0;
#endif
}

double secondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// A campaign's first seed when none is given: the clock's microseconds, cut to nine digits so that
// a person can type it.
unsigned long long clockSeed() {
  const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(
      std::chrono::system_clock::now().time_since_epoch());
  return static_cast<unsigned long long>(micros.count()) % 1000000000ull;
}

// Plays `calls` (or, without them, reads the plugin) in a child, or in this process with
// --in-process, handing each report line to `onLine`; the reason the child stopped early, "" when
// it came to its end.
std::string inChildOrHere(const CommandLine& line, const std::vector<FuzzCall>* calls,
                          const std::function<void(const std::string&)>& onLine) {
  if (line.inProcess) {
    if (calls)
      playRun(line.module, *calls, onLine);
    else
      describeForFuzzing(line.module, onLine);
    return "";
  }
  const ChildEnding ending = runFuzzChild({line.module, calls, line.timeout}, onLine);
  return stopReason(ending, line.timeout, false);
}

// The first field of a report line, and what follows its tab.
std::string kindOf(const std::string& report) { return report.substr(0, report.find('\t')); }
std::string restOf(const std::string& report) {
  const size_t tab = report.find('\t');
  return tab == std::string::npos ? "" : report.substr(tab + 1);
}

// The plugin as the generator sees it; throws HostError when it cannot be fuzzed.
FuzzTarget describe(const CommandLine& line) {
  FuzzTarget target;
  std::string refusal;
  bool done = false;
  const std::string stopped = inChildOrHere(line, nullptr, [&](const std::string& report) {
    const std::string kind = kindOf(report);
    if (kind == "E") refusal = restOf(report);
    if (kind == "D") done = true;
    readTargetLine(report, target);
  });
  if (!refusal.empty()) throw HostError(line.module + " cannot be fuzzed: " + refusal);
  if (!done)
    throw HostError(line.module + " cannot be fuzzed: reading it, " +
                    (stopped.empty() ? std::string("the child ended early") : stopped));
  return target;
}

// What the command says of a run while it plays in process, should the plugin crash the tool.
std::string crashNote(const CommandLine& line, const FuzzCall& call, size_t number,
                      const std::string& replay) {
  return "while playing call " + std::to_string(number + 1) + " of " + line.module + " (" +
         callText(call) + "); to replay the run: " + replay;
}

// Plays one run; throws HostError when the plugin cannot be played at all.
RunOutcome playOnce(const CommandLine& line, const std::vector<FuzzCall>& calls,
                    const std::string& replay) {
  std::fflush(stdout);  // a crash in process ends the tool without flushing
  RunOutcome outcome;
  size_t current = 0;
  bool begun = false, done = false;
  std::string refusal;
  const std::string stopped = inChildOrHere(line, &calls, [&](const std::string& report) {
    const std::string kind = kindOf(report), rest = restOf(report);
    if (kind == "C") {
      current = std::stoul(rest);
      begun = true;
      if (line.inProcess && current < calls.size())
        noteForCrashes(crashNote(line, calls[current], current, replay));
    } else if (kind == "F") {
      outcome.failed = true;
      outcome.call = std::stoul(rest.substr(0, rest.find('\t')));
      outcome.reason = restOf(rest);
    } else if (kind == "E") {
      refusal = rest;
    } else if (kind == "D") {
      done = true;
    }
  });
  noteForCrashes("");
  if (!refusal.empty()) throw HostError(line.module + " cannot be fuzzed: " + refusal);
  if (outcome.failed || done) return outcome;
  outcome.failed = true;
  outcome.call = current;
  outcome.reason = stopped.empty() ? std::string("the run ended early") : stopped;
  if (!begun) outcome.reason += " before its first call";
  return outcome;
}

std::string seedsText(unsigned long long first, unsigned long long last) {
  return first == last ? "seed " + std::to_string(first)
                       : "seeds " + std::to_string(first) + " to " + std::to_string(last);
}

// The run's calls up to the one that failed, as a file of calls.
std::string failedRunText(const CommandLine& line, const std::string& origin,
                          const std::vector<FuzzCall>& calls, const RunOutcome& outcome,
                          Protocol protocol) {
  const std::vector<FuzzCall> played(calls.begin(),
                                     calls.begin() + static_cast<long>(outcome.call + 1));
  std::string text = callFileText(
      {"ffgl-host fuzz calls of " + line.module + " (" + protocol.name() + "): " + origin}, played);
  return text + "# call " + std::to_string(outcome.call + 1) + " failed: " + outcome.reason + "\n";
}

void saveCalls(const std::string& path, const std::string& text) {
  std::ofstream file(std::filesystem::u8path(path), std::ios::binary);
  file << text;
  if (!file) throw HostError("cannot write the calls to " + path);
}

// The failure: its line, the run's calls (also into --save's file), the command that replays it.
void reportFailure(const CommandLine& line, const std::string& what, const std::string& origin,
                   const std::vector<FuzzCall>& calls, const RunOutcome& outcome, Protocol protocol,
                   std::vector<std::string> replay) {
  std::printf("FAIL  %s: call %zu of %zu, \"%s\": %s\n", what.c_str(), outcome.call + 1,
              calls.size(), callText(calls[outcome.call]).c_str(), outcome.reason.c_str());
  const std::string text = failedRunText(line, origin, calls, outcome, protocol);
  std::fputs(text.c_str(), stdout);
  if (!line.saveCalls.empty()) {
    saveCalls(line.saveCalls, text);
    std::printf(
        "The calls are saved in %s; replay them: %s\n", line.saveCalls.c_str(),
        shellCommand({line.program, "fuzz", line.module, "--reproduce", line.saveCalls}).c_str());
  }
  std::printf("Replay the run: %s\n", shellCommand(replay).c_str());
}

// The command that replays the run of that seed.
std::vector<std::string> replayOfSeed(const CommandLine& line, unsigned long long seed) {
  std::vector<std::string> words = {line.program, "fuzz", line.module, "--reproduce",
                                    std::to_string(seed)};
  if (line.calls != CommandLine().calls)
    words.insert(words.end(), {"--calls", std::to_string(line.calls)});
  return words;
}

// Progress on standard error between runs: on a terminal a line written over, twice a second;
// elsewhere a line every ten seconds.
class Progress {
 public:
  explicit Progress(double limitSeconds) : limit_(limitSeconds), terminal_(errorsGoToATerminal()) {}

  void show(long runs, size_t calls, double elapsed) {
    const double every = terminal_ ? 0.5 : 10.0;
    if (elapsed - shown_ < every) return;
    shown_ = elapsed;
    char left[48] = "";
    if (limit_ > 0) std::snprintf(left, sizeof left, ", %.0f s left", limit_ - elapsed);
    std::fprintf(stderr, "%sfuzz: %ld runs, %zu calls%s%s", terminal_ ? "\r" : "", runs, calls,
                 left, terminal_ ? "   " : "\n");
    std::fflush(stderr);
    drawn_ = terminal_;
  }
  void end() {
    if (drawn_) std::fputs("\n", stderr);
  }

 private:
  double limit_;
  bool terminal_;
  double shown_ = 0.0;
  bool drawn_ = false;
};

int reproduce(const CommandLine& line, const FuzzTarget& target) {
  const bool seeded = line.reproduce.find_first_not_of("0123456789") == std::string::npos;
  std::vector<FuzzCall> calls;
  std::string origin;
  std::string what;
  if (seeded) {
    const unsigned long long seed = std::stoull(line.reproduce);
    calls = generateRun(seed, target, line.calls);
    origin = "seed " + line.reproduce + ", " + std::to_string(line.calls) + " calls";
    what = "the run of seed " + line.reproduce;
  } else {
    calls = readCallFile(line.reproduce);
    origin = "the calls of " + line.reproduce;
    what = "the calls of " + line.reproduce;
  }
  std::printf("fuzz %s (%s): %s again, %zu calls\n", line.module.c_str(), target.protocol.name(),
              what.c_str(), calls.size());
  const std::vector<std::string> replay =
      seeded ? replayOfSeed(line, std::stoull(line.reproduce))
             : std::vector<std::string>{line.program, "fuzz", line.module, "--reproduce",
                                        line.reproduce};
  const RunOutcome outcome = playOnce(line, calls, shellCommand(replay));
  if (!outcome.failed) {
    std::printf("%s: the run played to its end, nothing found\n", line.module.c_str());
    return 0;
  }
  reportFailure(line, what, origin, calls, outcome, target.protocol, replay);
  return 1;
}

int campaign(const CommandLine& line, const FuzzTarget& target) {
  const unsigned long long first = line.seedGiven ? line.seed : clockSeed();
  const double limit = line.fuzzSeconds > 0 ? line.fuzzSeconds
                       : line.runs > 0      ? 0.0
                                            : kDefaultSeconds;
  std::string until = line.runs > 0 ? std::to_string(line.runs) + " runs" : "";
  char seconds[32];
  std::snprintf(seconds, sizeof seconds, "%g s", limit);
  if (limit > 0) until += (until.empty() ? "" : " or ") + std::string(seconds);
  std::printf("fuzz %s (%s): runs of %d calls from seed %llu, for %s\n", line.module.c_str(),
              target.protocol.name(), line.calls, first, until.c_str());
  std::fflush(stdout);
  const Clock::time_point start = Clock::now();
  Progress progress(limit);
  long runs = 0;
  size_t calls = 0;
  while ((line.runs == 0 || runs < line.runs) && (limit == 0 || secondsSince(start) < limit)) {
    const unsigned long long seed = first + static_cast<unsigned long long>(runs);
    const std::vector<FuzzCall> run = generateRun(seed, target, line.calls);
    const std::vector<std::string> replay = replayOfSeed(line, seed);
    const RunOutcome outcome = playOnce(line, run, shellCommand(replay));
    ++runs;
    calls += outcome.failed ? outcome.call + 1 : run.size();
    if (outcome.failed) {
      progress.end();
      const std::string origin =
          "seed " + std::to_string(seed) + ", " + std::to_string(line.calls) + " calls";
      reportFailure(line, "run " + std::to_string(runs) + ", seed " + std::to_string(seed), origin,
                    run, outcome, target.protocol, replay);
      std::printf("%s: %ld runs, %zu calls, a failure in the run of seed %llu\n",
                  line.module.c_str(), runs, calls, seed);
      return 1;
    }
    progress.show(runs, calls, secondsSince(start));
  }
  progress.end();
  std::printf(
      "%s: %ld runs, %zu calls, nothing found (%s)\n", line.module.c_str(), runs, calls,
      seedsText(first, first + static_cast<unsigned long long>(runs > 0 ? runs - 1 : 0)).c_str());
  return 0;
}

}  // namespace

int runFuzz(const CommandLine& line) {
  const std::string missing = missingModuleReason(line.module);
  if (!missing.empty()) throw HostError(missing);
  // With no child to fail, a crash in the plugin ends the tool, saying in which call of the run.
  if (line.inProcess) installCrashGuard();
  const FuzzTarget target = describe(line);
  return line.reproduce.empty() ? campaign(line, target) : reproduce(line, target);
}

}  // namespace ffglhost
