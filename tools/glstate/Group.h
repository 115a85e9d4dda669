// The parts of the GL state a snapshot is grouped into, so that a check can say which part a
// plugin changed.
#pragma once

namespace glstate {

// In the order checks report them.
enum class Group {
  Framebuffer,   // draw and read framebuffer bindings, draw and read buffers
  Viewport,      // viewport, scissor box, depth range
  Matrices,      // matrix mode, modelview, projection and texture matrices, stack depths
  Blending,      // GL_BLEND, functions, equations, blend colour
  Enables,       // capabilities switched on or off by glEnable
  Textures,      // active unit, bound textures and samplers, texture environment
  ClientArrays,  // client arrays, buffer bindings, vertex array object, client stack
  Buffers,       // buffer object and vertex array object bindings
  Other,         // program, colours, masks, sizes, faces, stencil, pixel store, attribute stack
  ErrorFlag,     // glGetError
};

constexpr int kGroupCount = 10;

// "the framebuffer binding", "the viewport", ... for a check's lines.
const char* groupName(Group group);

}  // namespace glstate
