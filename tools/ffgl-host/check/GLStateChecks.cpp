// The GL state that frames leave behind, compared group by group with the state the host handed
// the plugin: with the default values, and after every parameter has been changed.
#include <epoxy/gl.h>

#include <string>
#include <vector>

#include "check/Answers.h"
#include "check/CheckGroups.h"
#include "check/CheckSession.h"
#include "glstate/Snapshot.h"

namespace ffglhost {
namespace {

// The host's side of the state before a frame: its framebuffer bound, its viewport, no error.
void prepareHostState(CheckSession& session, int width, int height) {
  glBindFramebuffer(GL_FRAMEBUFFER, session.framebuffer().name());
  glViewport(0, 0, width, height);
  while (glGetError() != GL_NO_ERROR) {
  }
}

// A check's reason: the first `limit` changes, and how many more there were.
std::string joined(const std::vector<std::string>& items, size_t limit = 6) {
  std::string text;
  for (size_t i = 0; i < items.size() && i < limit; ++i) text += (i ? "; " : "") + items[i];
  if (items.size() > limit) text += "; and " + std::to_string(items.size() - limit) + " more";
  return text;
}

}  // namespace

void checkGLState(Checker& c, const std::string& path) {
  constexpr int kWidth = 320, kHeight = 180;
  CheckSession session(c, path);
  if (!session.load() || !session.initialise() || !session.readParameters() ||
      !session.openGL(kWidth, kHeight))
    return;
  const Module& module = session.module();
  FFInstanceID instance = nullptr;
  if (!c.setup("FF_INSTANTIATEGL answers an instance", [&] {
        prepareHostState(session, kWidth, kHeight);
        const FFMixed answer = session.instantiate(kWidth, kHeight);
        instance = instanceIn(answer);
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
    before = glstate::capture(fields);
    for (int frame = 1; frame <= 3; ++frame) {
      prepareHostState(session, kWidth, kHeight);
      const Outcome drawn = expectSuccess(session.frame(instance, kWidth, kHeight));
      const glstate::Snapshot after = glstate::capture(fields);
      for (size_t group = 0; group < groups.size(); ++group) {
        if (!changes[group].empty()) continue;
        changes[group] = glstate::changes(before, after, groups[group]);
        if (!changes[group].empty() && frame > 1)
          changes[group].insert(changes[group].begin(), "from frame " + std::to_string(frame));
      }
      if (!drawn.passed) return failure("frame " + std::to_string(frame) + " " + drawn.reason);
    }
    return pass();
  });
  for (size_t group = 0; group < groups.size(); ++group) {
    const std::string name = groups[group] == glstate::Group::ErrorFlag
                                 ? "a frame raises no GL error"
                                 : std::string("a frame leaves ") +
                                       glstate::groupName(groups[group]) + " as it found it";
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
        session.setFloat(instance, parameter.index, parameter.defaultValue != 0.0f ? 0.0f : 1.0f);
      } else {
        session.setFloat(instance, parameter.index, parameter.defaultValue < 0.5f ? 1.0f : 0.0f);
      }
    }
    std::vector<std::string> found;
    for (int frame = 0; frame < 3 && found.empty(); ++frame) {
      for (const ParameterInfo* event : events)
        session.setFloat(instance, event->index, frame == 0 ? 1.0f : 0.0f);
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
