// The OpenGL entry points beyond 1.1 that the core-profile renderer and the FFGL 2 adapter call,
// in a table each user fills with the host's context current (libepoxy on Linux,
// wglGetProcAddress on Windows, where opengl32 exports only OpenGL 1.1), and the names beyond
// 1.1 they use. OpenGL 1.1 functions are called directly, as everywhere else.
#pragma once

#include <cstddef>
#include <string>

#include "platform/gl/GL.h"

#ifndef APIENTRY
#define APIENTRY
#endif

namespace glcore {

constexpr int kRequiredMajor = 4;  // the context version the table's users need: 4.1
constexpr int kRequiredMinor = 1;

// Names beyond OpenGL 1.1, with the values OpenGL gives them.
constexpr GLenum FRAGMENT_SHADER = 0x8B30;
constexpr GLenum VERTEX_SHADER = 0x8B31;
constexpr GLenum COMPILE_STATUS = 0x8B81;
constexpr GLenum LINK_STATUS = 0x8B82;
constexpr GLenum INFO_LOG_LENGTH = 0x8B84;
constexpr GLenum ARRAY_BUFFER = 0x8892;
constexpr GLenum UNIFORM_BUFFER = 0x8A11;
constexpr GLenum DRAW_INDIRECT_BUFFER = 0x8F3F;
constexpr GLenum PIXEL_PACK_BUFFER = 0x88EB;
constexpr GLenum PIXEL_UNPACK_BUFFER = 0x88EC;
constexpr GLenum TRANSFORM_FEEDBACK_BUFFER = 0x8C8E;
constexpr GLenum COPY_READ_BUFFER = 0x8F36;
constexpr GLenum COPY_WRITE_BUFFER = 0x8F37;
constexpr GLenum STREAM_DRAW = 0x88E0;
constexpr GLbitfield MAP_WRITE_BIT = 0x0002;
constexpr GLbitfield MAP_INVALIDATE_BUFFER_BIT = 0x0008;
constexpr GLenum TEXTURE0 = 0x84C0;
constexpr GLenum MAX_TEXTURE_IMAGE_UNITS = 0x8872;
constexpr GLenum TEXTURE_3D = 0x806F;
constexpr GLenum TEXTURE_1D_ARRAY = 0x8C18;
constexpr GLenum TEXTURE_2D_ARRAY = 0x8C1A;
constexpr GLenum TEXTURE_RECTANGLE = 0x84F5;
constexpr GLenum TEXTURE_CUBE_MAP = 0x8513;
constexpr GLenum TEXTURE_CUBE_MAP_ARRAY = 0x9009;
constexpr GLenum TEXTURE_BUFFER = 0x8C2A;
constexpr GLenum TEXTURE_2D_MULTISAMPLE = 0x9100;
constexpr GLenum TEXTURE_2D_MULTISAMPLE_ARRAY = 0x9102;
constexpr GLenum TEXTURE_BASE_LEVEL = 0x813C;
constexpr GLenum TEXTURE_MAX_LEVEL = 0x813D;
constexpr GLenum PROGRAM_POINT_SIZE = 0x8642;
constexpr GLenum FUNC_ADD = 0x8006;
constexpr GLenum FRAMEBUFFER = 0x8D40;

using GLchar = char;
using GLsizeiptr = std::ptrdiff_t;
using GLintptr = std::ptrdiff_t;

// Entry points, named as OpenGL names them without the gl prefix; every one is set by load.
struct Functions {
  // Shaders and programs
  GLuint(APIENTRY* createShader)(GLenum type) = nullptr;
  void(APIENTRY* shaderSource)(GLuint shader, GLsizei count, const GLchar* const* text,
                               const GLint* length) = nullptr;
  void(APIENTRY* compileShader)(GLuint shader) = nullptr;
  void(APIENTRY* getShaderiv)(GLuint shader, GLenum name, GLint* value) = nullptr;
  void(APIENTRY* getShaderInfoLog)(GLuint shader, GLsizei size, GLsizei* length,
                                   GLchar* log) = nullptr;
  void(APIENTRY* deleteShader)(GLuint shader) = nullptr;
  GLuint(APIENTRY* createProgram)() = nullptr;
  void(APIENTRY* attachShader)(GLuint program, GLuint shader) = nullptr;
  void(APIENTRY* detachShader)(GLuint program, GLuint shader) = nullptr;
  void(APIENTRY* linkProgram)(GLuint program) = nullptr;
  void(APIENTRY* getProgramiv)(GLuint program, GLenum name, GLint* value) = nullptr;
  void(APIENTRY* getProgramInfoLog)(GLuint program, GLsizei size, GLsizei* length,
                                    GLchar* log) = nullptr;
  void(APIENTRY* deleteProgram)(GLuint program) = nullptr;
  void(APIENTRY* useProgram)(GLuint program) = nullptr;
  GLint(APIENTRY* getUniformLocation)(GLuint program, const GLchar* name) = nullptr;
  void(APIENTRY* uniform1i)(GLint location, GLint value) = nullptr;
  void(APIENTRY* uniform1f)(GLint location, GLfloat value) = nullptr;
  void(APIENTRY* uniform2f)(GLint location, GLfloat x, GLfloat y) = nullptr;
  void(APIENTRY* uniform3f)(GLint location, GLfloat x, GLfloat y, GLfloat z) = nullptr;
  void(APIENTRY* uniformMatrix4fv)(GLint location, GLsizei count, GLboolean transpose,
                                   const GLfloat* value) = nullptr;
  // Buffers and vertex arrays
  void(APIENTRY* genBuffers)(GLsizei count, GLuint* buffers) = nullptr;
  void(APIENTRY* deleteBuffers)(GLsizei count, const GLuint* buffers) = nullptr;
  void(APIENTRY* bindBuffer)(GLenum target, GLuint buffer) = nullptr;
  void(APIENTRY* bufferData)(GLenum target, GLsizeiptr size, const void* data,
                             GLenum usage) = nullptr;
  void*(APIENTRY* mapBufferRange)(GLenum target, GLintptr offset, GLsizeiptr length,
                                  GLbitfield access) = nullptr;
  GLboolean(APIENTRY* unmapBuffer)(GLenum target) = nullptr;
  void(APIENTRY* genVertexArrays)(GLsizei count, GLuint* arrays) = nullptr;
  void(APIENTRY* deleteVertexArrays)(GLsizei count, const GLuint* arrays) = nullptr;
  void(APIENTRY* bindVertexArray)(GLuint array) = nullptr;
  void(APIENTRY* enableVertexAttribArray)(GLuint index) = nullptr;
  void(APIENTRY* vertexAttribPointer)(GLuint index, GLint size, GLenum type, GLboolean normalized,
                                      GLsizei stride, const void* offset) = nullptr;
  void(APIENTRY* vertexAttribDivisor)(GLuint index, GLuint divisor) = nullptr;
  void(APIENTRY* drawArraysInstanced)(GLenum mode, GLint first, GLsizei count,
                                      GLsizei instances) = nullptr;
  // Textures, samplers, blending, framebuffers
  void(APIENTRY* activeTexture)(GLenum unit) = nullptr;
  void(APIENTRY* bindSampler)(GLuint unit, GLuint sampler) = nullptr;
  void(APIENTRY* blendEquation)(GLenum mode) = nullptr;
  void(APIENTRY* bindFramebuffer)(GLenum target, GLuint framebuffer) = nullptr;
  GLboolean(APIENTRY* isFramebuffer)(GLuint framebuffer) = nullptr;
};

// Fills the table from the current context. False when the context is older than 4.1 or lacks an
// entry point; problem then says which, and the table must not be used.
bool load(Functions& functions, std::string& problem);

}  // namespace glcore
