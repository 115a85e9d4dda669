#include "support/GLHelpers.h"

#include <epoxy/gl.h>

namespace gltest {
namespace {

int integer(GLenum query) {
  GLint value = 0;
  glGetIntegerv(query, &value);
  return value;
}

void resetStack(GLenum mode, GLenum depthQuery) {
  glMatrixMode(mode);
  for (int depth = integer(depthQuery); depth > 1; --depth) glPopMatrix();
  glLoadIdentity();
}

}  // namespace

void resetToDefaults() {
  while (integer(GL_ATTRIB_STACK_DEPTH) > 0) glPopAttrib();
  glActiveTexture(GL_TEXTURE0);
  resetStack(GL_TEXTURE, GL_TEXTURE_STACK_DEPTH);
  resetStack(GL_PROJECTION, GL_PROJECTION_STACK_DEPTH);
  resetStack(GL_MODELVIEW, GL_MODELVIEW_STACK_DEPTH);
  glDisable(GL_BLEND);
  glBlendFunc(GL_ONE, GL_ZERO);
  glDisable(GL_TEXTURE_2D);
  glDisable(GL_POINT_SPRITE);
  glDisable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDisable(GL_CULL_FACE);
  glDisable(GL_LIGHTING);
  glDepthMask(GL_TRUE);
  glPointSize(1.0f);
  glBindTexture(GL_TEXTURE_2D, 0);
  glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
  glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
  glDisableClientState(GL_VERTEX_ARRAY);
  glDisableClientState(GL_COLOR_ARRAY);
  glDisableClientState(GL_TEXTURE_COORD_ARRAY);
  while (glGetError() != GL_NO_ERROR) {
  }
}

Matrix readMatrix(unsigned matrixQuery) {
  Matrix m{};
  glGetDoublev(matrixQuery, m.data());
  return m;
}

Vec4 transform(const Matrix& m, const Vec4& v) {
  Vec4 r{};
  for (int row = 0; row < 4; ++row)
    for (int column = 0; column < 4; ++column) r[row] += m[column * 4 + row] * v[column];
  return r;
}

Matrix identity() { return {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}; }

unsigned boundFramebuffer() { return static_cast<unsigned>(integer(GL_FRAMEBUFFER_BINDING)); }

void bindFramebuffer(unsigned name) { glBindFramebuffer(GL_FRAMEBUFFER, name); }

unsigned takeError() { return glGetError(); }

unsigned makeTexture(int width, int height) {
  const GLint previous = integer(GL_TEXTURE_BINDING_2D);
  GLuint name = 0;
  glGenTextures(1, &name);
  glBindTexture(GL_TEXTURE_2D, name);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previous));
  return name;
}

bool isTexture(unsigned name) { return glIsTexture(name) == GL_TRUE; }

void deleteTexture(unsigned name) {
  const GLuint texture = name;
  glDeleteTextures(1, &texture);
}

}  // namespace gltest
