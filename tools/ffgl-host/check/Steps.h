// The steps of a check group, each declared once, in its group's file: the last part of its id,
// its severity, what it looks at and its body side by side. The group's child process runs the
// declarations in order (runSteps); `check --list`, --only and --skip, the console lines and the
// reports read the same declarations (declaredSteps), so that a step that runs is a step that is
// listed, with the one severity and the one text it was declared with.
//
// A declaration without a severity does not build: every maker below takes one, and none has a
// default. Adding a check is adding one declaration to its group's list of steps.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "check/Checker.h"
#include "platform/ffgl/FFGL.h"

namespace ffglhost {

// What a failed require or setup does to the steps after it.
enum class OnFailure {
  EndGroup,    // they are neither run nor reported
  RestNotRun,  // they are not run, and their checks are reported as not run
};

// What the list, the console lines and the reports show of a step. There is no default
// severity: a declaration without one does not build.
struct StepDeclaration {
  StepDeclaration(std::string slug, Severity severity, StepKind kind, std::string looksAt,
                  bool shared = false);
  std::string slug;  // the id's last part: "group-null-buffer"
  Severity severity;
  StepKind kind;
  std::string looksAt;  // what it looks at: its line in a run, and in --list
  bool shared;          // a setup every group shares, whose id is "<protocol>.setup.<slug>"
};

// A check made once for each item the group finds (a parameter, an option, a buffer): its id
// adds the item's index ("round-trip[3]"), its line starts with the item's label.
struct EachCheck {
  EachCheck(std::string slug, Severity severity, std::string looksAt,
            std::function<Outcome(FFUInt32 index)> body);
  StepDeclaration declaration;
  std::function<Outcome(FFUInt32 index)> body;
};

// The items of a repeated check, found when the group comes to it.
struct Items {
  std::string each;  // "each parameter", before its checks' texts in --list
  // The items' indices, asked for when the group reaches them.
  std::function<std::vector<FFUInt32>()> indices;
  // An item's label ("parameter 3 \"duration\""), asked for just before its checks.
  std::function<std::string(FFUInt32 index)> label;
};

class Step;
using Steps = std::vector<Step>;

// One step of a group: a check, a require or a setup with its body; the checks made for each of
// a group's items; or a run of steps declared together.
class Step {
 public:
  // A run of steps, in order: a family of checks made by one declaration, or steps that share a
  // condition. Not explicit, so that a list of steps stands where a step does.
  Step(Steps steps);

  // Served only when `serves` holds: a fact of the plugin's protocol, known as the group is
  // declared, so --list knows it too.
  Step only(bool serves) &&;
  // Run only when `condition` holds as the group reaches the step: a fact of the plugin, which
  // --list does not know.
  Step when(std::function<bool()> condition) &&;

 private:
  enum class Form { Single, ForEachItem, Run };
  explicit Step(Form form) : form_(form) {}

  friend struct StepAccess;  // the makers, the run and the list, in Steps.cpp

  Form form_;
  std::optional<StepDeclaration> declaration_;  // a single step's
  OnFailure onFailure_ = OnFailure::EndGroup;
  std::function<Outcome()> body_;
  Items items_;
  std::vector<EachCheck> each_;
  Steps steps_;
  bool serves_ = true;
  std::function<bool()> when_;
};

// A check, reported pass or fail.
Step check(std::string slug, Severity severity, std::string looksAt, std::function<Outcome()> body);
// A check the steps after it need.
Step require(std::string slug, Severity severity, std::string looksAt, OnFailure onFailure,
             std::function<Outcome()> body);
// A step the group needs, reported only when it fails.
Step setup(std::string slug, Severity severity, std::string looksAt, OnFailure onFailure,
           std::function<Outcome()> body);
// A setup every group shares (CheckSession's), listed once under "<protocol>.setup".
Step sharedSetup(std::string slug, Severity severity, std::string looksAt, OnFailure onFailure,
                 std::function<Outcome()> body);
// A check made for each item (body: the item's index), within forEachItem.
EachCheck checkEach(std::string slug, Severity severity, std::string looksAt,
                    std::function<Outcome(FFUInt32 index)> body);
// The checks made for each item, item by item in the order of their indices.
Step forEachItem(Items items, std::vector<EachCheck> checks);

// Runs the steps in order through `checker`, the ids under `groupId` ("ffgl2.strings").
void runSteps(const Steps& steps, Checker& checker, const std::string& groupId);

// Every step the protocol's group serves, as --list shows it: a check made for each item once,
// its text after what it is made for ("each parameter: name, type and default").
std::vector<StepDeclaration> declaredSteps(const Steps& steps);

// The full id of a step of the group `groupId` ("ffgl2.strings"): "ffgl2.strings.group-within",
// or "ffgl2.setup.load" for a shared setup.
std::string stepId(const std::string& groupId, const StepDeclaration& step);

}  // namespace ffglhost
