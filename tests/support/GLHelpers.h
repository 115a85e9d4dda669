// GL helpers for the tests that drive the plugin's GL code: the state those tests change put back
// to GL's initial values, matrices, the framebuffer binding, the error flag and textures. This
// header includes no GL header, so it mixes with both the plugin's GL/gl.h and libepoxy; enum
// arguments are plain numbers with their GL values.
#pragma once

#include <array>
#include <string>
#include <vector>

namespace gltest {

using Matrix = std::array<double, 16>;  // column-major, as glGetDoublev gives it
using Vec4 = std::array<double, 4>;

// Puts back GL's initial values of what the adapter and scene tests change (identity matrices
// with one-deep stacks, modelview mode, no attribute pushed, nothing enabled, the depth function
// GL_LESS, no texture bound, white colour, point size 1, no client array) and clears the error
// flag. The bound framebuffer and the viewport are left alone.
void resetToDefaults();

// The matrix that a query such as GL_PROJECTION_MATRIX (0x0BA7) names.
Matrix readMatrix(unsigned matrixQuery);
// m × v for a column-major matrix.
Vec4 transform(const Matrix& m, const Vec4& v);
Matrix identity();

unsigned boundFramebuffer();
void bindFramebuffer(unsigned name);
unsigned takeError();  // glGetError

// The GL objects of the current context that a plugin may make, by kind, each in ascending names.
struct GLObjects {
  std::vector<unsigned> textures, buffers, vertexArrays, programs, shaders, samplers, framebuffers,
      renderbuffers;
};
// Every object of those kinds the current context holds: each name is looked at up to the
// highest one handed out so far (or a few thousand, should the context hand out freed names
// again). Works in both profiles and changes no state.
GLObjects liveObjects();
// The buffers among liveObjects() that are mapped; the copy-read binding is left as it was.
std::vector<unsigned> mappedBuffers();

// The objects in `now` that are not in `before`.
GLObjects objectsAdded(const GLObjects& before, const GLObjects& now);
// Those of the objects that still exist.
GLObjects stillLive(const GLObjects& objects);
// The objects as "texture 12, buffer 3"; "" for none.
std::string describe(const GLObjects& objects);

// The pixel-store settings that change how an upload reads its pixels.
struct UnpackState {
  int rowLength;   // GL_UNPACK_ROW_LENGTH
  int skipRows;    // GL_UNPACK_SKIP_ROWS
  int skipPixels;  // GL_UNPACK_SKIP_PIXELS
  int alignment;   // GL_UNPACK_ALIGNMENT
  bool operator==(const UnpackState& other) const {
    return rowLength == other.rowLength && skipRows == other.skipRows &&
           skipPixels == other.skipPixels && alignment == other.alignment;
  }
};
// Sets them; answers what they were.
UnpackState setUnpackState(const UnpackState& state);

// A 2D RGBA texture of that size; the 2D binding is left as it was.
unsigned makeTexture(int width, int height);
bool isTexture(unsigned name);
void deleteTexture(unsigned name);

}  // namespace gltest
