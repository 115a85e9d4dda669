// The objects group: the GL objects a plugin leaves behind. The live textures, buffers, vertex
// arrays, programs, shaders, samplers, framebuffers and renderbuffers a glIs* scan of the names
// finds are counted before FF_INSTANTIATEGL, after its FF_DEINSTANTIATEGL, and again after 50
// instances made, drawn and ended one after the other, as a host that runs for hours makes them
// on every size change and every clip. Objects that grow with the instances run the context out;
// a fixed set left after the last instance is a smaller leak, which a host that ends its context
// with the plugin's last instance never sees.
#include <string>

#include "check/Answers.h"
#include "check/GLObjects.h"
#include "check/GroupState.h"
#include "check/HostState.h"

namespace ffglhost {
namespace {

constexpr int kWidth = 320, kHeight = 180;  // the host's framebuffer, pixels
constexpr int kCycles = 50;                 // instances made and ended one after the other

struct Objects : GroupState {
  using GroupState::GroupState;
  ObjectCensus before;    // the host's own, before the first instance
  ObjectCensus afterOne;  // what the first instance left
  ObjectCensus afterAll;  // what all of them left

  // One instance's life: made, two frames, ended; the reason when a call fails.
  Outcome cycle() {
    prepareHostState(session, kWidth, kHeight);
    const FFMixed answer = session.instantiateAt(kWidth, kHeight);
    const FFInstanceID instance = instanceIn(answer);
    if (!instance) return failure("FF_INSTANTIATEGL answered " + describeAnswer(answer));
    for (int frame = 0; frame < 2; ++frame) {
      prepareHostState(session, kWidth, kHeight);
      const Outcome drawn = expectSuccess(session.frame(instance, kWidth, kHeight));
      if (!drawn.passed) return failure("a frame " + drawn.reason);
    }
    prepareHostState(session, kWidth, kHeight);
    const Outcome gone = expectSuccess(module().call(FF_DEINSTANTIATEGL, 0u, instance));
    return gone.passed ? pass() : failure("FF_DEINSTANTIATEGL " + gone.reason);
  }
};

Outcome firstInstance(Objects& s) {
  s.before = takeCensus();
  const Outcome lived = s.cycle();
  s.afterOne = namesAdded(s.before, takeCensus());
  return lived;
}

Outcome noneLeft(const Objects& s) {
  if (s.afterOne.total() == 0) return pass();
  return failure("after FF_DEINSTANTIATEGL of the only instance: " + censusText(s.afterOne) +
                 " left");
}

// Kind by kind, how many more objects the last instance left than the first.
std::string growth(const Objects& s) {
  std::string text;
  for (size_t kind = 0; kind < kObjectKinds; ++kind) {
    const size_t first = s.afterOne.names[kind].size(), last = s.afterAll.names[kind].size();
    if (last <= first) continue;
    text += (text.empty() ? "" : ", ") +
            std::string(objectKindName(static_cast<ObjectKind>(kind))) + " " +
            std::to_string(first) + " after the first, " + std::to_string(last) + " after the last";
  }
  return text;
}

Outcome noGrowth(Objects& s) {
  for (int cycle = 2; cycle <= kCycles; ++cycle) {
    const Outcome lived = s.cycle();
    if (!lived.passed) return failure("instance " + std::to_string(cycle) + ": " + lived.reason);
  }
  s.afterAll = namesAdded(s.before, takeCensus());
  const std::string grown = growth(s);
  const std::string left = "left after " + std::to_string(kCycles) + " instances";
  if (!grown.empty()) return failure(grown + " of " + std::to_string(kCycles) + " instances");
  return pass(s.afterAll.total() ? censusText(s.afterAll) + " " + left : "none " + left);
}

Steps objectSteps(Objects& s) {
  return {
      s.session.load(),
      s.session.initialise(),
      s.session.readParameters(),
      s.session.openGL(kWidth, kHeight),
      setup("first-instance", Severity::BreaksHosts,
            "an instance is made, draws two frames and is ended, each call answering FF_SUCCESS",
            OnFailure::RestNotRun, [&s] { return firstInstance(s); }),
      check("left-after-last", Severity::BreaksSomeHosts,
            "FF_DEINSTANTIATEGL of the last instance leaves no GL object it made (glIs* scan)",
            [&s] { return noneLeft(s); }),
      check("grow-with-cycles", Severity::BreaksHosts,
            "50 instances made, drawn and ended one after another leave no more GL objects than "
            "one",
            [&s] { return noGrowth(s); }),
      s.session.deinitialise(),
  };
}

}  // namespace

const CheckGroup& objectGroup() {
  static const CheckGroup group = declareGroup<Objects>("objects", "objects", objectSteps);
  return group;
}

}  // namespace ffglhost
