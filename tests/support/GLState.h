// A snapshot of the GL state that a plugin must hand back to its host as it found it, and a few
// GL helpers for tests. This header includes no GL header, so it mixes with both the plugin's
// GL/gl.h and libepoxy; enum arguments are plain numbers with their GL values.
#pragma once

#include <array>
#include <string>

namespace glstate {

using Matrix = std::array<double, 16>;  // column-major, as glGetDoublev gives it
using Vec4 = std::array<double, 4>;

struct Snapshot {
  unsigned framebuffer = 0;       // GL_FRAMEBUFFER_BINDING
  std::array<int, 4> viewport{};  // x, y, width, height
  unsigned matrixMode = 0;
  Matrix modelview{};
  Matrix projection{};
  Matrix texture{};
  int modelviewDepth = 0;
  int projectionDepth = 0;
  int textureDepth = 0;
  int attribDepth = 0;  // GL_ATTRIB_STACK_DEPTH
  bool blend = false;
  int blendSrc = 0;
  int blendDst = 0;
  bool texture2D = false;
  bool pointSprite = false;
  bool depthTest = false;
  bool cullFace = false;
  bool lighting = false;
  bool depthMask = false;
  float pointSize = 0.0f;
  unsigned boundTexture2D = 0;
  unsigned activeTexture = 0;
  std::array<float, 4> colour{};  // current colour
  std::array<float, 4> clearColour{};
  bool vertexArray = false;  // client array enables
  bool colorArray = false;
  bool texCoordArray = false;
  unsigned error = 0;  // glGetError at capture time; reading it clears the flag
};

// Reads the state of the current context.
Snapshot capture();
// One line per field that differs ("pointSize: 1 -> 12"); empty when the snapshots agree.
std::string differences(const Snapshot& before, const Snapshot& after);

// Puts the state a snapshot covers back to GL's initial values (identity matrices with one-deep
// stacks, modelview mode, nothing enabled, white colour) and clears the error flag. The bound
// framebuffer and the viewport are left alone.
void resetToDefaults();

// The matrix that a query such as GL_PROJECTION_MATRIX (0x0BA7) names.
Matrix readMatrix(unsigned matrixQuery);
// m × v for a column-major matrix.
Vec4 transform(const Matrix& m, const Vec4& v);
Matrix identity();

unsigned boundFramebuffer();
void bindFramebuffer(unsigned name);
unsigned takeError();  // glGetError

// A 2D RGBA texture of that size; the 2D binding is left as it was.
unsigned makeTexture(int width, int height);
bool isTexture(unsigned name);
void deleteTexture(unsigned name);

}  // namespace glstate
