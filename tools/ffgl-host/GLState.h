// A snapshot of the OpenGL state that an FFGL 1.5 plugin must leave as it found it, grouped so
// that `check` can say which part a frame changed. Needs a current compatibility context.
#pragma once

#include <string>
#include <vector>

namespace ffglhost {

// The parts of the state, in the order check reports them.
enum class GLStateGroup {
  Framebuffer,   // draw and read framebuffer bindings, draw and read buffers
  Viewport,      // viewport, scissor box, depth range
  Matrices,      // matrix mode, modelview, projection and texture matrices, stack depths
  Blending,      // GL_BLEND, functions, equations, blend colour
  Enables,       // capabilities switched on or off by glEnable
  Textures,      // active unit, bound textures of the first units, texture environment
  ClientArrays,  // client arrays, buffer bindings, vertex array object, client stack
  Other,         // colours, masks, sizes, program, pixel store, attribute stack
  ErrorFlag,     // glGetError
};

constexpr int kGLStateGroupCount = 9;

struct GLStateEntry {
  GLStateGroup group;
  std::string name;   // "GL_BLEND", "projection matrix", ...
  std::string value;  // "on", "GL_SRC_ALPHA", "0 0 320 180", ...
};

class GLStateSnapshot {
 public:
  // Reads the state. The error flag is drained and recorded; the queries themselves leave
  // every other state as it was.
  static GLStateSnapshot capture();

  // Changes from `before` to this snapshot in one group: "GL_BLEND on (was off)", ...
  std::vector<std::string> changesSince(const GLStateSnapshot& before, GLStateGroup group) const;

  const std::vector<GLStateEntry>& entries() const { return entries_; }

 private:
  std::vector<GLStateEntry> entries_;
};

// "the framebuffer binding", "the viewport", ... for check's lines.
const char* glStateGroupName(GLStateGroup group);

}  // namespace ffglhost
