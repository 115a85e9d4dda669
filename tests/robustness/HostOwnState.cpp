/*
 * Moves a GL context away from its default state and back again, with one pair of functions for
 * compatibility contexts and one for core profile. What the first function of a pair returns must
 * go to the second, with the same context current. Most values are put back as constants, so the
 * context has to hold GL's defaults before the first call.
 */
#include "robustness/HostOwnState.h"

#include <epoxy/gl.h>

namespace robustness {

unsigned makeHostStateNonDefault() {
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  const unsigned char texel[4] = {10, 20, 30, 40};
  // A single texel is a full mipmap chain, so the texture is complete even with the default
  // minifying filter.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, texel);
  glEnable(GL_TEXTURE_2D);
  glEnable(GL_BLEND);
  glBlendFunc(GL_ONE_MINUS_DST_COLOR, GL_SRC_COLOR);
  glEnable(GL_DEPTH_TEST);
  glColor4f(0.25f, 0.5f, 0.75f, 0.5f);
  glPointSize(3.0f);
  const GLenum modes[3] = {GL_MODELVIEW, GL_PROJECTION, GL_TEXTURE};
  // Each stack ends one level deeper with a changed top matrix, so both a lost level and an
  // altered matrix show.
  for (GLenum mode : modes) {
    glMatrixMode(mode);
    glPushMatrix();
    glTranslatef(1.0f, 2.0f, 3.0f);
    glScalef(2.0f, 3.0f, 4.0f);
  }
  // left in GL_TEXTURE mode
  return texture;
}

// The pops drop the changed matrices and uncover the earlier ones; the mode then returns to its
// default, GL_MODELVIEW.
void releaseHostState(unsigned texture) {
  const GLenum modes[3] = {GL_MODELVIEW, GL_PROJECTION, GL_TEXTURE};
  for (GLenum mode : modes) {
    glMatrixMode(mode);
    glPopMatrix();
  }
  glMatrixMode(GL_MODELVIEW);
  glPointSize(1.0f);
  glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
  glDisable(GL_DEPTH_TEST);
  glBlendFunc(GL_ONE, GL_ZERO);
  glDisable(GL_BLEND);
  glDisable(GL_TEXTURE_2D);
  glBindTexture(GL_TEXTURE_2D, 0);
  GLuint name = texture;
  glDeleteTextures(1, &name);
}

CoreHostState makeCoreHostStateNonDefault() {
  CoreHostState found{};
  // Read before anything is changed: the initial viewport and scissor box depend on the surface,
  // so no constant could restore them.
  glGetIntegerv(GL_VIEWPORT, found.viewport);
  glGetIntegerv(GL_SCISSOR_BOX, found.scissorBox);
  glGetIntegerv(GL_STENCIL_VALUE_MASK, &found.stencilValueMask);
  glGetIntegerv(GL_STENCIL_WRITEMASK, &found.stencilWriteMask);
  glViewport(4, 6, 150, 100);
  glScissor(3, 5, 40, 30);
  glStencilFunc(GL_EQUAL, 3, 0x0F);
  glStencilOp(GL_KEEP, GL_INCR, GL_DECR);
  glStencilMask(0xF0);
  glClearColor(0.1f, 0.2f, 0.3f, 0.4f);
  glClearDepth(0.5);
  glClearStencil(7);
  glBlendColor(0.2f, 0.4f, 0.6f, 0.8f);
  glDepthRange(0.1, 0.9);
  glPointSize(3.0f);
  glLineWidth(2.0f);
  glPolygonOffset(1.5f, 2.0f);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 2);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 32);
  return found;
}

void releaseCoreHostState(const CoreHostState& found) {
  glViewport(found.viewport[0], found.viewport[1], found.viewport[2], found.viewport[3]);
  glScissor(found.scissorBox[0], found.scissorBox[1], found.scissorBox[2], found.scissorBox[3]);
  // The saved mask goes to front and back faces alike. One that was read as -1 turns into
  // 0xFFFFFFFF again, all bits set.
  glStencilFunc(GL_ALWAYS, 0, static_cast<GLuint>(found.stencilValueMask));
  glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
  glStencilMask(static_cast<GLuint>(found.stencilWriteMask));
  glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
  glClearDepth(1.0);
  glClearStencil(0);
  glBlendColor(0.0f, 0.0f, 0.0f, 0.0f);
  glDepthRange(0.0, 1.0);
  glPointSize(1.0f);
  glLineWidth(1.0f);
  glPolygonOffset(0.0f, 0.0f);
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  // Zero means rows as long as the image is wide.
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
}

}  // namespace robustness
