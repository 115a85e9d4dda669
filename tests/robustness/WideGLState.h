// A wide snapshot of the GL state a host hands a plugin for a frame: every enable of the fixed
// pipeline, blending, depth and stencil, matrices and matrix stacks, texture bindings, enables,
// environment and matrices of every texture unit, point parameters, current vertex values,
// client arrays with their pointers, buffer and program bindings, pixel storage, framebuffer and
// viewport, and the error flag.
//
// This header includes no GL header, so it mixes with the plugin's GL/gl.h as well as libepoxy.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace robustness {

// The values of every state item, in a fixed order that the names table of the current context
// describes. Comparing two snapshots compares two vectors; names are only looked up to explain a
// difference.
struct WideGLState {
  std::vector<double> values;
  std::vector<std::string> errors;  // items whose query raised a GL error

  // The values of one item by its name ("GL_BLEND", "unit 0 GL_TEXTURE_BINDING_2D", ...); empty
  // when no item has that name.
  std::vector<double> item(const std::string& name) const;
};

// Reads the state of the current context without changing it. The error flag (the item "GL error
// flag") is read first, and so cleared.
WideGLState captureWideGLState();

// One line per item whose values differ ("GL_BLEND: 0 -> 1"); empty when the snapshots agree.
std::string describeDifferences(const WideGLState& before, const WideGLState& after);

// Number of items a snapshot holds.
size_t wideGLStateItemCount();

// Sets a few items a host may legitimately hold away from their defaults, so that a test can see
// them come back: blending on with its own function, a bound texture of the host's on unit 0 and
// GL_TEXTURE_2D enabled, matrix mode GL_TEXTURE with non-identity matrices one level deep on every
// stack, a grey current colour, a point size of 3, the depth test on. Answers the texture name;
// releaseHostState deletes it and puts the defaults back.
unsigned makeHostStateNonDefault();
void releaseHostState(unsigned texture);

}  // namespace robustness
