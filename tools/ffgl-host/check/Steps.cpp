/*
 * Builds the steps of a check group and walks them, either to run them or to list them. The free
 * functions make steps through StepAccess, and a step may itself hold a list, so both walks are
 * recursive. Running hands each body to the checker in order and stops when a step ends the group.
 * Listing calls no body and asks no condition, so it can name steps that a run leaves out.
 */
#include "check/Steps.h"

#include <type_traits>

namespace ffglhost {

// A declaration names its severity, or it does not build.
static_assert(!std::is_default_constructible_v<StepDeclaration>);
static_assert(!std::is_constructible_v<StepDeclaration, std::string, StepKind, std::string>);
static_assert(!std::is_constructible_v<EachCheck, std::string, std::string,
                                       std::function<Outcome(FFUInt32)>>);

// Inside the parentheses each name means the parameter, not the member, so the strings are moved
// from the arguments.
StepDeclaration::StepDeclaration(std::string slug, Severity severity, StepKind kind,
                                 std::string looksAt, bool shared)
    : slug(std::move(slug)),
      severity(severity),
      kind(kind),
      looksAt(std::move(looksAt)),
      shared(shared) {}

EachCheck::EachCheck(std::string slug, Severity severity, std::string looksAt,
                     std::function<Outcome(FFUInt32 index)> body)
    : declaration(std::move(slug), severity, StepKind::Check, std::move(looksAt)),
      body(std::move(body)) {}

struct StepAccess {
  static Step single(StepDeclaration declaration, OnFailure onFailure,
                     std::function<Outcome()> body) {
    Step step(Step::Form::Single);
    step.declaration_ = std::move(declaration);
    step.onFailure_ = onFailure;
    step.body_ = std::move(body);
    return step;
  }

  static Step forEachItem(Items items, std::vector<EachCheck> checks) {
    Step step(Step::Form::ForEachItem);
    step.items_ = std::move(items);
    step.each_ = std::move(checks);
    return step;
  }

  // False when the group ends here.
  static bool run(const Step& step, Checker& checker, const std::string& groupId) {
    // A skipped step returns true, so the group goes on. The condition is asked only when the walk
    // gets here, after the earlier steps have run; an empty one is tested first, as calling it
    // would throw.
    if (!step.serves_ || (step.when_ && !step.when_())) return true;
    switch (step.form_) {
      case Step::Form::Run:
        // A nested step that ends the group ends it for the outer lists too, since false is passed
        // straight up.
        for (const Step& inner : step.steps_)
          if (!run(inner, checker, groupId)) return false;
        return true;
      case Step::Form::ForEachItem:
        runForEachItem(step, checker, groupId);
        return true;
      case Step::Form::Single:
        break;
    }
    // Only the Single form is given a declaration, so this must stay behind the switch.
    const StepDeclaration& declared = *step.declaration_;
    const bool passed = checker.step(
        {stepId(groupId, declared), declared.looksAt, declared.severity, declared.kind},
        step.body_);
    // A failed check never ends the group. A failed Require or Setup step does, unless it was
    // declared RestNotRun: then the walk goes on and the later steps still reach the checker.
    return passed || declared.kind == StepKind::Check || step.onFailure_ == OnFailure::RestNotRun;
  }

  static void runForEachItem(const Step& step, Checker& checker, const std::string& groupId) {
    // The indices are asked for when the step runs, and with none nothing is reported. All checks
    // of one item come before the next item, and a failure stops neither.
    for (FFUInt32 index : step.items_.indices()) {
      // Index 3 of "round-trip" in group "ffgl1.values" is reported as
      // "ffgl1.values.round-trip[3]".
      const std::string at = "[" + std::to_string(index) + "]";
      const std::string label = step.items_.label(index);
      for (const EachCheck& each : step.each_) {
        const StepDeclaration& declared = each.declaration;
        checker.step({stepId(groupId, declared) + at, label + ": " + declared.looksAt,
                      declared.severity, declared.kind},
                     [&] { return each.body(index); });
      }
    }
  }

