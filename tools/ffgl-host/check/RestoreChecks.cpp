// The restore group: a saved composition restored. A host saves what FF_GETPARAMETER reads of an
// instance that has been drawing, and restores it into a fresh instance with FF_SETPARAMETER, in
// whatever order its file keeps the values, before that instance's first frame. Every parameter
// but events and buffers is set to a value of its own kind and range; the fresh instance, given
// what was read back in the other order, must read back the same values after its frames and,
// where two runs with the same values at the same times draw the same, draw the same frames as
// one given them in the first order.
#include <algorithm>

#include "check/Answers.h"
#include "check/ChosenValues.h"
#include "check/GroupState.h"
#include "check/HostState.h"
#include "check/InstanceRun.h"

namespace ffglhost {
namespace {

constexpr int kWidth = 320, kHeight = 180;  // the host's framebuffer, pixels

struct Restore : GroupState {
  using GroupState::GroupState;

  std::vector<ParameterState> saved;     // read back from the instance that was drawing
  std::vector<ParameterState> restored;  // read back from the fresh one given them
  RunResult reversed, inOrder, inOrderAgain;

  // Every value read back from a live instance, as a host saves it.
  std::vector<ParameterState> readBack(FFInstanceID instance) const {
    std::vector<ParameterState> values;
    for (const ParameterState& chosen : chosenValues(session.table()))
      values.push_back(readValue(module(), instance, *chosen.parameter));
    return values;
  }
  RunResult run(std::vector<ParameterState> values, bool readAfter) {
    RunPlan plan;
    plan.values = std::move(values);
    plan.frames = 20;
    if (readAfter)
      plan.beforeEnd = [this](FFInstanceID instance) { restored = readBack(instance); };
    HostTarget target(kWidth, kHeight, session.inputCount());
    return runInstance(module(), protocol(), target, plan);
  }
};

// A frame of the live instance with the default values, every value set, another frame, what it
// reads back, and its end.
Outcome saveComposition(Restore& s) {
  const FFInstanceID instance = s.session.instance();
  for (int frame = 0; frame < 2; ++frame) {
    if (frame == 1)
      for (const ParameterState& value : chosenValues(s.session.table())) {
        prepareHostState(s.session, kWidth, kHeight);
        const Outcome taken = expectSuccess(sendValue(s.module(), instance, value));
        if (!taken.passed)
          return failure("FF_SETPARAMETER of " + parameterLabel(*value.parameter) + " to " +
                         valueText(value) + " " + taken.reason);
      }
    prepareHostState(s.session, kWidth, kHeight);
    const Outcome drawn = expectSuccess(s.session.frame(instance, kWidth, kHeight));
    if (!drawn.passed) return failure("a frame " + drawn.reason);
  }
  s.saved = s.readBack(instance);
  for (const ParameterState& value : s.saved)
    if (!value.read)
      return failure("FF_GETPARAMETER of " + parameterLabel(*value.parameter) + " gave no value");
  prepareHostState(s.session, kWidth, kHeight);
  const Outcome gone = expectSuccess(s.module().call(FF_DEINSTANTIATEGL, 0u, instance));
  return gone.passed ? pass() : failure("FF_DEINSTANTIATEGL " + gone.reason);
}

Outcome valuesRestored(Restore& s) {
  std::vector<ParameterState> reversed(s.saved.rbegin(), s.saved.rend());
  s.reversed = s.run(reversed, true);
  if (!s.reversed.succeeded()) return failure("the fresh instance: " + s.reversed.failure);
  std::string found;
  for (size_t i = 0; i < s.saved.size() && i < s.restored.size(); ++i)
    if (!(s.saved[i] == s.restored[i]))
      found += (found.empty() ? "" : "; ") + parameterLabel(*s.saved[i].parameter) + ": saved " +
               valueText(s.saved[i]) + ", read back " + valueText(s.restored[i]);
  return found.empty() ? pass() : failure(found);
}

Outcome pictureRestored(Restore& s) {
  if (!s.reversed.succeeded()) return notRun("not run: the fresh instance fails");
  s.inOrder = s.run(s.saved, false);
  s.inOrderAgain = s.run(s.saved, false);
  if (!s.inOrder.succeeded()) return failure("an instance given the values: " + s.inOrder.failure);
  const std::string unlike = notComparable(s.module(), s.inOrder, s.inOrderAgain);
  if (!unlike.empty()) return pass("given the values, " + unlike + ": not compared");
  if (!s.reversed.samePictures(s.inOrder))
    return failure("given the values in the other order, the instance draws other frames");
  return pass();
}

Steps restoreSteps(Restore& s) {
  return {
      s.session.load(),
      s.session.initialise(),
      s.session.readParameters(),
      s.session.openGL(kWidth, kHeight),
      s.session.instantiate(OnFailure::EndGroup,
                            [&s] {
                              prepareHostState(s.session, kWidth, kHeight);
                              return s.session.instantiateAt(kWidth, kHeight);
                            }),
      setup("save", Severity::BreaksHosts,
            "an instance that has drawn takes a value of its kind for every parameter, reads each "
            "back and ends",
            OnFailure::RestNotRun, [&s] { return saveComposition(s); }),
      check("values", Severity::BreaksHosts,
            "a fresh instance given the saved values in the other order reads back the same "
            "values after its frames",
            [&s] { return valuesRestored(s); }),
      check("picture", Severity::BreaksHosts,
            "a fresh instance given the saved values draws the same frames in either order",
            [&s] { return pictureRestored(s); }),
      s.session.deinitialise(),
  };
}

}  // namespace

const CheckGroup& restoreGroup() {
  static const CheckGroup group = declareGroup<Restore>("restore", "restore", restoreSteps);
  return group;
}

}  // namespace ffglhost
