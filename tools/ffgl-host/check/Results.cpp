/*
 * Tallies the checks of all groups and derives the exit status from them, recomputing on each
 * call.
 */
#include "check/Results.h"

namespace ffglhost {

int RunResults::count(Status status) const {
  int total = 0;
  for (const GroupResults& group : groups)
    for (const CheckResult& check : group.checks) total += check.status == status;
  return total;
}

// Ignores strict, so robustness failures can be counted here while exitStatus still gives 0.
int RunResults::failures(Severity severity) const {
  int total = 0;
  for (const GroupResults& group : groups)
    for (const CheckResult& check : group.checks)
      total += check.status == Status::Failed && check.severity == severity;
  return total;
}

bool RunResults::counts(const CheckResult& result) const {
  return result.status == Status::Failed && (strict || result.severity != Severity::Robustness);
}

int RunResults::exitStatus() const {
  // An error outranks the checks: 2 is returned even if some of them failed.
  if (!error.empty()) return 2;
  for (const GroupResults& group : groups)
    for (const CheckResult& check : group.checks)
      if (counts(check)) return 1;
  return 0;
}

}  // namespace ffglhost
