// The core-profile programs that draw the show's sprites: the camera applied in the vertex shader
// with the fixed-function point-size rule, and the sprite, sampled across the sprite's square,
// tinted by the record's colour in the fragment shader. One program draws each sprite as a point,
// as large as the implementation's range of point sizes lets it be; the other, from the same
// vertices, as a quad of two triangles of any size, one instance per vertex.
#pragma once

#include "platform/gl/GLCoreFunctions.h"
#include "scene/core/CameraMatrices.h"

// How a program turns each vertex into its sprite.
enum class SpriteShape {
  POINT,  // a point sprite, drawn with GL_POINTS: one vertex each, within the point-size range
  QUAD,   // a triangle strip of four corners, drawn instanced: one instance each, any size
};

class PointSpriteProgram {
 public:
  static constexpr GLuint kPositionAttribute = 0;  // vec3 position
  static constexpr GLuint kColourAttribute = 1;    // vec4 colour, normalised bytes
  static constexpr GLint kSpriteUnit = 0;          // texture unit the sprite is bound to
  static constexpr GLsizei kQuadCorners = 4;       // vertices of a quad's triangle strip

  explicit PointSpriteProgram(SpriteShape shape = SpriteShape::POINT) : shape_(shape) {}

  // Compiles and links the program. Throws std::runtime_error with the shader's or the link's
  // log when either fails, having deleted what it made.
  void make(const glcore::Functions& gl);
  void free(const glcore::Functions& gl);  // deletes the program; nothing when there is none

  // Binds the program and sets what stays the same for the whole frame: camera matrices, the
  // range of point sizes a sprite is held within, and the viewport's width and height (all in
  // pixels; a point sprite is only held within the range's bottom and top, a quad within its
  // bottom, and only a quad reads the viewport).
  void use(const glcore::Functions& gl, const camera::Matrix& projection,
           const camera::Matrix& modelview, const float pointSizeRange[2], int viewportWidth,
           int viewportHeight) const;
  // Size in pixels of the sprites drawn next, before the distance attenuation.
  void setPointSize(const glcore::Functions& gl, float pointSize) const;

  GLuint name() const { return program_; }
  SpriteShape shape() const { return shape_; }

 private:
  SpriteShape shape_;
  GLuint program_ = 0;
  GLint projection_ = -1;
  GLint modelview_ = -1;
  GLint pointSize_ = -1;
  GLint pointSizeRange_ = -1;
  GLint attenuation_ = -1;
  GLint viewport_ = -1;  // the quad program's only
};
