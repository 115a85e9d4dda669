#include "check/GroupRunner.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <vector>

#include "check/GroupChild.h"
#include "plugin/CrashGuard.h"
#include "shared/Errors.h"
#include "shared/ShellWords.h"

namespace ffglhost {
namespace {

// The step a child has begun and not yet ended.
struct OpenStep {
  int index = 0;  // 0: none
  std::string id;
  std::string name;
  Severity severity = Severity::BreaksHosts;
  bool isSetup = false;  // a setup or require: the group cannot go on without it
  std::chrono::steady_clock::time_point began;
};

// Empty fields between tabs are kept, but one after the last tab is dropped: "P\t3\tid\tname\t"
// gives four fields, so handleLine must cope with a missing text. An empty line gives no fields at
// all.
std::vector<std::string> splitTabs(const std::string& line) {
  std::vector<std::string> fields;
  std::stringstream stream(line);
  std::string field;
  while (std::getline(stream, field, '\t')) fields.push_back(field);
  return fields;
}

// A failure's line ends with its severity and id, so that it can be looked up and skipped, and
// then with `repeat` when there is one: the command that repeats it.
void printResult(const char* group, const CheckResult& result, const std::string& repeat) {
  const std::string& name = result.title;
  const char* text = result.text.c_str();
  if (result.status == Status::Passed) {
    if (result.text.empty())
      std::printf("PASS  [%s] %s\n", group, name.c_str());
    else
      std::printf("PASS  [%s] %s (%s)\n", group, name.c_str(), text);
  } else {
    std::printf("%s  [%s] %s: %s  (%s, %s)", result.status == Status::Failed ? "FAIL" : "SKIP",
                group, name.c_str(), text, severityName(result.severity), result.id.c_str());
    if (!repeat.empty()) std::printf("  repeat: %s", repeat.c_str());
    std::printf("\n");
  }
  std::fflush(stdout);
}

// The severity a report line carries: the number of the declaration's Severity (a line our own
// child wrote, so a number out of range cannot come).
Severity severityIn(const std::string& field) {
  const int number = std::atoi(field.c_str());
  return number >= 0 && number < kSeverityCount ? static_cast<Severity>(number)
                                                : Severity::BreaksHosts;
}

double secondsSince(std::chrono::steady_clock::time_point began) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
}

class GroupRunner {
 public:
  GroupRunner(const CheckGroup& group, const std::string& path, Protocol protocol,
              const RunMode& mode, const Selection& selection, GroupResults& results)
      : group_(group),
        path_(path),
        protocol_(protocol),
        timeout_(mode.timeout),
        mode_(mode),
        selection_(selection),
        results_(results) {}

  // Runs the group in the tool's own process, to its end or to a crash that ends the tool.
  // Throws HostError when the module cannot be used at all.
  void runInProcess() {
    Ending ending;
    Checker checker([&](const std::string& line) { handleLine(line, ending); }, selection_);
    try {
      group_.run(checker, path_, protocol_);
    } catch (const RunAborted&) {
      // handleLine kept the reason
    }
    noteForCrashes("");
    if (!aborted_.empty()) throw HostError(aborted_);
  }

  // Runs the group to its end, again after each crash or hang. Throws HostError when a child
  // says the module cannot be used at all.
  void run() {
    int resumeAfter = 0;
    bool blockAtResume = false;
    for (;;) {
      const Ending ending = runOnce(resumeAfter, blockAtResume);
      if (ending.finished) return;
      if (ending.open.index == 0) {
        const StepDeclaration& between = betweenChecks();
        record({stepId(results_.id, between),
                between.looksAt,
                between.severity,
                Status::Failed,
                ending.reason + " between checks",
                0.0,
                {}});
        return;
      }
      record({ending.open.id,
              ending.open.name,
              ending.open.severity,
              Status::Failed,
              ending.reason,
              secondsSince(ending.open.began),
              {}});
      if (ending.open.index <= resumeAfter) return;  // a setup that passed before: give up
      resumeAfter = ending.open.index;
      blockAtResume = ending.open.isSetup;
    }
  }

 private:
  struct Ending {
    bool finished = false;
    OpenStep open;
    std::string reason;  // why the child stopped early
  };