  static void declare(const Step& step, std::vector<StepDeclaration>& declarations) {
    if (!step.serves_) return;
    switch (step.form_) {
      case Step::Form::Run:
        for (const Step& inner : step.steps_) declare(inner, declarations);
        return;
      case Step::Form::ForEachItem:
        for (const EachCheck& each : step.each_) {
          // A copy, since its description is changed. Each check is listed once, without an index
          // and however many items there are, which is why names with an index are cut before
          // being looked up in a list.
          StepDeclaration listed = each.declaration;
          listed.looksAt = step.items_.each + ": " + listed.looksAt;
          declarations.push_back(listed);
        }
        return;
      case Step::Form::Single:
        declarations.push_back(*step.declaration_);
        return;
    }
  }
};

Step::Step(Steps steps) : form_(Form::Run), steps_(std::move(steps)) {}

// Can only narrow: once false, a later only(true) does not bring the step back. It moves out of
// the step, so it is meant for chaining on a temporary.
Step Step::only(bool serves) && {
  serves_ = serves_ && serves;
  return std::move(*this);
}

Step Step::when(std::function<bool()> condition) && {
  // Conditions add up: the earlier one is asked first, and the new one only if it held.
  if (when_)
    when_ = [earlier = std::move(when_), condition = std::move(condition)] {
      return earlier() && condition();
    };
  else
    when_ = std::move(condition);
  return std::move(*this);
}

Step check(std::string slug, Severity severity, std::string looksAt,
           std::function<Outcome()> body) {
  // The OnFailure value has no effect here, because the run tests for a check before looking at
  // it.
  return StepAccess::single({std::move(slug), severity, StepKind::Check, std::move(looksAt)},
                            OnFailure::RestNotRun, std::move(body));
}

Step require(std::string slug, Severity severity, std::string looksAt, OnFailure onFailure,
             std::function<Outcome()> body) {
  return StepAccess::single({std::move(slug), severity, StepKind::Require, std::move(looksAt)},
                            onFailure, std::move(body));
}

Step setup(std::string slug, Severity severity, std::string looksAt, OnFailure onFailure,
           std::function<Outcome()> body) {
  return StepAccess::single({std::move(slug), severity, StepKind::Setup, std::move(looksAt)},
                            onFailure, std::move(body));
}

Step sharedSetup(std::string slug, Severity severity, std::string looksAt, OnFailure onFailure,
                 std::function<Outcome()> body) {
  return StepAccess::single({std::move(slug), severity, StepKind::Setup, std::move(looksAt), true},
                            onFailure, std::move(body));
}

EachCheck checkEach(std::string slug, Severity severity, std::string looksAt,
                    std::function<Outcome(FFUInt32 index)> body) {
  return {std::move(slug), severity, std::move(looksAt), std::move(body)};
}

Step forEachItem(Items items, std::vector<EachCheck> checks) {
  return StepAccess::forEachItem(std::move(items), std::move(checks));
}

void runSteps(const Steps& steps, Checker& checker, const std::string& groupId) {
  for (const Step& step : steps)
    if (!StepAccess::run(step, checker, groupId)) return;
}

std::vector<StepDeclaration> declaredSteps(const Steps& steps) {
  std::vector<StepDeclaration> declarations;
  for (const Step& step : steps) StepAccess::declare(step, declarations);
  return declarations;
}

// A shared step drops the group's own name: "load" in "ffgl2.strings" gives "ffgl2.setup.load",
// the same id from every ffgl2 group, and "ffgl2.strings.load" when not shared.
std::string stepId(const std::string& groupId, const StepDeclaration& step) {
  if (!step.shared) return groupId + "." + step.slug;
  return groupId.substr(0, groupId.find('.')) + ".setup." + step.slug;
}

}  // namespace ffglhost
