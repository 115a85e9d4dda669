#include "robustness/HostOwnState.h"

#include <epoxy/gl.h>

namespace robustness {

unsigned makeHostStateNonDefault() {
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  const unsigned char texel[4] = {10, 20, 30, 40};
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, texel);
  glEnable(GL_TEXTURE_2D);
  glEnable(GL_BLEND);
  glBlendFunc(GL_ONE_MINUS_DST_COLOR, GL_SRC_COLOR);
  glEnable(GL_DEPTH_TEST);
  glColor4f(0.25f, 0.5f, 0.75f, 0.5f);
  glPointSize(3.0f);
  const GLenum modes[3] = {GL_MODELVIEW, GL_PROJECTION, GL_TEXTURE};
  for (GLenum mode : modes) {
    glMatrixMode(mode);
    glPushMatrix();
    glTranslatef(1.0f, 2.0f, 3.0f);
    glScalef(2.0f, 3.0f, 4.0f);
  }
  // left in GL_TEXTURE mode
  return texture;
}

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

}  // namespace robustness
