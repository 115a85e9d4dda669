/*
 * Copies the current context's fixed-function and framebuffer state into a plain struct, compares
 * two such structs as text, and returns the state to GL's initial values. A test calls capture()
 * on both sides of the code it watches and passes both results to differences(), which needs no
 * context. The functions that call GL keep nothing between calls, so what they read or change
 * belongs to whichever context is current. The query helpers at the top serve the capture, the
 * reset and the small helpers at the end.
 */
#include "support/GLState.h"

#include <epoxy/gl.h>

#include <sstream>

namespace glstate {
namespace {

// For queries that answer a single number; one that answers more would write past value. An
// unknown query raises a GL error and leaves the 0.
int integer(GLenum query) {
  GLint value = 0;
  glGetIntegerv(query, &value);
  return value;
}

bool enabled(GLenum capability) { return glIsEnabled(capability) == GL_TRUE; }

std::array<float, 4> floats4(GLenum query) {
  std::array<float, 4> value{};
  glGetFloatv(query, value.data());
  return value;
}

// Streams with the default six significant digits, so two close floating-point values can differ
// and still print alike.
template <typename T>
std::string text(const T& value) {
  std::ostringstream out;
  out << value;
  return out.str();
}

// Chosen over the template above because it is more specialised. A viewport prints as "(0, 0, 640,
// 480)"; a matrix prints in its column-major order.
template <typename T, size_t N>
std::string text(const std::array<T, N>& values) {
  std::ostringstream out;
  out << "(";
  for (size_t i = 0; i < N; ++i) out << (i ? ", " : "") << values[i];
  out << ")";
  return out.str();
}

class Comparison {
 public:
  template <typename T>
  void field(const char* name, const T& before, const T& after) {
    // Exact comparison with no tolerance: a matrix that was rebuilt rather than restored is
    // reported for a rounding difference.
    if (before == after) return;
    out_ << name << ": " << text(before) << " -> " << text(after) << "\n";
  }
  std::string result() const { return out_.str(); }

