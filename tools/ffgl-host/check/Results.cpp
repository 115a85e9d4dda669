/*
 * Packs a GL context into a one-line note and back, and derives a run's totals and exit status by
 * walking its groups each time, with nothing cached.
 */
#include "check/Results.h"

namespace ffglhost {
namespace {

constexpr const char* kContextNote = "OpenGL ";
constexpr const char* kRendererPart = "; renderer ";

}  // namespace

std::string contextNote(const GLContext& context) {
  return kContextNote + context.version + kRendererPart + context.renderer;
}

// Reverses contextNote, so both must keep using the same two constants. In "OpenGL 4.5; renderer
// llvmpipe" the separator is found at 10 and the version starts at 7, which gives 3 characters,
// "4.5".
GLContext contextInNote(const std::string& note) {
  const size_t renderer = note.find(kRendererPart);
  if (note.rfind(kContextNote, 0) != 0 || renderer == std::string::npos) return {};
  const size_t version = std::string(kContextNote).size();
  return {note.substr(version, renderer - version),
          note.substr(renderer + std::string(kRendererPart).size())};
}

GLContext RunResults::context() const {
  // An empty version marks a group that made no context.
  for (const GroupResults& group : groups)
    if (!group.context.version.empty()) return group.context;
  return {};
}

int RunResults::count(Status status) const {
  int total = 0;
  for (const GroupResults& group : groups)
    for (const CheckResult& check : group.checks) total += check.status == status;
  return total;
}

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

// An error outranks the checks: the status is 2 even if some group holds a failure that counts.
int RunResults::exitStatus() const {
  if (!error.empty()) return 2;
  for (const GroupResults& group : groups)
    for (const CheckResult& check : group.checks)
      if (counts(check)) return 1;
  return 0;
}

}  // namespace ffglhost
