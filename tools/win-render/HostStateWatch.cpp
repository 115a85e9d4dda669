/*
 * Finds out what changed in the host's GL state by comparing two readings of it. The constructor
 * stores the first as the baseline; changes() takes another of the same kind and returns the
 * differences as text. The profile picks the kind for both: a fixed list of legacy queries or a
 * glstate snapshot of the core set. The baseline is not renewed, so a change that stays is
 * reported again by later calls.
 */
#include "HostStateWatch.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>
// The GL headers follow windows.h, whose calling-convention macros they use.
#include <GL/gl.h>
#include <GL/glext.h>

#include <sstream>

#include "glstate/Snapshot.h"

namespace winrender {
namespace {

// The parts of the OpenGL state a host relies on between frames: the framebuffer binding and
// viewport it set, and the defaults the FFGL 1.5 standard obliges a plugin to restore.
struct CompatibilityState {
  GLint framebuffer;
  GLint viewport[4];
  GLint matrixMode;
  GLint modelviewDepth;
  GLint projectionDepth;
  GLboolean blend, depthTest, texture2D, pointSprite, vertexArray, colourArray, textureArray;

  static CompatibilityState read() {
    // Zeroed first because a GL query that fails leaves its target untouched; the field then holds
    // 0, not a stray value.
    CompatibilityState s{};
    glGetIntegerv(GL_FRAMEBUFFER_BINDING_EXT, &s.framebuffer);
    glGetIntegerv(GL_VIEWPORT, s.viewport);
    glGetIntegerv(GL_MATRIX_MODE, &s.matrixMode);
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &s.modelviewDepth);
    glGetIntegerv(GL_PROJECTION_STACK_DEPTH, &s.projectionDepth);
    s.blend = glIsEnabled(GL_BLEND);
    s.depthTest = glIsEnabled(GL_DEPTH_TEST);
    s.texture2D = glIsEnabled(GL_TEXTURE_2D);
    s.pointSprite = glIsEnabled(GL_POINT_SPRITE);
    s.vertexArray = glIsEnabled(GL_VERTEX_ARRAY);
    s.colourArray = glIsEnabled(GL_COLOR_ARRAY);
    s.textureArray = glIsEnabled(GL_TEXTURE_COORD_ARRAY);
    return s;
  }

  // Every difference from `before`, each as " NAME WAS -> NOW;".
  std::string differencesFrom(const CompatibilityState& before) const {
    std::ostringstream out;
    // Taking long makes the GLboolean fields print as 0 or 1; streamed directly they would come
    // out as characters.
    const auto compare = [&out](const char* name, long now, long was) {
      if (now != was) out << ' ' << name << ' ' << was << " -> " << now << ';';
    };
    compare("framebuffer", framebuffer, before.framebuffer);
    // The four values share one name: going from 640x480 to 320x240 gives " viewport 640 -> 320;
    // viewport 480 -> 240;".
    for (int i = 0; i < 4; ++i) compare("viewport", viewport[i], before.viewport[i]);
    compare("matrix mode", matrixMode, before.matrixMode);
    compare("modelview stack depth", modelviewDepth, before.modelviewDepth);
    compare("projection stack depth", projectionDepth, before.projectionDepth);
    compare("GL_BLEND", blend, before.blend);
    compare("GL_DEPTH_TEST", depthTest, before.depthTest);
    compare("GL_TEXTURE_2D", texture2D, before.texture2D);
    compare("GL_POINT_SPRITE", pointSprite, before.pointSprite);
    compare("GL_VERTEX_ARRAY", vertexArray, before.vertexArray);
    compare("GL_COLOR_ARRAY", colourArray, before.colourArray);
    compare("GL_TEXTURE_COORD_ARRAY", textureArray, before.textureArray);
    return out.str();
  }
};

}  // namespace

// Only the member that matches the profile is filled; the other keeps its default.
struct HostStateWatch::Reading {
  CompatibilityState compatibility{};
  glstate::Snapshot core;
};

HostStateWatch::HostStateWatch(Profile profile)
    : profile_(profile), before_(std::make_unique<Reading>()) {
  if (profile_ == Profile::Core41)
    before_->core = glstate::capture(glstate::coreSet());
  else
    before_->compatibility = CompatibilityState::read();
}

// Defined here because unique_ptr needs the complete Reading to delete it.
HostStateWatch::~HostStateWatch() = default;

std::string HostStateWatch::changes() const {
  if (profile_ == Profile::Core41) {
    std::string line;
    for (const std::string& change :
         glstate::changes(before_->core, glstate::capture(glstate::coreSet())))
      line += (line.empty() ? " " : "; ") + change;
    return line;
  }
  std::string line = CompatibilityState::read().differencesFrom(before_->compatibility);
  const GLenum error = glGetError();
  // A state change brings the error code along even when it is 0; an error alone also makes a
  // line, such as " glGetError 1280". Reading the flag clears it.
  if (!line.empty() || error != GL_NO_ERROR) line += " glGetError " + std::to_string(error);
  return line;
}

}  // namespace winrender
