// The reporting side of a check group in its child process: each step is reported on a pipe as
// it begins and ends, so that the parent can pin a crash or hang on the step that was running,
// and a run that resumes after a crash does not report the steps before it again. A child resumes
// after the check that crashed; setup steps run again each time, checks already reported do not.
#pragma once

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "check/Selection.h"
#include "check/Severity.h"

namespace ffglhost {

// A measured figure a check reports beside its result, for both reports: "frame-p99-ms" 4.2.
struct Figure {
  std::string name;  // its key in the reports, the unit at its end: "load-ms", "frames"
  double value = 0.0;
};

// The result of one check: a pass, or a failure with the reason; or a check that could not run
// here (the context lacks what it needs), reported as not run and never as a failure.
struct Outcome {
  bool passed = true;
  std::string reason;  // why it failed, or a note on a pass, or why it could not run
  bool ran = true;
  std::vector<Figure> figures;  // what it measured, whatever its result
};

inline Outcome pass(std::string note = "") { return {true, std::move(note), true, {}}; }
inline Outcome failure(std::string reason) { return {false, std::move(reason), true, {}}; }
inline Outcome notRun(std::string reason) { return {true, std::move(reason), false, {}}; }

// Thrown by a step's body when the module cannot be used at all (it does not load, there is no
// GL context): the whole run ends with exit status 2 and this message.
class RunAborted : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

enum class StepKind {
  Check,    // reported pass or fail
  Require,  // a check the steps after it need
  Setup,    // a step the group needs, reported only when it fails
};

// One step as its line shows it.
struct StepLine {
  std::string id;     // "ffgl2.strings.group-null-buffer", "ffgl2.values.round-trip[3]"
  std::string title;  // what it looks at, as shown in its line
  Severity severity;
  StepKind kind;
};

// Where the report lines of a group run in the tool's own process go (check --in-process): to
// the runner, a line at a time, without its line end.
using ReportSink = std::function<void(const std::string& line)>;

// The report of a child process: each line written to the parent's pipe `fd` with its line end;
// the child ends (exit status 3) when the parent is gone.
ReportSink pipeTo(int fd);

class Checker {
 public:
  // `resumeAfter`: the steps up to that number (1-based) were reported by an earlier run and are
  // not reported again; when `blockAtResume`, that step was a setup that crashed, so it is not
  // run again and the rest of the group is skipped. Checks that `selection` leaves out are not
  // run. The report goes to the pipe `reportFd` of a child process.
  Checker(int reportFd, int resumeAfter, bool blockAtResume, const Selection& selection);
  // The same in the tool's own process, the report going to `sink`; a run that cannot go on
  // throws RunAborted out of the group's run instead of ending the process.
  Checker(ReportSink sink, const Selection& selection);

  // Runs one step and reports it: a check as PASS or FAIL, or as skipped when its body says it
  // could not run; a require like a check (when selected or failed), and run on every resume,
  // even when not selected; a setup only when it fails (its pass goes to the parent with its note,
  // which may name the GL context, unshown). Once a require or setup fails, the remaining checks
  // of the group are reported as skipped. A step's figures are reported before its result. An
  // exception out of `body` is a failure, but for RunAborted, which ends the run. False when the
  // step failed or did not run.
  bool step(const StepLine& line, const std::function<Outcome()>& body);
  // Ends the whole run with exit status 2 and this message: the module cannot be used at all.
  [[noreturn]] void abortRun(const std::string& message);

 private:
  void send(const std::string& line) { sink_(line); }

  ReportSink sink_;
  bool inChild_;
  int resumeAfter_;
  bool blockAtResume_;
  int index_ = 0;
  std::string blockedBy_;
  const Selection& selection_;
};

}  // namespace ffglhost
