// The state an FFGL 2 host hands its plugin and takes back after every call: under the core
// profile there is no attribute stack to save it in, so the renderer puts it back by hand.
#pragma once

#include "platform/gl/GLCoreFunctions.h"

// Program 0, vertex array 0, no buffer on any binding point but the vertex array's own, no
// texture on any target of any of the textureUnits units and no sampler there, unit 0 active;
// blending, depth test, face culling, scissor and stencil tests and program point size off;
// blend ONE/ZERO with ADD, depth LESS with writes on, back faces, counter-clockwise front faces,
// polygons filled, every colour channel written. What the host keeps as its own (viewport,
// framebuffer binding, clear colour, ...) is left alone.
void giveBackDefaultState(const glcore::Functions& gl, int textureUnits);