  Ending runOnce(int resumeAfter, bool blockAtResume) {
    Ending ending;
    const GroupChildTask task{group_,      path_,         protocol_, selection_,
                              resumeAfter, blockAtResume, timeout_};
    const ChildEnding childEnding =
        runGroupChild(task, [&](const std::string& line) { handleLine(line, ending); });
    if (!aborted_.empty()) throw HostError(aborted_);
    if (!childEnding.output.empty()) noteOutput(childEnding);
    ending.reason = stopReason(childEnding, timeout_, ending.open.index != 0);
    ending.finished = ending.reason.empty();
    return ending;
  }

  void noteOutput(const ChildEnding& childEnding) {
    std::string shown = childEnding.output;
    // Keeps the note on one line: "a\nb" is shown as "a b".
    for (char& c : shown)
      if (c == '\n' || c == '\r' || c == '\t') c = ' ';
    const std::string note = "the plugin wrote to standard output: \"" + shown + "\"" +
                             (childEnding.outputCut ? "..." : "");
    std::printf("NOTE  [%s] %s\n", group_.name, note.c_str());
    std::fflush(stdout);
    results_.notes.push_back(note);
  }

  void handleLine(const std::string& line, Ending& ending) {
    const std::vector<std::string> fields = splitTabs(line);
    if (fields.empty()) return;
    const std::string& kind = fields[0];
    auto field = [&](size_t i) { return i < fields.size() ? fields[i] : std::string(); };
    if (kind == "E") {
      aborted_ = field(1);
    } else if (kind == "B") {
      ending.open.index = std::atoi(field(1).c_str());
      ending.open.id = field(2);
      ending.open.severity = severityIn(field(3));
      ending.open.name = field(4);
      ending.open.isSetup = field(5) == "R";
      ending.open.began = std::chrono::steady_clock::now();
      if (mode_.inProcess)
        noteForCrashes("while checking " + ending.open.id +
                       "; to repeat it: " + repeatOf(ending.open.id));
    } else if (kind == "D") {
      ending.open = OpenStep();
      const GLContext context = contextInNote(field(2));
      if (!context.version.empty()) results_.context = context;
    } else if (kind == "M") {
      figures_.push_back({field(2), std::atof(field(3).c_str())});
    } else if (kind == "P" || kind == "F" || kind == "S") {
      const double seconds = ending.open.index ? secondsSince(ending.open.began) : 0.0;
      ending.open = OpenStep();
      const Status status = kind == "P"   ? Status::Passed
                            : kind == "F" ? Status::Failed
                                          : Status::NotRun;
      record({field(2), field(4), severityIn(field(3)), status, field(5), seconds,
              std::move(figures_)});
      figures_.clear();
    }
  }

  void record(CheckResult result) {
    const bool repeated = mode_.inProcess && result.status == Status::Failed;
    printResult(group_.name, result, repeated ? repeatOf(result.id) : "");
    results_.checks.push_back(std::move(result));
  }

  // The command that repeats the check of that id in process; for a setup step, which is no
  // check to choose, its group's checks.
  std::string repeatOf(const std::string& id) const {
    const bool setup = id.find(".setup.") != std::string::npos;
    std::vector<std::string> words = mode_.repeatCommand;
    words.push_back(setup ? results_.id : id);
    return shellCommand(words);
  }

  const CheckGroup& group_;
  const std::string& path_;
  Protocol protocol_;
  double timeout_;
  const RunMode& mode_;
  const Selection& selection_;
  GroupResults& results_;
  std::string aborted_;
  std::vector<Figure> figures_;  // reported for the step whose result comes next
};

}  // namespace

const StepDeclaration& betweenChecks() {
  static const StepDeclaration step("between-checks", Severity::BreaksHosts, StepKind::Setup,
                                    "the plugin does not crash or hang between two checks", true);
  return step;
}

void runGroup(const CheckGroup& group, const std::string& modulePath, Protocol protocol,
              const RunMode& mode, const Selection& selection, GroupResults& results) {
  results.id = group.id(protocol);
  results.name = group.name;
  GroupRunner runner(group, modulePath, protocol, mode, selection, results);
  if (mode.inProcess)
    runner.runInProcess();
  else
    runner.run();
}

}  // namespace ffglhost
