// The gl state group: the GL state that calls leave behind, compared group by group with the state
// the host handed the plugin: with the default values, and after every parameter has been changed.
// An FFGL 1.5 plugin is read with the compatibility set after its frames; an FFGL 2 plugin with the
// core set (the default state its standard lists) after instantiation, every frame and
// de-instantiation.
#include <string>
#include <vector>

#include "check/Answers.h"
#include "check/GroupState.h"
#include "check/HostState.h"
#include "glstate/Snapshot.h"
#include "headless/HostGL.h"

namespace ffglhost {
namespace {

constexpr int kWidth = 320, kHeight = 180;  // the host's framebuffer, pixels

// A check's reason: the first `limit` changes, and how many more there were.
std::string joined(const std::vector<std::string>& items, size_t limit = 6) {
  std::string text;
  for (size_t i = 0; i < items.size() && i < limit; ++i) text += (i ? "; " : "") + items[i];
  if (items.size() > limit) text += "; and " + std::to_string(items.size() - limit) + " more";
  return text;
}

// Every change from `before` in the state now, group by group.
std::vector<std::string> changesSince(const glstate::Snapshot& before) {
  const glstate::Snapshot after = glstate::capture(before.set());
  std::vector<std::string> found;
  for (glstate::Group group : before.set().groups())
    for (const std::string& change : glstate::changes(before, after, group))
      found.push_back(change);
  return found;
}

// Every float moved to the other end of its range, every switch flipped, texts changed; the
// events are left to the frames, which press and release them.
std::vector<const ParameterInfo*> changeEveryParameter(CheckSession& session,
                                                       FFInstanceID instance) {
  std::vector<const ParameterInfo*> events;
  for (const ParameterInfo& parameter : session.table().all()) {
    if (parameter.isText()) {
      session.setText(instance, parameter.index, "ffgl-host check");
    } else if (parameter.type == FF_TYPE_EVENT) {
      events.push_back(&parameter);
    } else if (parameter.type == FF_TYPE_BOOLEAN) {
      session.setFloat(instance, parameter.index, parameter.defaultValue != 0.0f ? 0.0f : 1.0f);
    } else {
      const bool low = parameter.defaultValue < pointInRange(parameter, 0.5f);
      session.setFloat(instance, parameter.index, pointInRange(parameter, low ? 1.0f : 0.0f));
    }
  }
  return events;
}

// Each state group's part of its check's id.
const char* groupSlug(glstate::Group group) {
  switch (group) {
    case glstate::Group::Framebuffer:
      return "framebuffer";
    case glstate::Group::Viewport:
      return "viewport";
    case glstate::Group::Matrices:
      return "matrices";
    case glstate::Group::Blending:
      return "blending";
    case glstate::Group::Enables:
      return "enables";
    case glstate::Group::Textures:
      return "textures";
    case glstate::Group::ClientArrays:
      return "client-arrays";
    case glstate::Group::Buffers:
      return "buffers";
    case glstate::Group::Other:
      return "other";
    case glstate::Group::ErrorFlag:
      return "error-flag";
  }
  return "other";
}

struct GLState : GroupState {
  GLState(const std::string& path, Protocol protocol)
      : GroupState(path, protocol),
        fields(protocol.drawsInCoreProfile() ? glstate::coreSet() : glstate::compatibilitySet()),
        groups(fields.groups()),
        changes(groups.size()) {}

  // FFGL 2 hands over GL's defaults and wants them back from every call; FFGL 1.5 asks for the
  // state back after frames only.
  bool everyCall() const { return protocol().defaultStateBetweenCalls(); }
  FFInstanceID instance() const { return session.instance(); }
  void prepareHostState() { ffglhost::prepareHostState(session, kWidth, kHeight); }

