// The gl errors group: GL errors caught in the plugin call that raised them. The context is made
// with the debug flag and a synchronous KHR_debug callback pins each of the driver's messages on
// the plugin call in flight, so an error the plugin clears before it returns is found all the
// same; glGetError after each call stays as a second net for the errors a call leaves pending.
// Errors, undefined and deprecated behaviour fail; performance and other notices are listed. The
// host's own calls between the plugin's are kept apart.
#include <string>
#include <vector>

#include "check/Answers.h"
#include "check/ChosenValues.h"
#include "check/GLDebugOutput.h"
#include "check/GroupState.h"
#include "check/HostState.h"
#include "check/InstanceRun.h"

namespace ffglhost {
namespace {

constexpr int kWidth = 320, kHeight = 180;  // the host's framebuffer, pixels
constexpr size_t kShownMessages = 4;        // messages a check's line names before "and N more"

const char* const kNoDebugOutput =
    "not run: the context offers no debug output (KHR_debug), so errors are caught only when "
    "left pending";

// Which of the plugin's calls a message came from.
enum class Phase { Instantiation, Frames, Deinstantiation };

struct GLErrors : GroupState {
  using GroupState::GroupState;

  DebugOutput output;
  std::vector<Phase> phases;         // of each message, in order; the host's own have none
  std::vector<std::string> pending;  // what the glGetError net found after a call, with the call