 private:
  std::ostringstream out_;
};

// Leaves mode as the current matrix mode, which its caller relies on.
void resetStack(GLenum mode, GLenum depthQuery) {
  glMatrixMode(mode);
  // A stack never holds fewer than one matrix, so a depth of 3 means two pops; a third would raise
  // GL_STACK_UNDERFLOW.
  for (int depth = integer(depthQuery); depth > 1; --depth) glPopMatrix();
  glLoadIdentity();
}

}  // namespace

Snapshot capture() {
  Snapshot s;
  s.framebuffer = static_cast<unsigned>(integer(GL_FRAMEBUFFER_BINDING));
  glGetIntegerv(GL_VIEWPORT, s.viewport.data());
  s.matrixMode = static_cast<unsigned>(integer(GL_MATRIX_MODE));
  glGetDoublev(GL_MODELVIEW_MATRIX, s.modelview.data());
  glGetDoublev(GL_PROJECTION_MATRIX, s.projection.data());
  // The texture matrix, its stack depth, the GL_TEXTURE_2D enable and the 2D binding belong to the
  // active unit; other units are not looked at.
  glGetDoublev(GL_TEXTURE_MATRIX, s.texture.data());
  s.modelviewDepth = integer(GL_MODELVIEW_STACK_DEPTH);
  s.projectionDepth = integer(GL_PROJECTION_STACK_DEPTH);
  s.textureDepth = integer(GL_TEXTURE_STACK_DEPTH);
  s.attribDepth = integer(GL_ATTRIB_STACK_DEPTH);
  s.blend = enabled(GL_BLEND);
  s.blendSrc = integer(GL_BLEND_SRC);
  s.blendDst = integer(GL_BLEND_DST);
  s.texture2D = enabled(GL_TEXTURE_2D);
  s.pointSprite = enabled(GL_POINT_SPRITE);
  s.depthTest = enabled(GL_DEPTH_TEST);
  s.cullFace = enabled(GL_CULL_FACE);
  s.lighting = enabled(GL_LIGHTING);
  GLboolean depthMask = GL_FALSE;
  glGetBooleanv(GL_DEPTH_WRITEMASK, &depthMask);
  s.depthMask = depthMask == GL_TRUE;
  glGetFloatv(GL_POINT_SIZE, &s.pointSize);
  s.boundTexture2D = static_cast<unsigned>(integer(GL_TEXTURE_BINDING_2D));
  s.activeTexture = static_cast<unsigned>(integer(GL_ACTIVE_TEXTURE));
  s.colour = floats4(GL_CURRENT_COLOR);
  s.clearColour = floats4(GL_COLOR_CLEAR_VALUE);
  s.vertexArray = enabled(GL_VERTEX_ARRAY);
  s.colorArray = enabled(GL_COLOR_ARRAY);
  s.texCoordArray = enabled(GL_TEXTURE_COORD_ARRAY);
  // Read last, so that an error raised by one of the queries above shows up here too.
  s.error = glGetError();
  return s;
}

// The first snapshot prints left of the arrow. Enums print in decimal, so a raised GL_INVALID_ENUM
// (0x0500) reads "error: 0 -> 1280".
std::string differences(const Snapshot& a, const Snapshot& b) {
  Comparison c;
  c.field("framebuffer", a.framebuffer, b.framebuffer);
  c.field("viewport", a.viewport, b.viewport);
  c.field("matrixMode", a.matrixMode, b.matrixMode);
  c.field("modelview", a.modelview, b.modelview);
  c.field("projection", a.projection, b.projection);
  c.field("texture", a.texture, b.texture);
  c.field("modelviewDepth", a.modelviewDepth, b.modelviewDepth);
  c.field("projectionDepth", a.projectionDepth, b.projectionDepth);
  c.field("textureDepth", a.textureDepth, b.textureDepth);
  c.field("attribDepth", a.attribDepth, b.attribDepth);
  c.field("blend", a.blend, b.blend);
  c.field("blendSrc", a.blendSrc, b.blendSrc);
  c.field("blendDst", a.blendDst, b.blendDst);
  c.field("texture2D", a.texture2D, b.texture2D);
  c.field("pointSprite", a.pointSprite, b.pointSprite);
  c.field("depthTest", a.depthTest, b.depthTest);
  c.field("cullFace", a.cullFace, b.cullFace);
  c.field("lighting", a.lighting, b.lighting);
  c.field("depthMask", a.depthMask, b.depthMask);
  c.field("pointSize", a.pointSize, b.pointSize);
  c.field("boundTexture2D", a.boundTexture2D, b.boundTexture2D);
  c.field("activeTexture", a.activeTexture, b.activeTexture);
  c.field("colour", a.colour, b.colour);
  c.field("clearColour", a.clearColour, b.clearColour);
  c.field("vertexArray", a.vertexArray, b.vertexArray);
  c.field("colorArray", a.colorArray, b.colorArray);
  c.field("texCoordArray", a.texCoordArray, b.texCoordArray);
  c.field("error", a.error, b.error);
  return c.result();
}

// The attribute stack is emptied first because each pop brings saved state back, which would
// overwrite values set before it.
void resetToDefaults() {
  while (integer(GL_ATTRIB_STACK_DEPTH) > 0) glPopAttrib();
  // Comes before the texture calls below, which act on the active unit, so unit 0 is the one they
  // reset.
  glActiveTexture(GL_TEXTURE0);
  resetStack(GL_TEXTURE, GL_TEXTURE_STACK_DEPTH);
  resetStack(GL_PROJECTION, GL_PROJECTION_STACK_DEPTH);
  // Modelview goes last so that GL_MODELVIEW, the initial matrix mode, is the one left current.
  resetStack(GL_MODELVIEW, GL_MODELVIEW_STACK_DEPTH);
  glDisable(GL_BLEND);
  glBlendFunc(GL_ONE, GL_ZERO);
  glDisable(GL_TEXTURE_2D);
  glDisable(GL_POINT_SPRITE);
  glDisable(GL_DEPTH_TEST);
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
  // One glGetError call hands out one flag, and a context may hold several, hence the loop.
  while (glGetError() != GL_NO_ERROR) {
  }
}

Matrix readMatrix(unsigned matrixQuery) {
  Matrix m{};
  glGetDoublev(matrixQuery, m.data());
  return m;
}

// Element (row, column) sits at column * 4 + row. For v = (0, 0, 0, 1), r[0] becomes m[12], the x
// translation.
Vec4 transform(const Matrix& m, const Vec4& v) {
  Vec4 r{};
  for (int row = 0; row < 4; ++row)
    for (int column = 0; column < 4; ++column) r[row] += m[column * 4 + row] * v[column];
  return r;
}

Matrix identity() { return {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}; }

unsigned boundFramebuffer() { return static_cast<unsigned>(integer(GL_FRAMEBUFFER_BINDING)); }

// GL_FRAMEBUFFER sets both the draw and the read binding, while boundFramebuffer() answers the
// draw one.
void bindFramebuffer(unsigned name) { glBindFramebuffer(GL_FRAMEBUFFER, name); }

unsigned takeError() { return glGetError(); }

unsigned makeTexture(int width, int height) {
  const GLint previous = integer(GL_TEXTURE_BINDING_2D);
  GLuint name = 0;
  glGenTextures(1, &name);
  glBindTexture(GL_TEXTURE_2D, name);
  // The null pointer allocates level 0 without filling it, so the pixels are undefined until
  // something is drawn or uploaded.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previous));
  return name;
}

// A name from glGenTextures counts as a texture once it has first been bound, as makeTexture()
// does.
bool isTexture(unsigned name) { return glIsTexture(name) == GL_TRUE; }

void deleteTexture(unsigned name) {
  const GLuint texture = name;
  glDeleteTextures(1, &texture);
}

}  // namespace glstate