  const glstate::FieldSet& fields;           // the protocol's: the core or compatibility set
  const std::vector<glstate::Group> groups;  // the set's groups, in the order checks report them
  glstate::Snapshot before;                  // the state the host hands over
  std::vector<std::string> instantiationChanges;  // what FF_INSTANTIATEGL changed of it
  std::vector<std::vector<std::string>> changes;  // each group's, after the default frames
};

// The instantiation, from the state the host hands over, which FFGL 2 asks for back.
FFMixed instantiateFromHostState(GLState& s) {
  s.prepareHostState();
  s.before = glstate::capture(s.fields);
  s.prepareHostState();
  const FFMixed answer = s.session.instantiateAt(kWidth, kHeight);
  s.instantiationChanges = changesSince(s.before);
  return answer;
}

// Three frames with the default values, each compared with the state the host handed over.
Outcome defaultFrames(GLState& s) {
  if (!s.everyCall()) {
    // What the instantiation left counts as the host's.
    s.prepareHostState();
    s.before = glstate::capture(s.fields);
  }
  for (int frame = 1; frame <= 3; ++frame) {
    s.prepareHostState();
    const Outcome drawn = expectSuccess(s.session.frame(s.instance(), kWidth, kHeight));
    const glstate::Snapshot after = glstate::capture(s.fields);
    for (size_t group = 0; group < s.groups.size(); ++group) {
      std::vector<std::string>& changes = s.changes[group];
      if (!changes.empty()) continue;
      changes = glstate::changes(s.before, after, s.groups[group]);
      if (!changes.empty() && frame > 1)
        changes.insert(changes.begin(), "from frame " + std::to_string(frame));
    }
    if (!drawn.passed) return failure("frame " + std::to_string(frame) + " " + drawn.reason);
  }
  return pass();
}

// Frames after every parameter changed (and, with FFGL 2, with a tempo), each event pressed in
// the first and released after.
Outcome framesAfterChanges(GLState& s) {
  const bool tempo = s.protocol().has(FF_SET_BEATINFO);
  const std::vector<const ParameterInfo*> events = changeEveryParameter(s.session, s.instance());
  std::vector<std::string> found;
  for (int frame = 0; frame < 3 && found.empty(); ++frame) {
    for (const ParameterInfo* event : events)
      s.session.setFloat(s.instance(), event->index, frame == 0 ? 1.0f : 0.0f);
    s.prepareHostState();
    if (tempo) {
      SetBeatinfoStruct beat = {128.0f, 0.25f * static_cast<float>(frame)};
      s.module().call(FF_SET_BEATINFO, &beat, s.instance());
    }
    const Outcome drawn = expectSuccess(s.session.frame(s.instance(), kWidth, kHeight));
    if (!drawn.passed) return failure("a frame " + drawn.reason);
    found = changesSince(s.before);
  }
  return found.empty() ? pass() : failure(joined(found));
}

Outcome deinstantiatedAsFound(GLState& s) {
  s.prepareHostState();
  const Outcome gone = expectSuccess(s.module().call(FF_DEINSTANTIATEGL, 0u, s.instance()));
  if (!gone.passed) return gone;
  const std::vector<std::string> found = changesSince(s.before);
  return found.empty() ? pass() : failure(joined(found));
}

// What a group's state left changed breaks. A framebuffer, viewport, matrices, blending,
// enables, textures, client arrays or buffers left changed damage the next drawing of any host
// that relies on the state the standard promises, and the next plugin's in a chain. Two do less:
// - FFGL 1.5's other state is mostly what a host sets for its own drawing when it needs it (the
//   current colour a compositing host draws a layer with, the clear colour, point and line
//   sizes, the fixed pipeline's settings): left changed, it damages only a host that draws
//   without setting its own. One severity holds for the group, so a program or a mask left
//   there counts the same. In FFGL 2's core set the other state is the program, masks, faces,
//   depth and stencil functions that the SDK holds every plugin to and hosts do not set per draw.
// - A GL error left pending misleads only a host that reads glGetError after its own drawing.
Severity severityOf(glstate::Group group, Protocol protocol) {
  if (group == glstate::Group::ErrorFlag) return Severity::BreaksSomeHosts;
  if (group == glstate::Group::Other && !protocol.drawsInCoreProfile())
    return Severity::BreaksSomeHosts;
  return Severity::BreaksHosts;
}

// A check for each group of the protocol's state: a frame left it as it found it.
Steps leftAsFound(GLState& s) {
  Steps steps;
  for (size_t group = 0; group < s.groups.size(); ++group) {
    const glstate::Group which = s.groups[group];
    steps.push_back(
        check(groupSlug(which), severityOf(which, s.protocol()),
              which == glstate::Group::ErrorFlag
                  ? "a frame raises no GL error"
                  : std::string("a frame leaves ") + glstate::groupName(which) + " as it found it",
              [&s, group] {
                return s.changes[group].empty() ? pass() : failure(joined(s.changes[group]));
              }));
  }
  return steps;
}

Steps glStateSteps(GLState& s) {
  const bool everyCall = s.everyCall();
  return {
      s.session.load(),
      s.session.initialise(),
      s.session.readParameters(),
      s.session.openGL(kWidth, kHeight),
      s.session.instantiate(OnFailure::EndGroup, [&s] { return instantiateFromHostState(s); }),
      check("instantiate", Severity::BreaksHosts,
            "FF_INSTANTIATEGL leaves the GL state as it found it",
            [&s] {
              return s.instantiationChanges.empty() ? pass()
                                                    : failure(joined(s.instantiationChanges));
            })
          .only(everyCall),
      setup("default-frames", Severity::BreaksHosts,
            "frames with the default values answer FF_SUCCESS", OnFailure::RestNotRun,
            [&s] { return defaultFrames(s); }),
      leftAsFound(s),
      // FFGL 1.5's state is not put back between calls, so these frames find again what the
      // frames with the default values left, which the checks above judge group by group; what
      // only changed values bring out is judged as the other state is, the state a parameter's
      // drawing most often sets (its colour).
      check("after-changes", everyCall ? Severity::BreaksHosts : Severity::BreaksSomeHosts,
            s.protocol().has(FF_SET_BEATINFO)
                ? "frames after parameter changes and with a tempo leave the GL state as they "
                  "found it"
                : "frames after parameter changes leave the GL state as they found it",
            [&s] { return framesAfterChanges(s); }),
      s.session.deinstantiate().only(!everyCall),
      check("deinstantiate", Severity::BreaksHosts,
            "FF_DEINSTANTIATEGL answers FF_SUCCESS and leaves the GL state as it found it",
            [&s] { return deinstantiatedAsFound(s); })
          .only(everyCall),
      s.session.deinitialise(),
  };
}

}  // namespace

const CheckGroup& glStateGroup() {
  static const CheckGroup group = declareGroup<GLState>("gl state", "gl-state", glStateSteps);
  return group;
}

}  // namespace ffglhost
