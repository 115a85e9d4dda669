// The core-profile program that draws the show's points: the camera applied in the vertex shader
// with the fixed-function point-size rule, and the sprite, sampled at the point coordinate,
// tinted by the record's colour in the fragment shader.
#pragma once

#include "platform/gl/GLCoreFunctions.h"
#include "scene/core/CameraMatrices.h"

class PointSpriteProgram {
 public:
  static constexpr GLuint kPositionAttribute = 0;  // vec3 position
  static constexpr GLuint kColourAttribute = 1;    // vec4 colour, normalised bytes
  static constexpr GLint kSpriteUnit = 0;          // texture unit the sprite is bound to

  // Compiles and links the program. Throws std::runtime_error with the shader's or the link's
  // log when either fails, having deleted what it made.
  void make(const glcore::Functions& gl);
  void free(const glcore::Functions& gl);  // deletes the program; nothing when there is none

  // Binds the program and sets what stays the same for the whole frame: camera matrices and
  // the implementation's range of point sizes, in pixels.
  void use(const glcore::Functions& gl, const camera::Matrix& projection,
           const camera::Matrix& modelview, const float pointSizeRange[2]) const;
  // Size in pixels of the points drawn next, before the distance attenuation.
  void setPointSize(const glcore::Functions& gl, float pointSize) const;

  GLuint name() const { return program_; }

 private:
  GLuint program_ = 0;
  GLint projection_ = -1;
  GLint modelview_ = -1;
  GLint pointSize_ = -1;
  GLint pointSizeRange_ = -1;
  GLint attenuation_ = -1;
};
