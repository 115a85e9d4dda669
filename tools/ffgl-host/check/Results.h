// What a `check` run found, check by check and group by group, for the summary line, the exit
// status and the reports.
#pragma once

#include <string>
#include <vector>

#include "check/Checker.h"
#include "check/Severity.h"

namespace ffglhost {

enum class Status { Passed, Failed, NotRun };

// The OpenGL context checks drew in, as the context names itself.
struct GLContext {
  std::string version;   // GL_VERSION: "4.5 (Core Profile) Mesa 22.3.6"; "" when none was made
  std::string renderer;  // GL_RENDERER: "llvmpipe (LLVM 15.0.6, 256 bits)"
};

// The note with which a group's child hands its context to the parent (the GL setup's pass), and
// the context read back from it; a note of another step reads as no context.
std::string contextNote(const GLContext& context);
GLContext contextInNote(const std::string& note);

struct CheckResult {
  std::string id;     // "ffgl2.strings.group-null-buffer"
  std::string title;  // the name shown in its line
  Severity severity = Severity::BreaksHosts;
  Status status = Status::Passed;
  std::string text;             // a pass's note, a failure's reason, why a check did not run
  double seconds = 0.0;         // time the check took
  std::vector<Figure> figures;  // what it measured (check/Checker.h), for the reports
};

struct GroupResults {
  std::string id;    // "ffgl2.strings"
  std::string name;  // "strings", as shown in brackets
  std::vector<CheckResult> checks;
  std::vector<std::string> notes;  // what the plugin wrote to standard output
  GLContext context;               // the one the group drew in; empty when it made none
};

struct RunResults {
  std::string module;
  std::string protocol;  // "FFGL 2.1"
  bool strict = false;   // robustness failures count like the others
  std::vector<GroupResults> groups;
  std::string error;  // why the plugin could not be checked at all; "" when it could

  int count(Status status) const;
  int failures(Severity severity) const;
  // The context the checks drew in: the first group's that made one.
  GLContext context() const;
  // Does this failure fail the run? Robustness failures do only with --strict.
  bool counts(const CheckResult& result) const;
  // 0 when nothing that counts failed, 1 when something did, 2 when the plugin could not be
  // checked.
  int exitStatus() const;
};

}  // namespace ffglhost
