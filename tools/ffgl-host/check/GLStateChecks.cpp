// The GL state that calls leave behind, compared group by group with the state the host handed
// the plugin: with the default values, and after every parameter has been changed. An FFGL 1.5
// plugin is read with the compatibility set after its frames; an FFGL 2 plugin with the core set
// (the default state its standard lists) after instantiation, every frame and de-instantiation.
#include <string>
#include <vector>

#include "check/Answers.h"
#include "check/CheckGroups.h"
#include "check/CheckSession.h"
#include "glstate/Snapshot.h"
#include "headless/HostGL.h"

namespace ffglhost {
namespace {

constexpr int kWidth = 320, kHeight = 180;  // the host's framebuffer, pixels

// Puts the core profile's default state back by hand, as a host that must go on drawing does
// after a plugin that left it changed, so that each call is judged from the state the standard
// promises (the core set's fields; the host's framebuffer and viewport follow).
void restoreCoreDefaults() {
  glUseProgram(0);
  glBindVertexArray(0);
  for (GLenum target : {GL_ARRAY_BUFFER, GL_ELEMENT_ARRAY_BUFFER, GL_UNIFORM_BUFFER,
                        GL_DRAW_INDIRECT_BUFFER, GL_PIXEL_PACK_BUFFER, GL_PIXEL_UNPACK_BUFFER,
                        GL_TRANSFORM_FEEDBACK_BUFFER, GL_COPY_READ_BUFFER, GL_COPY_WRITE_BUFFER})
    glBindBuffer(target, 0);
  GLint units = 0;
  glGetIntegerv(GL_MAX_TEXTURE_IMAGE_UNITS, &units);
  for (GLint unit = 0; unit < units; ++unit) {
    glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
    for (GLenum target :
         {GL_TEXTURE_1D, GL_TEXTURE_2D, GL_TEXTURE_3D, GL_TEXTURE_1D_ARRAY, GL_TEXTURE_2D_ARRAY,
          GL_TEXTURE_RECTANGLE, GL_TEXTURE_CUBE_MAP, GL_TEXTURE_CUBE_MAP_ARRAY, GL_TEXTURE_BUFFER,
          GL_TEXTURE_2D_MULTISAMPLE, GL_TEXTURE_2D_MULTISAMPLE_ARRAY})
      glBindTexture(target, 0);
    glBindSampler(static_cast<GLuint>(unit), 0);
  }
  glActiveTexture(GL_TEXTURE0);
  for (GLenum capability : {GL_BLEND, GL_CULL_FACE, GL_DEPTH_TEST, GL_SCISSOR_TEST, GL_STENCIL_TEST,
                            GL_PROGRAM_POINT_SIZE})
    glDisable(capability);
  glBlendFunc(GL_ONE, GL_ZERO);
  glBlendEquation(GL_FUNC_ADD);
  glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
  glCullFace(GL_BACK);
  glFrontFace(GL_CCW);
  glDepthFunc(GL_LESS);
  glDepthMask(GL_TRUE);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glStencilFunc(GL_ALWAYS, 0, ~0u);
  glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
  glStencilMask(~0u);
}

// The host's side of the state before a call: its framebuffer bound, its viewport, no error, and
// for FFGL 2 every other default put back.
void prepareHostState(CheckSession& session, int width, int height) {
  if (session.protocol().defaultStateBetweenCalls()) {
    restoreCoreDefaults();
    glScissor(0, 0, width, height);
  }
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

}  // namespace

void checkGLState(Checker& c, const std::string& path, Protocol protocol) {
  CheckSession session(c, path, protocol);
  if (!session.load() || !session.initialise() || !session.readParameters() ||
      !session.openGL(kWidth, kHeight))
    return;
  // FFGL 2 hands over GL's defaults and wants them back from every call; FFGL 1.5 asks for the
  // state back after frames only.
  const bool everyCall = protocol.defaultStateBetweenCalls();
  const bool tempo = protocol.has(FF_SET_BEATINFO);
  const Module& module = session.module();
  const glstate::FieldSet& fields =
      protocol.drawsInCoreProfile() ? glstate::coreSet() : glstate::compatibilitySet();
  const std::vector<glstate::Group> groups = fields.groups();

  // The state the host hands over before every call; FFGL 2 asks for it back after each of them.
  prepareHostState(session, kWidth, kHeight);
  glstate::Snapshot before = glstate::capture(fields);
  FFInstanceID instance = nullptr;
  std::vector<std::string> instantiationChanges;
  if (!c.setup("setup-instantiate", "FF_INSTANTIATEGL answers an instance", [&] {
        prepareHostState(session, kWidth, kHeight);
        const FFMixed answer = session.instantiate(kWidth, kHeight);
        instantiationChanges = changesSince(before);
        instance = instanceIn(answer);
        return instance ? pass() : failure("answered " + describeAnswer(answer));
      }))
    return;
  if (everyCall)
    c.check("instantiate", "FF_INSTANTIATEGL leaves the GL state as it found it", [&] {
      return instantiationChanges.empty() ? pass() : failure(joined(instantiationChanges));
    });

  // Three frames with the default values, each compared with the state the host handed over.
  std::vector<std::vector<std::string>> changes(groups.size());
  c.setup("default-frames", "frames with the default values answer FF_SUCCESS", [&] {
    if (!everyCall) {
      // What the instantiation left counts as the host's.
      prepareHostState(session, kWidth, kHeight);
      before = glstate::capture(fields);
    }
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
    c.check(groupSlug(groups[group]), name, [&, group] {
      return changes[group].empty() ? pass() : failure(joined(changes[group]));
    });
  }
  c.check("after-changes",
          tempo ? "frames after parameter changes and with a tempo leave the GL state as they "
                  "found it"
                : "frames after parameter changes leave the GL state as they found it",
          [&] {
            const std::vector<const ParameterInfo*> events =
                changeEveryParameter(session, instance);
            std::vector<std::string> found;
            for (int frame = 0; frame < 3 && found.empty(); ++frame) {
              for (const ParameterInfo* event : events)
                session.setFloat(instance, event->index, frame == 0 ? 1.0f : 0.0f);
              prepareHostState(session, kWidth, kHeight);
              if (tempo) {
                SetBeatinfoStruct beat = {128.0f, 0.25f * static_cast<float>(frame)};
                module.call(FF_SET_BEATINFO, &beat, instance);
              }
              const Outcome drawn = expectSuccess(session.frame(instance, kWidth, kHeight));
              if (!drawn.passed) return failure("a frame " + drawn.reason);
              found = changesSince(before);
            }
            return found.empty() ? pass() : failure(joined(found));
          });
  if (!everyCall) {
    c.setup("setup-deinstantiate", "FF_DEINSTANTIATEGL answers FF_SUCCESS",
            [&] { return expectSuccess(module.call(FF_DEINSTANTIATEGL, 0u, instance)); });
  } else {
    c.check("deinstantiate",
            "FF_DEINSTANTIATEGL answers FF_SUCCESS and leaves the GL state as it found it", [&] {
              prepareHostState(session, kWidth, kHeight);
              const Outcome gone = expectSuccess(module.call(FF_DEINSTANTIATEGL, 0u, instance));
              if (!gone.passed) return gone;
              const std::vector<std::string> found = changesSince(before);
              return found.empty() ? pass() : failure(joined(found));
            });
  }
  session.deinitialise();
}

}  // namespace ffglhost
