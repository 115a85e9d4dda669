/*
 * Owns the GL program that draws point sprites. make compiles and links it and looks up its
 * uniforms; for each frame, use makes it current and sets the camera, size range and attenuation,
 * after which setPointSize may be called as often as the size changes. Uniform writes go to the
 * current program, so setPointSize depends on use having run with no other program bound since.
 * The GL objects are released by free, which needs the same context.
 */
#include "scene/core/PointSpriteProgram.h"

#include <stdexcept>
#include <string>
#include <vector>

#include "scene/Lens.h"

namespace {

// The fixed-function camera and point-size rule: the eye-space distance d shrinks a point of
// size s to s * sqrt(1 / (c + l * d + q * d * d)), within the implementation's range.
const char* const kVertexShader = R"(#version 410 core
layout(location = 0) in vec3 position;
layout(location = 1) in vec4 colour;
uniform mat4 projection;
uniform mat4 modelview;
uniform float pointSize;
uniform vec2 pointSizeRange;
uniform vec3 attenuation;
out vec4 tint;
void main() {
  vec4 eye = modelview * vec4(position, 1.0);
  gl_Position = projection * eye;
  float d = length(eye.xyz);
  float shrink = sqrt(1.0 / (attenuation.x + attenuation.y * d + attenuation.z * d * d));
  gl_PointSize = clamp(pointSize * shrink, pointSizeRange.x, pointSizeRange.y);
  tint = colour;
}
)";

// The sprite's texel times the record's colour, as the fixed-function texture environment
// GL_MODULATE makes it.
const char* const kFragmentShader = R"(#version 410 core
uniform sampler2D sprite;
in vec4 tint;
layout(location = 0) out vec4 fragmentColour;
void main() {
  fragmentColour = texture(sprite, gl_PointCoord) * tint;
}
)";

// The info log of a shader or a program, read through that kind of object's two entry points.
template <typename GetInteger, typename GetLog>
std::string infoLog(GLuint object, GetInteger getInteger, GetLog getLog) {
  GLint length = 0;
  getInteger(object, glcore::INFO_LOG_LENGTH, &length);
  // The reported length counts the terminating null. At least one zeroed char is kept, so an
  // object without a log yields an empty string.
  std::vector<char> log(static_cast<size_t>(length > 1 ? length : 1), '\0');
  getLog(object, static_cast<GLsizei>(log.size()), nullptr, log.data());
  return log.data();
}

std::string shaderLog(const glcore::Functions& gl, GLuint shader) {
  return infoLog(shader, gl.getShaderiv, gl.getShaderInfoLog);
}

std::string programLog(const glcore::Functions& gl, GLuint program) {
  return infoLog(program, gl.getProgramiv, gl.getProgramInfoLog);
}

// A compiled shader; throws with its log when it does not compile.
GLuint compile(const glcore::Functions& gl, GLenum type, const char* source, const char* what) {
  const GLuint shader = gl.createShader(type);
  gl.shaderSource(shader, 1, &source, nullptr);
  gl.compileShader(shader);
  GLint compiled = GL_FALSE;
  gl.getShaderiv(shader, glcore::COMPILE_STATUS, &compiled);
  if (compiled == GL_TRUE) return shader;
  // The log has to be read before the shader that holds it is deleted.
  const std::string message =
      std::string("the ") + what + " does not compile: " + shaderLog(gl, shader);
  gl.deleteShader(shader);
  throw std::runtime_error(message);
}

}  // namespace

void PointSpriteProgram::make(const glcore::Functions& gl) {
  // Drops the program of an earlier make, so calling this again does not leak it.
  free(gl);
  const GLuint vertex = compile(gl, glcore::VERTEX_SHADER, kVertexShader, "vertex shader");
  GLuint fragment = 0;
  try {
    fragment = compile(gl, glcore::FRAGMENT_SHADER, kFragmentShader, "fragment shader");
  } catch (...) {
    // compile has already deleted the failed fragment shader, which leaves only the vertex shader
    // to clean up.
    gl.deleteShader(vertex);
    throw;
  }
  program_ = gl.createProgram();
  gl.attachShader(program_, vertex);
  gl.attachShader(program_, fragment);
  gl.linkProgram(program_);
  // The linked program no longer needs its shaders. Deleting one while it is still attached would
  // only mark it for deletion, so both are detached first.
  gl.detachShader(program_, vertex);
  gl.detachShader(program_, fragment);
  gl.deleteShader(vertex);
  gl.deleteShader(fragment);
  GLint linked = GL_FALSE;
  gl.getProgramiv(program_, glcore::LINK_STATUS, &linked);
  if (linked != GL_TRUE) {
    const std::string message =
        "the point-sprite program does not link: " + programLog(gl, program_);
    // The message above already holds the log, which is lost with the program. free also sets
    // program_ back to 0, so a failed make leaves the object empty.
    free(gl);
    throw std::runtime_error(message);
  }
  projection_ = gl.getUniformLocation(program_, "projection");
  modelview_ = gl.getUniformLocation(program_, "modelview");
  pointSize_ = gl.getUniformLocation(program_, "pointSize");
  pointSizeRange_ = gl.getUniformLocation(program_, "pointSizeRange");
  attenuation_ = gl.getUniformLocation(program_, "attenuation");
  // The sampler's unit is stored in the program and never changes, so it is set once here; the
  // program must be current for that.
  gl.useProgram(program_);
  gl.uniform1i(gl.getUniformLocation(program_, "sprite"), kSpriteUnit);
  gl.useProgram(0);
}

void PointSpriteProgram::free(const glcore::Functions& gl) {
  if (program_ != 0) gl.deleteProgram(program_);
  program_ = 0;
  // GL silently ignores writes to uniform location -1.
  projection_ = modelview_ = pointSize_ = pointSizeRange_ = attenuation_ = -1;
}

void PointSpriteProgram::use(const glcore::Functions& gl, const camera::Matrix& projection,
                             const camera::Matrix& modelview, const float pointSizeRange[2]) const {
  gl.useProgram(program_);
  // GL_FALSE means no transposing: the matrices are already column-major.
  gl.uniformMatrix4fv(projection_, 1, GL_FALSE, projection.data());
  gl.uniformMatrix4fv(modelview_, 1, GL_FALSE, modelview.data());
  gl.uniform2f(pointSizeRange_, pointSizeRange[0], pointSizeRange[1]);
  // These are the constant, linear and quadratic terms of the shader's distance rule. With terms
  // 0, 0 and 1, a point of size 8 at distance 2 shrinks by sqrt(1 / 4) to 4, before clamping to
  // the range.
  gl.uniform3f(attenuation_, lens::kPointAttenuation[0], lens::kPointAttenuation[1],
               lens::kPointAttenuation[2]);
}

void PointSpriteProgram::setPointSize(const glcore::Functions& gl, float pointSize) const {
  gl.uniform1f(pointSize_, pointSize);
}
