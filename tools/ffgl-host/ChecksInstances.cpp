// Checks on live instances: null addresses, several instances at once, odd viewports, and the
// GL state that frames leave behind.
#include <epoxy/gl.h>

#include <cstdio>
#include <set>

#include "CheckGroups.h"
#include "CheckSupport.h"
#include "FunctionNames.h"
#include "glstate/Snapshot.h"

namespace ffglhost {
namespace {

struct Size {
  int width;
  int height;
};

// Callers take a null result to mean that no instance was made, and then report the raw answer.
FFInstanceID idOf(FFMixed answer) { return const_cast<void*>(addressOf(answer)); }

// The host's side of the state before a frame: its framebuffer bound, its viewport, no error.
void prepareHostState(CheckSession& session, int width, int height) {
  glBindFramebuffer(GL_FRAMEBUFFER, session.framebuffer().name());
  glViewport(0, 0, width, height);
  // Runs last so that errors raised by the two calls above are dropped too. GL can hold more than
  // one error flag, hence the loop. What a later capture finds then comes from the frame.
  while (glGetError() != GL_NO_ERROR) {
  }
}

// Keeps a failure message short: eight items give the first six followed by "; and 2 more". An
// empty list gives an empty text.
std::string joined(const std::vector<std::string>& items, size_t limit = 6) {
  std::string text;
  for (size_t i = 0; i < items.size() && i < limit; ++i) text += (i ? "; " : "") + items[i];
  if (items.size() > limit) text += "; and " + std::to_string(items.size() - limit) + " more";
  return text;
}

}  // namespace

// Sends bad input to one live instance, then asks that instance for a normal frame. The order
// matters: the frame shows that the refused calls did no lasting harm, and the de-instantiation
// must come last because the ID is dead afterwards.
void checkAddresses(Checker& c, const std::string& path) {
  CheckSession session(c, path);
  if (!session.load() || !session.initialise() || !session.openGL(320, 180)) return;
  const Module& module = session.module();

  c.check("FF_INSTANTIATEGL with a null viewport answers FF_FAIL",
          [&] { return expectFail(module.call(FF_INSTANTIATEGL, nullptr)); });
  FFInstanceID instance = nullptr;
  // The lambda fills the variable outside it. The remaining checks pass that ID to the module, so
  // there is nothing to go on with when it stays null.
  if (!c.setup("FF_INSTANTIATEGL answers an instance", [&] {
        const FFMixed answer = session.instantiate(320, 180);
        instance = idOf(answer);
        return instance ? pass() : failure("answered " + describeAnswer(answer));
      }))
    return;
  c.check("FF_SETPARAMETER with a null record answers FF_FAIL",
          [&] { return expectFail(module.call(FF_SETPARAMETER, nullptr, instance)); });
  c.check("FF_PROCESSOPENGL with a null record answers FF_FAIL",
          [&] { return expectFail(module.call(FF_PROCESSOPENGL, nullptr, instance)); });
  c.check("FF_SETTIME with a null time answers FF_FAIL",
          [&] { return expectFail(module.call(FF_SETTIME, nullptr, instance)); });
  c.check("FF_GETINPUTSTATUS beyond the input count answers FF_FAIL", [&] {
    const FFUInt32 maximum = module.call(FF_GETPLUGINCAPS, FF_CAP_MAXIMUMINPUTFRAMES).UIntValue;
    // Input indices start at 0, so the maximum itself is the first one out of range. A plugin that
    // takes one input is asked about 1 and 4294967295.
    for (FFUInt32 index : {maximum, 0xFFFFFFFFu}) {
      const Outcome outcome = expectFail(module.call(FF_GETINPUTSTATUS, index, instance));
      if (!outcome.passed) return failure("index " + std::to_string(index) + " " + outcome.reason);
    }
    return pass();
  });
  c.check("FF_PROCESSFRAME on an OpenGL instance answers FF_FAIL",
          [&] { return expectFail(module.call(FF_PROCESSFRAME, nullptr, instance)); });
  c.check("unknown function codes on an instance answer FF_FAIL", [&] {
    for (FFUInt32 code : {34u, 99u, 0xFFFFFFFFu}) {
      const Outcome outcome = expectFail(module.call(code, 0u, instance));
      if (!outcome.passed) return failure("code " + std::to_string(code) + " " + outcome.reason);
    }
    return pass();
  });
  c.check("FF_SETTIME with a time is answered (FF_SUCCESS when the plugin takes the time)", [&] {
    double time = 12.5;
    const FFMixed answer = module.call(FF_SETTIME, &time, instance);
    // A plugin that claims the capability must succeed. For one that does not, either answer
    // passes and is noted in the result.
    if (module.call(FF_GETPLUGINCAPS, FF_CAP_SETTIME).UIntValue == FF_TRUE)
      return expectSuccess(answer);
    return pass("FF_CAP_SETTIME is off; answered " + describeAnswer(answer));
  });
  c.check("the instance still draws a frame after all that",
          [&] { return expectSuccess(session.frame(instance, 320, 180)); });
  c.check("FF_DEINSTANTIATEGL answers FF_SUCCESS",
          [&] { return expectSuccess(module.call(FF_DEINSTANTIATEGL, 0u, instance)); });
  session.deinitialise();
}

// Runs three instances of different sizes side by side, then removes, replaces and re-creates some
// of them. The checks build on each other: slot i of the instance array belongs to size i
// throughout, and a slot is cleared when its instance is given up, so that a dead ID is not drawn.
void checkInstances(Checker& c, const std::string& path) {
  CheckSession session(c, path);
  if (!session.load() || !session.initialise() || !session.readParameters() ||
      !session.openGL(640, 360))
    return;
  const Module& module = session.module();
  const Size sizes[] = {{640, 360}, {320, 180}, {333, 197}};
  FFInstanceID instances[3] = {};
  // Draws the listed slots in the order given, each at its own size, and stops at the first
  // failure. Slots count from 0 but messages count from 1, so slot 2 is reported as "instance 3 at
  // 333x197".
  auto drawAll = [&](std::initializer_list<int> which) {
    for (int i : which) {
      const Outcome outcome =
          expectSuccess(session.frame(instances[i], sizes[i].width, sizes[i].height));
      if (!outcome.passed)
        return failure("instance " + std::to_string(i + 1) + " at " +
                       std::to_string(sizes[i].width) + "x" + std::to_string(sizes[i].height) +
                       ": " + outcome.reason);
    }
    return pass();
  };

  // Comparing the set's size with 3 finds a repeated ID whichever two instances share it. The
  // later checks need all three, so a failure here ends the function.
  if (!c.require("three instances at 640x360, 320x180 and 333x197 get distinct IDs", [&] {
        std::set<FFInstanceID> distinct;
        for (int i = 0; i < 3; ++i) {
          const FFMixed answer = session.instantiate(sizes[i].width, sizes[i].height);
          instances[i] = idOf(answer);
          if (!instances[i])
            return failure("instance " + std::to_string(i + 1) + ": FF_INSTANTIATEGL answered " +
                           describeAnswer(answer));
          distinct.insert(instances[i]);
        }
        return distinct.size() == 3 ? pass() : failure("two instances share an ID");
      }))
    return;
  c.check("the instances draw frames in turn", [&] {
    // The second round makes the first instance draw again after the third, so anything the others
    // left behind in shared state gets a chance to show.
    for (int round = 0; round < 2; ++round) {
      const Outcome outcome = drawAll({0, 1, 2});
      if (!outcome.passed) return outcome;
    }
    return pass();
  });
  c.check("instances keep their own parameter values", [&] {
    const ParameterInfo* first = nullptr;
    for (const auto& parameter : session.table().all())
      if (parameter.type == FF_TYPE_STANDARD) {
        first = &parameter;
        break;
      }
    if (!first) return pass("no float parameter to try");
    // Both values are written before either is read. If the plugin kept one value for all
    // instances, both reads would give 0.75 and the first comparison would fail.
    session.setFloat(instances[0], first->index, 0.25f);
    session.setFloat(instances[1], first->index, 0.75f);
    const float a =
        ffBitsToFloat(module.call(FF_GETPARAMETER, first->index, instances[0]).UIntValue);
    const float b =
        ffBitsToFloat(module.call(FF_GETPARAMETER, first->index, instances[1]).UIntValue);
    // The defaults go back before the verdict, so the later checks draw with them even when this
    // one fails.
    session.setFloat(instances[0], first->index, first->defaultValue);
    session.setFloat(instances[1], first->index, first->defaultValue);
    // A margin of 0.01 either way allows for a plugin that rounds or rescales the value it stores.
    if (a < 0.24f || a > 0.26f || b < 0.74f || b > 0.76f) {
      char text[160];
      std::snprintf(text, sizeof text,
                    "set \"%s\" to 0.25 and 0.75 on two instances, read %g and %g",
                    first->name.c_str(), a, b);
      return failure(text);
    }
    return pass();
  });
  c.check("de-instantiating the middle instance leaves the others drawing", [&] {
    const Outcome gone = expectSuccess(module.call(FF_DEINSTANTIATEGL, 0u, instances[1]));
    // Cleared before the answer is looked at, because the ID must not be used again even if the
    // call reported a failure.
    instances[1] = nullptr;
    if (!gone.passed) return failure("FF_DEINSTANTIATEGL " + gone.reason);
    return drawAll({0, 2});
  });
  c.check("a new instance after a de-instantiation draws", [&] {
    const FFMixed answer = session.instantiate(sizes[1].width, sizes[1].height);
    instances[1] = idOf(answer);
    if (!instances[1]) return failure("FF_INSTANTIATEGL answered " + describeAnswer(answer));
    // The new instance draws first and the two older ones follow, which also shows that creating
    // it did not disturb them.
    return drawAll({1, 0, 2});
  });
  c.check("a 1x1 viewport works", [&] {
    const FFMixed answer = session.instantiate(1, 1);
    FFInstanceID tiny = idOf(answer);
    if (!tiny) return failure("FF_INSTANTIATEGL answered " + describeAnswer(answer));
    const Outcome drawn = expectSuccess(session.frame(tiny, 1, 1));
    // Released before the outcome is returned, so a failed frame does not leave the extra instance
    // alive for the next checks.
    module.call(FF_DEINSTANTIATEGL, 0u, tiny);
    return drawn;
  });
  // Either behaviour is accepted if it is consistent. No instance must come with FF_FAIL, and an
  // instance that was handed out must also draw its 0x0 frame.
  c.check("a 0x0 viewport is refused with FF_FAIL or works", [&] {
    const FFMixed answer = session.instantiate(0, 0);
    FFInstanceID empty = idOf(answer);
    if (!empty) return expectFail(answer);
    const Outcome drawn = expectSuccess(session.frame(empty, 0, 0));
    module.call(FF_DEINSTANTIATEGL, 0u, empty);
    return drawn.passed ? pass("accepted and drawn") : drawn;
  });
  c.check("every instance de-instantiates with FF_SUCCESS", [&] {
    // Taken by reference so that the slot itself is cleared, again before the answer is judged.
    for (FFInstanceID& instance : instances) {
      const Outcome outcome = expectSuccess(module.call(FF_DEINSTANTIATEGL, 0u, instance));
      instance = nullptr;
      if (!outcome.passed) return outcome;
    }
    return pass();
  });
  // Comes after the instances are gone and calls the module directly, without ending the session.
  // The session's own deinitialise at the end then closes this second initialisation.
  c.check("the plugin can be de-initialised, initialised and used again", [&] {
    Outcome step = expectSuccess(module.call(FF_DEINITIALISE, 0u));
    if (!step.passed) return failure("FF_DEINITIALISE " + step.reason);
    step = expectSuccess(module.call(FF_INITIALISE, 0u));
    if (!step.passed) return failure("FF_INITIALISE " + step.reason);
    const FFMixed answer = session.instantiate(320, 180);
    FFInstanceID again = idOf(answer);
    if (!again) return failure("FF_INSTANTIATEGL answered " + describeAnswer(answer));
    step = expectSuccess(session.frame(again, 320, 180));
    module.call(FF_DEINSTANTIATEGL, 0u, again);
    return step;
  });
  session.deinitialise();
}

// Takes one snapshot of the GL state before the first frame and compares the state after later
// frames with it. The first pass keeps the default values and yields one verdict for each state
// group; the second changes the parameters and yields one verdict for everything.
void checkGLState(Checker& c, const std::string& path) {
  constexpr int kWidth = 320, kHeight = 180;
  CheckSession session(c, path);
  if (!session.load() || !session.initialise() || !session.readParameters() ||
      !session.openGL(kWidth, kHeight))
    return;
  const Module& module = session.module();
  FFInstanceID instance = nullptr;
  if (!c.setup("FF_INSTANTIATEGL answers an instance", [&] {
        // The plugin may already make GL calls while it is being created, so it meets the host's
        // framebuffer and viewport there too.
        prepareHostState(session, kWidth, kHeight);
        const FFMixed answer = session.instantiate(kWidth, kHeight);
        instance = idOf(answer);
        return instance ? pass() : failure("answered " + describeAnswer(answer));
      }))
    return;

  // Three frames with the default values, each compared with the state the host handed over.
  const glstate::FieldSet& fields = glstate::compatibilitySet();
  const std::vector<glstate::Group> groups = fields.groups();
  glstate::Snapshot before;
  std::vector<std::vector<std::string>> changes(groups.size());
  c.setup("frames with the default values answer FF_SUCCESS", [&] {
    prepareHostState(session, kWidth, kHeight);
    // Captured once and reused for all later comparisons, including those after parameter changes.
    // A change that a frame leaves in place therefore still shows in later frames.
    before = glstate::capture(fields);
    for (int frame = 1; frame <= 3; ++frame) {
      // Rebinds the framebuffer and resets the viewport each time, so a frame that left either of
      // them altered does not pass the damage on to the next one.
      prepareHostState(session, kWidth, kHeight);
      const Outcome drawn = expectSuccess(session.frame(instance, kWidth, kHeight));
      const glstate::Snapshot after = glstate::capture(fields);
      for (size_t group = 0; group < groups.size(); ++group) {
        // Keeps the first set of changes for a group. Repeating the same leak for frames 2 and 3
        // would only lengthen the message.
        if (!changes[group].empty()) continue;
        changes[group] = glstate::changes(before, after, groups[group]);
        // Marks changes that were absent after frame 1, for example "from frame 2", which points
        // to something the plugin does late rather than on its first draw.
        if (!changes[group].empty() && frame > 1)
          changes[group].insert(changes[group].begin(), "from frame " + std::to_string(frame));
      }
      // Judged after the comparison, so the state left by a frame that failed is still recorded.
      if (!drawn.passed) return failure("frame " + std::to_string(frame) + " " + drawn.reason);
    }
    return pass();
  });
  for (size_t group = 0; group < groups.size(); ++group) {
    const std::string name = groups[group] == glstate::Group::ErrorFlag
                                 ? "a frame raises no GL error"
                                 : std::string("a frame leaves ") +
                                       glstate::groupName(groups[group]) + " as it found it";
    // The index is captured by value, giving each check its own copy, while the recorded changes
    // are shared by reference.
    c.check(name, [&, group] {
      return changes[group].empty() ? pass() : failure(joined(changes[group]));
    });
  }
  c.check("frames after parameter changes leave the GL state as they found it", [&] {
    // Every float moved, every switch flipped, every event pressed and released, texts changed.
    std::vector<const ParameterInfo*> events;
    for (const ParameterInfo& parameter : session.table().all()) {
      if (parameter.isText()) {
        session.setText(instance, parameter.index, "ffgl-host check");
      } else if (parameter.type == FF_TYPE_EVENT) {
        events.push_back(&parameter);
      } else if (parameter.type == FF_TYPE_BOOLEAN) {
        // Moves away from the default, so the value really changes: a switch that starts on goes
        // off. The float branch below does the same with the far end of the range, so 0.25 becomes
        // 1 and 0.5 becomes 0.
        session.setFloat(instance, parameter.index, parameter.defaultValue != 0.0f ? 0.0f : 1.0f);
      } else {
        session.setFloat(instance, parameter.index, parameter.defaultValue < 0.5f ? 1.0f : 0.0f);
      }
    }
    std::vector<std::string> found;
    // Events are set to 1 before the first frame and back to 0 before the second and third, which
    // covers both the press and the release. The loop ends early once a change has been found.
    for (int frame = 0; frame < 3 && found.empty(); ++frame) {
      for (const ParameterInfo* event : events)
        session.setFloat(instance, event->index, frame == 0 ? 1.0f : 0.0f);
      // Follows the parameter calls, so GL errors they raised are cleared and not blamed on the
      // frame. Other state they altered, beyond the framebuffer and viewport, still shows in the
      // comparison.
      prepareHostState(session, kWidth, kHeight);
      const Outcome drawn = expectSuccess(session.frame(instance, kWidth, kHeight));
      if (!drawn.passed) return failure("a frame " + drawn.reason);
      const glstate::Snapshot after = glstate::capture(fields);
      for (glstate::Group group : groups)
        for (const std::string& change : glstate::changes(before, after, group))
          found.push_back(change);
    }
    return found.empty() ? pass() : failure(joined(found));
  });
  c.setup("FF_DEINSTANTIATEGL answers FF_SUCCESS",
          [&] { return expectSuccess(module.call(FF_DEINSTANTIATEGL, 0u, instance)); });
  session.deinitialise();
}

}  // namespace ffglhost
