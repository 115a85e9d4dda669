// The instances group: several instances at once at odd sizes, drawing in turn and keeping their
// own values, one de-instantiated among the others, FFGL 2's resize, 1x1 and 0x0 viewports, and
// the plugin's life cycle around them.
#include <cmath>
#include <cstdio>
#include <set>

#include "check/Answers.h"
#include "check/GroupState.h"

namespace ffglhost {
namespace {

struct Size {
  int width;
  int height;
};

std::string sizeText(const Size& size) {
  return std::to_string(size.width) + "x" + std::to_string(size.height);
}

// The three slots live across the steps, and a null slot means that no instance is there. Steps
// that end or replace an instance must keep its slot in line, because later steps decide by it
// what to draw and what to de-instantiate.
struct Instances : GroupState {
  using GroupState::GroupState;
  // Instance i is made at sizes[i] and drawn at it. The last size is odd in both directions.
  const Size sizes[3] = {{640, 360}, {320, 180}, {333, 197}};
  FFInstanceID instances[3] = {};

  // A frame of each instance of `which`, in that order.
  Outcome drawAll(std::initializer_list<int> which) {
    // Stops at the first instance that fails. Slots count from 0 and messages from 1, so slot 2 is
    // reported as "instance 3 at 333x197". The slots named must hold live instances.
    for (int i : which) {
      const Outcome outcome =
          expectSuccess(session.frame(instances[i], sizes[i].width, sizes[i].height));
      if (!outcome.passed)
        return failure("instance " + std::to_string(i + 1) + " at " + sizeText(sizes[i]) + ": " +
                       outcome.reason);
    }
    return pass();
  }
  // FF_INSTANTIATEGL at `size`: the instance, or null with the answer's description in `reason`.
  FFInstanceID instantiate(const Size& size, std::string& reason) {
    const FFMixed answer = session.instantiateAt(size.width, size.height);
    // Written on success too; callers use it only when the instance is null.
    reason = "FF_INSTANTIATEGL answered " + describeAnswer(answer);
    return instanceIn(answer);
  }
  void deinstantiate(FFInstanceID instance) const {
    // The answer is dropped: this is for tidying up. Steps that judge de-instantiation call the
    // module themselves.
    module().call(FF_DEINSTANTIATEGL, 0u, instance);
  }
};

// The first float of the table (FF_TYPE_STANDARD), or null.
const ParameterInfo* firstFloat(const ParameterTable& table) {
  for (const auto& parameter : table.all())
    if (parameter.type == FF_TYPE_STANDARD) return &parameter;
  return nullptr;
}

Outcome threeDistinct(Instances& s) {
  // A repeated ID adds nothing to a set, so the answers A, B, A leave two entries and fail the
  // check below.
  std::set<FFInstanceID> distinct;
  for (int i = 0; i < 3; ++i) {
    const FFMixed answer = s.session.instantiateAt(s.sizes[i].width, s.sizes[i].height);
    s.instances[i] = instanceIn(answer);
    if (!s.instances[i])
      return failure("instance " + std::to_string(i + 1) + ": FF_INSTANTIATEGL answered " +
                     describeAnswer(answer));
    distinct.insert(s.instances[i]);
  }
  return distinct.size() == 3 ? pass() : failure("two instances share an ID");
}

Outcome ownValues(Instances& s) {
  // A plugin without a float parameter passes, with a note that nothing was tried.
  const ParameterInfo* first = firstFloat(s.session.table());
  if (!first) return pass("no float parameter to try");
  // Two well separated values, both sent before either is read. If the instances shared one store,
  // the second would overwrite the first and instance 1 would read back the value of instance 2.
  const float sentA = pointInRange(*first, 0.25f), sentB = pointInRange(*first, 0.75f);
  // One hundredth of the range is allowed for rounding in the plugin: 0.1 for a range of 0 to 10.
  const float near = 0.01f * (first->max - first->min);
  s.session.setFloat(s.instances[0], first->index, sentA);
  s.session.setFloat(s.instances[1], first->index, sentB);
  // FF_GETPARAMETER returns the float's bits in an integer field, so they are reinterpreted, not
  // converted.
  const float a =
      ffBitsToFloat(s.module().call(FF_GETPARAMETER, first->index, s.instances[0]).UIntValue);
  const float b =
      ffBitsToFloat(s.module().call(FF_GETPARAMETER, first->index, s.instances[1]).UIntValue);
  // The defaults go back before the result is judged, so a failure leaves no changed values for
  // later steps either.
  s.session.setFloat(s.instances[0], first->index, first->defaultValue);
  s.session.setFloat(s.instances[1], first->index, first->defaultValue);
  // Written as "not within" because any comparison with NaN is false: a NaN read back fails here,
  // where a plain "greater than" would let it pass.
  if (!(std::fabs(a - sentA) <= near) || !(std::fabs(b - sentB) <= near)) {
    char text[160];
    std::snprintf(text, sizeof text, "set \"%s\" to %g and %g on two instances, read %g and %g",
                  first->name.c_str(), sentA, sentB, a, b);
    return failure(text);
  }
  return pass();
}

Outcome middleDeinstantiated(Instances& s) {
  const Outcome gone = expectSuccess(s.module().call(FF_DEINSTANTIATEGL, 0u, s.instances[1]));
  // Cleared whatever the answer was, so that no later step draws this instance or ends it a second
  // time.
  s.instances[1] = nullptr;
  if (!gone.passed) return failure("FF_DEINSTANTIATEGL " + gone.reason);
  return s.drawAll({0, 2});
}

Outcome newAfterDeinstantiation(Instances& s) {
  if (s.instances[1]) s.deinstantiate(s.instances[1]);  // the check before left out
  std::string reason;
  s.instances[1] = s.instantiate(s.sizes[1], reason);
  if (!s.instances[1]) return failure(reason);
  // The new instance draws first, then the two older ones, which shows that its creation did not
  // disturb them.
  return s.drawAll({1, 0, 2});
}

Outcome resizedAndBack(Instances& s) {
  // 333x197 first, then 640x360, the size this instance was made at, so it leaves the step as it
  // came.
  for (const Size& size : {s.sizes[2], s.sizes[0]}) {
    FFGLViewportStruct viewport = {0, 0, static_cast<FFUInt32>(size.width),
                                   static_cast<FFUInt32>(size.height)};
    const std::string at = sizeText(size);
    const Outcome resized = expectSuccess(s.module().call(FF_RESIZE, &viewport, s.instances[0]));
    if (!resized.passed) return failure("FF_RESIZE to " + at + " " + resized.reason);
    const Outcome drawn = expectSuccess(s.session.frame(s.instances[0], size.width, size.height));
    if (!drawn.passed) return failure("the frame at " + at + " " + drawn.reason);
  }
  return pass();
}

Outcome tinyViewport(Instances& s) {
  std::string reason;
  // Kept in a local and not in a slot, so allDeinstantiated would not find it. It has to be ended
  // here, also when its frame fails.
  const FFInstanceID tiny = s.instantiate({1, 1}, reason);
  if (!tiny) return failure(reason);
  const Outcome drawn = expectSuccess(s.session.frame(tiny, 1, 1));
  s.deinstantiate(tiny);
  return drawn;
}

Outcome emptyViewport(Instances& s) {
  const FFMixed answer = s.session.instantiateAt(0, 0);
  const FFInstanceID empty = instanceIn(answer);
  // Either outcome can pass: without an instance the answer must be a proper refusal, and with one
  // the plugin has accepted the size and must draw at it.
  if (!empty) return expectFail(answer);
  const Outcome drawn = expectSuccess(s.session.frame(empty, 0, 0));
  s.deinstantiate(empty);
  return drawn.passed ? pass("accepted and drawn") : drawn;
}

Outcome allDeinstantiated(Instances& s) {
  // By reference, so that clearing `instance` clears the slot itself. The loop ends at the first
  // bad answer.
  for (FFInstanceID& instance : s.instances) {
    if (!instance) continue;  // de-instantiated by a check whose follow-up was left out
    const Outcome outcome = expectSuccess(s.module().call(FF_DEINSTANTIATEGL, 0u, instance));
    instance = nullptr;
    if (!outcome.passed) return outcome;
  }
  return pass();
}

// Comes after every instance has been ended. It leaves the module initialised again, so the
// closing de-initialise step has something to undo.
Outcome usedAgain(Instances& s) {
  Outcome step = expectSuccess(s.module().call(FF_DEINITIALISE, 0u));
  if (!step.passed) return failure("FF_DEINITIALISE " + step.reason);
  step = expectSuccess(s.module().call(s.session.initialiseCode(), 0u));
  if (!step.passed) return failure(s.session.initialiseName() + " " + step.reason);
  std::string reason;
  const FFInstanceID again = s.instantiate({320, 180}, reason);
  if (!again) return failure(reason);
  step = expectSuccess(s.session.frame(again, 320, 180));
  s.deinstantiate(again);
  return step;
}

Steps instanceSteps(Instances& s) {
  return {
      s.session.load(),
      s.session.initialise(),
      s.session.readParameters(),
      s.session.openGL(640, 360),
      require("three", Severity::BreaksHosts,
              "three instances at 640x360, 320x180 and 333x197 get distinct IDs",
              OnFailure::EndGroup, [&s] { return threeDistinct(s); }),
      check("draw-in-turn", Severity::BreaksHosts, "the instances draw frames in turn",
            [&s] {
              // Two rounds give the order 1, 2, 3, 1, 2, 3, so each instance also draws after the
              // others have used the context in between.
              for (int round = 0; round < 2; ++round) {
                const Outcome outcome = s.drawAll({0, 1, 2});
                if (!outcome.passed) return outcome;
              }
              return pass();
            }),
      check("own-values", Severity::BreaksHosts, "instances keep their own parameter values",
            [&s] { return ownValues(s); }),
      check("deinstantiate-middle", Severity::BreaksHosts,
            "de-instantiating the middle instance leaves the others drawing",
            [&s] { return middleDeinstantiated(s); }),
      check("new-after-deinstantiate", Severity::BreaksHosts,
            "a new instance after a de-instantiation draws",
            [&s] { return newAfterDeinstantiation(s); }),
      check("resize", Severity::BreaksHosts,
            "FF_RESIZE to 333x197 and back, each followed by a frame at that size",
            [&s] { return resizedAndBack(s); })
          .only(s.protocol().has(FF_RESIZE)),
      check("1x1", Severity::BreaksSomeHosts, "a 1x1 viewport works",
            [&s] { return tinyViewport(s); }),
      check("0x0", Severity::Robustness, "a 0x0 viewport is refused with FF_FAIL or works",
            [&s] { return emptyViewport(s); }),
      check("deinstantiate-all", Severity::BreaksHosts,
            "every instance de-instantiates with FF_SUCCESS",
            [&s] { return allDeinstantiated(s); }),
      // Only a host that initialises the module again in the same process (a rescan) does this.
      check("reinitialise", Severity::BreaksSomeHosts,
            "the plugin can be de-initialised, initialised and used again",
            [&s] { return usedAgain(s); }),
      s.session.deinitialise(),
  };
}

}  // namespace

const CheckGroup& instanceGroup() {
  static const CheckGroup group = declareGroup<Instances>("instances", "instances", instanceSteps);
  return group;
}

}  // namespace ffglhost
