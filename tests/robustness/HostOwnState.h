// A host that keeps state of its own while it calls a plugin, for the tests that check the plugin
// hands it back. This header includes no GL header, so it mixes with the plugin's GL/gl.h.
#pragma once

namespace robustness {

// Sets a few items a host may legitimately hold away from their defaults, so that a test can see
// them come back: blending on with its own function, a bound texture of the host's on unit 0 and
// GL_TEXTURE_2D enabled, matrix mode GL_TEXTURE with non-identity matrices one level deep on every
// stack, a grey current colour, a point size of 3, the depth test on. Answers the texture name;
// releaseHostState deletes it and puts the defaults back.
unsigned makeHostStateNonDefault();
void releaseHostState(unsigned texture);

// The same for a core-profile host, which gives an FFGL 2 plugin the default state of the list
// that plugin hands back and keeps only what that list leaves out as its own: a viewport inside
// the framebuffer, a scissor box, stencil function, operations and masks, clear values, blend
// colour, depth range, point size, line width, polygon offset and pixel store of its own.
// Answers what it found there before, for releaseCoreHostState to put back.
struct CoreHostState {
  int viewport[4];
  int scissorBox[4];
  int stencilValueMask;
  int stencilWriteMask;
};
CoreHostState makeCoreHostStateNonDefault();
void releaseCoreHostState(const CoreHostState& found);

}  // namespace robustness
