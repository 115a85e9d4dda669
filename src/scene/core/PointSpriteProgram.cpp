#include "scene/core/PointSpriteProgram.h"

#include <stdexcept>
#include <string>
#include <vector>

#include "scene/Lens.h"

namespace {

// What both shapes' vertex shaders share: the vertex, the camera and the fixed-function
// point-size rule, by which the eye-space distance d shrinks a sprite of size s to
// s * sqrt(1 / (c + l * d + q * d * d)) pixels.
const char* const kVertexCommon = R"(#version 410 core
layout(location = 0) in vec3 position;
layout(location = 1) in vec4 colour;
uniform mat4 projection;
uniform mat4 modelview;
uniform float pointSize;
uniform vec2 pointSizeRange;
uniform vec3 attenuation;
out vec4 tint;
float attenuatedSize(vec4 eye) {
  float d = length(eye.xyz);
  float shrink = sqrt(1.0 / (attenuation.x + attenuation.y * d + attenuation.z * d * d));
  return pointSize * shrink;
}
)";

// A point sprite, held within the range of point sizes, as the fixed-function pipeline holds it.
const char* const kPointVertexMain = R"(
void main() {
  vec4 eye = modelview * vec4(position, 1.0);
  gl_Position = projection * eye;
  gl_PointSize = clamp(attenuatedSize(eye), pointSizeRange.x, pointSizeRange.y);
  tint = colour;
}
)";

// Corner gl_VertexID (0 bottom left, 1 bottom right, 2 top left, 3 top right) of the square a
// point sprite of the same size would cover: the centre moved by half the size in pixels, in
// clip space, and the sprite's coordinate there as gl_PointCoord has it (origin at the top left).
// Only the bottom of the range holds it.
const char* const kQuadVertexMain = R"(
uniform vec2 viewport;
out vec2 spriteCoord;
void main() {
  vec4 eye = modelview * vec4(position, 1.0);
  vec4 centre = projection * eye;
  float size = max(attenuatedSize(eye), pointSizeRange.x);
  vec2 corner = vec2(float(gl_VertexID & 1), float(gl_VertexID >> 1)) * 2.0 - 1.0;
  gl_Position = vec4(centre.xy + corner * (size / viewport) * centre.w, centre.zw);
  spriteCoord = vec2(0.5 + 0.5 * corner.x, 0.5 - 0.5 * corner.y);
  tint = colour;
}
)";

// The sprite's texel times the record's colour, as the fixed-function texture environment
// GL_MODULATE makes it; sampled at the point coordinate, or at the quad's.
const char* const kFragmentCommon = R"(#version 410 core
uniform sampler2D sprite;
in vec4 tint;
layout(location = 0) out vec4 fragmentColour;
)";
const char* const kPointFragmentMain = R"(
void main() {
  fragmentColour = texture(sprite, gl_PointCoord) * tint;
}
)";
const char* const kQuadFragmentMain = R"(
in vec2 spriteCoord;
void main() {
  fragmentColour = texture(sprite, spriteCoord) * tint;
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

// A compiled shader of the common part and the shape's main; throws with its log when it does not
// compile.
GLuint compile(const glcore::Functions& gl, GLenum type, const char* common, const char* main,
               const char* what) {
  const GLuint shader = gl.createShader(type);
  const char* const parts[2] = {common, main};
  gl.shaderSource(shader, 2, parts, nullptr);
  gl.compileShader(shader);
  GLint compiled = GL_FALSE;
  gl.getShaderiv(shader, glcore::COMPILE_STATUS, &compiled);
  if (compiled == GL_TRUE) return shader;
  const std::string message =
      std::string("the ") + what + " does not compile: " + shaderLog(gl, shader);
  gl.deleteShader(shader);
  throw std::runtime_error(message);
}

}  // namespace

void PointSpriteProgram::make(const glcore::Functions& gl) {
  free(gl);
  const bool quads = shape_ == SpriteShape::QUAD;
  const GLuint vertex = compile(gl, glcore::VERTEX_SHADER, kVertexCommon,
                                quads ? kQuadVertexMain : kPointVertexMain, "vertex shader");
  GLuint fragment = 0;
  try {
    fragment = compile(gl, glcore::FRAGMENT_SHADER, kFragmentCommon,
                       quads ? kQuadFragmentMain : kPointFragmentMain, "fragment shader");
  } catch (...) {
    gl.deleteShader(vertex);
    throw;
  }
  program_ = gl.createProgram();
  gl.attachShader(program_, vertex);
  gl.attachShader(program_, fragment);
  gl.linkProgram(program_);
  gl.detachShader(program_, vertex);
  gl.detachShader(program_, fragment);
  gl.deleteShader(vertex);
  gl.deleteShader(fragment);
  GLint linked = GL_FALSE;
  gl.getProgramiv(program_, glcore::LINK_STATUS, &linked);
  if (linked != GL_TRUE) {
    const std::string message =
        "the point-sprite program does not link: " + programLog(gl, program_);
    free(gl);
    throw std::runtime_error(message);
  }
  projection_ = gl.getUniformLocation(program_, "projection");
  modelview_ = gl.getUniformLocation(program_, "modelview");
  pointSize_ = gl.getUniformLocation(program_, "pointSize");
  pointSizeRange_ = gl.getUniformLocation(program_, "pointSizeRange");
  attenuation_ = gl.getUniformLocation(program_, "attenuation");
  viewport_ = gl.getUniformLocation(program_, "viewport");
  gl.useProgram(program_);
  gl.uniform1i(gl.getUniformLocation(program_, "sprite"), kSpriteUnit);
  gl.useProgram(0);
}

void PointSpriteProgram::free(const glcore::Functions& gl) {
  if (program_ != 0) gl.deleteProgram(program_);
  program_ = 0;
  projection_ = modelview_ = pointSize_ = pointSizeRange_ = attenuation_ = viewport_ = -1;
}

void PointSpriteProgram::use(const glcore::Functions& gl, const camera::Matrix& projection,
                             const camera::Matrix& modelview, const float pointSizeRange[2],
                             int viewportWidth, int viewportHeight) const {
  gl.useProgram(program_);
  gl.uniformMatrix4fv(projection_, 1, GL_FALSE, projection.data());
  gl.uniformMatrix4fv(modelview_, 1, GL_FALSE, modelview.data());
  gl.uniform2f(pointSizeRange_, pointSizeRange[0], pointSizeRange[1]);
  gl.uniform3f(attenuation_, lens::kPointAttenuation[0], lens::kPointAttenuation[1],
               lens::kPointAttenuation[2]);
  if (viewport_ >= 0)
    gl.uniform2f(viewport_, static_cast<float>(viewportWidth), static_cast<float>(viewportHeight));
}

void PointSpriteProgram::setPointSize(const glcore::Functions& gl, float pointSize) const {
  gl.uniform1f(pointSize_, pointSize);
}
