/*
 * Fills a caller's table of OpenGL function pointers for the context current on the calling
 * thread. load empties the table, checks the context's version and only then runs the platform's
 * fill, so a refused version never reaches the entry points. A single macro list drives both
 * versions of fill: a new entry point needs a line there as well as a member in Functions, or the
 * member stays null.
 */
#if !defined(_WIN32)
// libepoxy's header must come before any other GL header.
#include <epoxy/gl.h>
#endif

#include <cstdio>

#include "platform/gl/GLCoreFunctions.h"

#if defined(_WIN32)
#include "platform/gl/WglProcAddress.h"
#endif

// Every entry point of the table: its member and its OpenGL name without the gl prefix.
#define GLCORE_ENTRY_POINTS(ENTRY)                        \
  ENTRY(createShader, CreateShader)                       \
  ENTRY(shaderSource, ShaderSource)                       \
  ENTRY(compileShader, CompileShader)                     \
  ENTRY(getShaderiv, GetShaderiv)                         \
  ENTRY(getShaderInfoLog, GetShaderInfoLog)               \
  ENTRY(deleteShader, DeleteShader)                       \
  ENTRY(createProgram, CreateProgram)                     \
  ENTRY(attachShader, AttachShader)                       \
  ENTRY(detachShader, DetachShader)                       \
  ENTRY(linkProgram, LinkProgram)                         \
  ENTRY(getProgramiv, GetProgramiv)                       \
  ENTRY(getProgramInfoLog, GetProgramInfoLog)             \
  ENTRY(deleteProgram, DeleteProgram)                     \
  ENTRY(useProgram, UseProgram)                           \
  ENTRY(getUniformLocation, GetUniformLocation)           \
  ENTRY(uniform1i, Uniform1i)                             \
  ENTRY(uniform1f, Uniform1f)                             \
  ENTRY(uniform2f, Uniform2f)                             \
  ENTRY(uniform3f, Uniform3f)                             \
  ENTRY(uniformMatrix4fv, UniformMatrix4fv)               \
  ENTRY(genBuffers, GenBuffers)                           \
  ENTRY(deleteBuffers, DeleteBuffers)                     \
  ENTRY(bindBuffer, BindBuffer)                           \
  ENTRY(bufferData, BufferData)                           \
  ENTRY(mapBufferRange, MapBufferRange)                   \
  ENTRY(unmapBuffer, UnmapBuffer)                         \
  ENTRY(genVertexArrays, GenVertexArrays)                 \
  ENTRY(deleteVertexArrays, DeleteVertexArrays)           \
  ENTRY(bindVertexArray, BindVertexArray)                 \
  ENTRY(enableVertexAttribArray, EnableVertexAttribArray) \
  ENTRY(vertexAttribPointer, VertexAttribPointer)         \
  ENTRY(vertexAttribDivisor, VertexAttribDivisor)         \
  ENTRY(drawArraysInstanced, DrawArraysInstanced)         \
  ENTRY(activeTexture, ActiveTexture)                     \
  ENTRY(bindSampler, BindSampler)                         \
  ENTRY(blendEquation, BlendEquation)                     \
  ENTRY(bindFramebuffer, BindFramebuffer)                 \
  ENTRY(isFramebuffer, IsFramebuffer)

namespace glcore {
namespace {

// The context's version from its GL_VERSION text ("4.1 (Core Profile) Mesa ..."); an OpenGL ES
// text ("OpenGL ES 3.2 ...") or none reads as 0.0.
void contextVersion(int& major, int& minor) {
  major = minor = 0;
  const char* text = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  // Both numbers must parse. A text with only the first would leave major set and minor 0, so any
  // result but 2 resets the pair; "OpenGL ES 3.2" stops at its first letter and gives 0.0.
  if (!text || std::sscanf(text, "%d.%d", &major, &minor) != 2) major = minor = 0;
}

bool versionIsEnough(std::string& problem) {
  int major = 0, minor = 0;
  contextVersion(major, minor);
  // The minor version counts only when the majors are equal: with 4.1 required, 5.0 passes
  // although its minor is lower, while 4.0, 3.3 and the unreadable 0.0 fail.
  if (major > kRequiredMajor || (major == kRequiredMajor && minor >= kRequiredMinor)) return true;
  char text[96];
  std::snprintf(text, sizeof text, "needs an OpenGL %d.%d context, the host's is %d.%d",
                kRequiredMajor, kRequiredMinor, major, minor);
  problem = text;
  return false;
}

#if defined(_WIN32)

bool fill(Functions& functions, std::string& problem) {
// Each expansion casts the address to the member's own pointer type and looks up the full name, so
// CreateShader becomes "glCreateShader". The return inside the macro leaves fill at the first
// missing entry point, with the earlier members already set and the later ones still null.
#define GLCORE_RESOLVE(member, name)                                             \
  functions.member = glwin::procAddress<decltype(functions.member)>("gl" #name); \
  if (!functions.member) {                                                       \
    problem = "the host's OpenGL context lacks gl" #name;                        \
    return false;                                                                \
  }
  GLCORE_ENTRY_POINTS(GLCORE_RESOLVE)
#undef GLCORE_RESOLVE
  return true;
}

#else

// libepoxy resolves each entry point on its first call, for whichever context is current then; the
// table's entries call through it.
bool fill(Functions& functions, std::string&) {
// The lambda captures nothing, so it converts to a plain function pointer, and the member's type
// fixes its parameter types. No OpenGL function is called while the table is being filled.
#define GLCORE_FORWARD(member, name) \
  functions.member = [](auto... arguments) { return gl##name(arguments...); };
  GLCORE_ENTRY_POINTS(GLCORE_FORWARD)
#undef GLCORE_FORWARD
  return true;
}

#endif

}  // namespace

// problem is written only on failure; after a success it keeps whatever the caller had in it.
bool load(Functions& functions, std::string& problem) {
  functions = Functions{};
  if (!versionIsEnough(problem)) return false;
  if (fill(functions, problem)) return true;
  // Drops the members set before fill gave up, so that a failed load leaves every pointer null
  // rather than a partly usable table.
  functions = Functions{};
  return false;
}

}  // namespace glcore
