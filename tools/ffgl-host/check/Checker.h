// The child-process side of `check`: runs the checks of one group in order and reports each
// one on a pipe to the parent as it starts and ends, so that a crash or a hang of the plugin is
// pinned on the check that was running. The parent may run a group again, resuming after the
// check that crashed; setup steps run again each time, checks already reported do not.
#pragma once

#include <functional>
#include <string>

#include "check/Selection.h"

namespace ffglhost {

// The result of one check: a pass, or a failure with the reason.
struct Outcome {
  bool passed = true;
  std::string reason;  // why it failed, or a note on a pass
};

inline Outcome pass(std::string note = "") { return {true, std::move(note)}; }
inline Outcome failure(std::string reason) { return {false, std::move(reason)}; }

class Checker {
 public:
  // `resumeAfter`: the steps up to that number (1-based) were reported by an earlier run and are
  // not reported again; when `blockAtResume`, that step was a setup that crashed, so it is not
  // run again and the rest of the group is skipped.
  // `groupId` ("ffgl2.strings") comes before each step's own part of its id; checks that
  // `selection` leaves out are not run.
  Checker(int reportFd, int resumeAfter, bool blockAtResume, std::string groupId,
          const Selection& selection);

  // Each step has its id's last part (`slug`, "group-null-buffer", or "round-trip[3]" for one
  // of a check made for each parameter; "setup-load" for a setup step every group shares, whose
  // id is "ffgl2.setup.load") and the name shown in its line.
  // One check, reported as PASS or FAIL. An exception out of `body` is a failure.
  void check(const std::string& slug, const std::string& name,
             const std::function<Outcome()>& body);
  // A step the rest of the group needs, run on every resume, even when not selected. Reported
  // like a check (when selected or failed); once one fails, the remaining checks of the group
  // are reported as skipped.
  bool require(const std::string& slug, const std::string& name,
               const std::function<Outcome()>& body);
  // Like require, but reported only when it fails (loading, initialising, a GL context).
  bool setup(const std::string& slug, const std::string& name,
             const std::function<Outcome()>& body);
  // Ends the whole run with exit status 2 and this message: the module cannot be used at all.
  [[noreturn]] void abortRun(const std::string& message);

  bool blocked() const { return !blockedBy_.empty(); }

 private:
  enum class Kind { Check, Require, Setup };
  bool step(Kind kind, const std::string& slug, const std::string& name,
            const std::function<Outcome()>& body);
  void send(const std::string& line);
  std::string idOf(const std::string& slug) const;  // the full id of a step

  int fd_;
  int resumeAfter_;
  bool blockAtResume_;
  int index_ = 0;
  std::string blockedBy_;
  std::string groupId_;
  const Selection& selection_;
};

}  // namespace ffglhost