  // One plugin call, with its messages pinned on `label` and its pending errors netted after it.
  FFMixed pinned(Phase phase, const std::string& label, const std::function<FFMixed()>& call) {
    output.inFlight(label);
    const FFMixed answer = call();
    output.inFlight("");
    phases.resize(output.messages().size(), phase);
    const std::string errors = drainGLErrors();
    if (!errors.empty()) pending.push_back(label + " left " + errors);
    return answer;
  }
  void prepareHostState() {
    const size_t before = output.messages().size();
    ffglhost::prepareHostState(session, kWidth, kHeight);
    hostMessages += output.messages().size() - before;
  }
  size_t hostMessages = 0;  // raised by the host's own calls, kept apart
};

// The first kShownMessages of `items`, and how many more there were.
std::string shown(const std::vector<std::string>& items) {
  std::string text;
  for (size_t i = 0; i < items.size() && i < kShownMessages; ++i)
    text += (i ? "; " : "") + items[i];
  if (items.size() > kShownMessages)
    text += "; and " + std::to_string(items.size() - kShownMessages) + " more";
  return text;
}

// The faults pinned on calls of `phase`, a line each, or a pass.
Outcome faultsOf(const GLErrors& s, Phase phase) {
  if (!s.output.started()) return notRun(kNoDebugOutput);
  std::vector<std::string> found;
  const std::vector<DebugMessage>& messages = s.output.messages();
  for (size_t i = 0; i < messages.size() && i < s.phases.size(); ++i)
    if (!messages[i].call.empty() && s.phases[i] == phase && messages[i].isFault())
      found.push_back(messages[i].call + ": " + messages[i].describe());
  return found.empty() ? pass() : failure(shown(found));
}

FFMixed instantiate(GLErrors& s) {
  s.output.start();
  s.prepareHostState();
  return s.pinned(Phase::Instantiation, "FF_INSTANTIATEGL",
                  [&s] { return s.session.instantiateAt(kWidth, kHeight); });
}

// One frame with its host time (and tempo), each call pinned; false with the reason when the
// frame fails.
Outcome frame(GLErrors& s, int number, bool tempo) {
  const FFInstanceID instance = s.session.instance();
  const std::string of = " of frame " + std::to_string(number);
  if (takesHostTime(s.module())) {
    double seconds = 0.25 * number;
    s.prepareHostState();
    s.pinned(Phase::Frames, "FF_SETTIME" + of,
             [&] { return s.module().call(FF_SETTIME, &seconds, instance); });
  }
  if (tempo) {
    SetBeatinfoStruct beat = {128.0f, 0.25f * static_cast<float>(number % 4)};
    s.prepareHostState();
    s.pinned(Phase::Frames, "FF_SET_BEATINFO" + of,
             [&] { return s.module().call(FF_SET_BEATINFO, &beat, instance); });
  }
  s.prepareHostState();
  const FFMixed answer = s.pinned(Phase::Frames, "FF_PROCESSOPENGL" + of,
                                  [&] { return s.session.frame(instance, kWidth, kHeight); });
  const Outcome drawn = expectSuccess(answer);
  return drawn.passed ? pass() : failure("frame " + std::to_string(number) + " " + drawn.reason);
}

// Three frames with the default values; then every parameter changed, the events pressed in the
// first frame after and released in the next, a tempo where the standard has one.
Outcome frames(GLErrors& s) {
  for (int number = 1; number <= 3; ++number) {
    const Outcome drawn = frame(s, number, false);
    if (!drawn.passed) return drawn;
  }
  for (const ParameterState& value : chosenValues(s.session.table())) {
    s.prepareHostState();
    s.pinned(Phase::Frames, "FF_SETPARAMETER of " + parameterLabel(*value.parameter),
             [&] { return sendValue(s.module(), s.session.instance(), value); });
  }
  const bool tempo = s.protocol().has(FF_SET_BEATINFO);
  for (int number = 4; number <= 6; ++number) {
    for (const ParameterInfo& event : s.session.table().all()) {
      if (event.type != FF_TYPE_EVENT || number > 5) continue;
      s.prepareHostState();
      s.pinned(Phase::Frames, "FF_SETPARAMETER of " + parameterLabel(event), [&] {
        return s.session.setFloat(s.session.instance(), event.index, number == 4 ? 1.0f : 0.0f);
      });
    }
    const Outcome drawn = frame(s, number, tempo);
    if (!drawn.passed) return drawn;
  }
  return pass();
}

Outcome deinstantiated(GLErrors& s) {
  s.prepareHostState();
  const FFMixed answer = s.pinned(Phase::Deinstantiation, "FF_DEINSTANTIATEGL", [&s] {
    return s.module().call(FF_DEINSTANTIATEGL, 0u, s.session.instance());
  });
  const Outcome gone = expectSuccess(answer);
  if (!gone.passed) return failure("FF_DEINSTANTIATEGL " + gone.reason);
  return faultsOf(s, Phase::Deinstantiation);
}

Outcome nonePending(const GLErrors& s) {
  return s.pending.empty() ? pass() : failure(shown(s.pending));
}

// The messages that fail no check, listed in the pass's note.
Outcome notices(const GLErrors& s) {
  if (!s.output.started()) return notRun(kNoDebugOutput);
  std::vector<std::string> listed;
  for (const DebugMessage& message : s.output.messages())
    if (!message.call.empty() && !message.isFault())
      listed.push_back(message.call + ": " + message.describe());
  std::string note = listed.empty() ? "none" : std::to_string(listed.size()) + ": " + shown(listed);
  if (s.hostMessages > 0)
    note += "; " + std::to_string(s.hostMessages) + " more from the host's own calls, not counted";
  return pass(note);
}

Steps glErrorSteps(GLErrors& s) {
  const std::string faults =
      "raises no GL error, undefined or deprecated behaviour (KHR_debug, in the call)";
  return {
      s.session.load(),
      s.session.initialise(),
      s.session.readParameters(),
      s.session.openGL(kWidth, kHeight, headless::Debugging::On),
      s.session.instantiate(OnFailure::EndGroup, [&s] { return instantiate(s); }),
      check("in-instantiate", Severity::BreaksSomeHosts, "FF_INSTANTIATEGL " + faults,
            [&s] { return faultsOf(s, Phase::Instantiation); }),
      setup("frames", Severity::BreaksHosts,
            "frames with the default values and after parameter changes answer FF_SUCCESS",
            OnFailure::RestNotRun, [&s] { return frames(s); }),
      check("in-frame", Severity::BreaksSomeHosts,
            "a frame, and the calls between frames, " + faults,
            [&s] { return faultsOf(s, Phase::Frames); }),
      check("in-deinstantiate", Severity::BreaksSomeHosts, "FF_DEINSTANTIATEGL " + faults,
            [&s] { return deinstantiated(s); }),
      check("left-pending", Severity::BreaksHosts,
            "no call leaves a GL error pending for the host (glGetError after each call)",
            [&s] { return nonePending(s); }),
      check("notices", Severity::BreaksSomeHosts,
            "the driver's performance and other notices in the plugin's calls, listed, not failed",
            [&s] { return notices(s); }),
      s.session.deinitialise(),
  };
}

}  // namespace

const CheckGroup& glErrorGroup() {
  static const CheckGroup group = declareGroup<GLErrors>("gl errors", "gl-errors", glErrorSteps);
  return group;
}

}  // namespace ffglhost
