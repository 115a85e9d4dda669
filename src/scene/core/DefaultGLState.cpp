/*
 * Writes fixed default values over the GL state in three steps: object bindings, per-fragment
 * operations, then rasterisation. Nothing is queried or saved first, so any state the renderer
 * starts to change needs its own reset here unless the renderer restores it itself.
 */
#include "scene/core/DefaultGLState.h"

namespace {

const GLenum kBufferTargets[] = {
    glcore::ARRAY_BUFFER,      glcore::UNIFORM_BUFFER,      glcore::DRAW_INDIRECT_BUFFER,
    glcore::PIXEL_PACK_BUFFER, glcore::PIXEL_UNPACK_BUFFER, glcore::TRANSFORM_FEEDBACK_BUFFER,
    glcore::COPY_READ_BUFFER,  glcore::COPY_WRITE_BUFFER,
};

const GLenum kTextureTargets[] = {
    GL_TEXTURE_1D,
    GL_TEXTURE_2D,
    glcore::TEXTURE_3D,
    glcore::TEXTURE_1D_ARRAY,
    glcore::TEXTURE_2D_ARRAY,
    glcore::TEXTURE_RECTANGLE,
    glcore::TEXTURE_CUBE_MAP,
    glcore::TEXTURE_CUBE_MAP_ARRAY,
    glcore::TEXTURE_BUFFER,
    glcore::TEXTURE_2D_MULTISAMPLE,
    glcore::TEXTURE_2D_MULTISAMPLE_ARRAY,
};

void unbindObjects(const glcore::Functions& gl, int textureUnits) {
  gl.useProgram(0);
  // The element-array binding belongs to the vertex array: binding 0 gives the host's back.
  gl.bindVertexArray(0);
  // A buffer left on the pixel-unpack target would make the host's next texture upload treat its
  // pixel pointer as an offset into that buffer.
  for (GLenum target : kBufferTargets) gl.bindBuffer(target, 0);
  // glBindTexture acts on the active unit, so each unit is selected before its targets are
  // cleared; bindSampler takes the unit's number directly.
  for (int unit = 0; unit < textureUnits; ++unit) {
    gl.activeTexture(glcore::TEXTURE0 + static_cast<GLenum>(unit));
    for (GLenum target : kTextureTargets) glBindTexture(target, 0);
    gl.bindSampler(static_cast<GLuint>(unit), 0);
  }
  gl.activeTexture(glcore::TEXTURE0);
}

void resetFragmentOperations(const glcore::Functions& gl) {
  glDisable(GL_BLEND);
  // Factors persist while blending is off, so they are reset as well as the switch.
  glBlendFunc(GL_ONE, GL_ZERO);
  gl.blendEquation(glcore::FUNC_ADD);
  glDisable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  // The depth and colour masks also limit glClear, not just drawing.
  glDepthMask(GL_TRUE);
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_STENCIL_TEST);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
}

void resetRasterisation() {
  glDisable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CCW);
  glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
  glDisable(glcore::PROGRAM_POINT_SIZE);
}

}  // namespace

void giveBackDefaultState(const glcore::Functions& gl, int textureUnits) {
  unbindObjects(gl, textureUnits);
  resetFragmentOperations(gl);
  resetRasterisation();
}
