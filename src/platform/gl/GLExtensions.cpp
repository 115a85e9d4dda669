/*
 * Forwards a few OpenGL calls to the host's context and skips those the context does not offer, so
 * callers need no checks of their own. The Windows half looks up function pointers, while the
 * other half asks epoxy once what is supported. Both keep their answers in function-local statics
 * for the whole process, so the first call to each function must come with a GL context current.
 */
#include "platform/gl/GLExtensions.h"

#if defined(_WIN32)

#include <cstdio>
#include <cstring>

#include "platform/gl/GL.h"
#include "platform/gl/WglProcAddress.h"

namespace glext {
namespace {

typedef void(APIENTRY* PointParameterfvProc)(GLenum, const GLfloat*);
typedef void(APIENTRY* BindFramebufferProc)(GLenum, GLuint);
typedef void(APIENTRY* BindBufferProc)(GLenum, GLuint);

// OpenGL 2.1 made pixel buffers core; before, ARB_pixel_buffer_object offered them.
bool pixelBuffersOffered() {
  const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  int major = 0, minor = 0;
  // A version string starting "2.1" passes here; "1.5" falls through to the extension list.
  if (version && std::sscanf(version, "%d.%d", &major, &minor) == 2 &&
      (major > 2 || (major == 2 && minor >= 1)))
    return true;
  const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
  return extensions && std::strstr(extensions, "GL_ARB_pixel_buffer_object") != nullptr;
}

// glBindBuffer when the context has pixel buffers, else null.
BindBufferProc pixelBufferBinder() {
  // A null result is kept too, so the lookup is never repeated.
  static BindBufferProc proc =
      pixelBuffersOffered() ? glwin::procAddress<BindBufferProc>("glBindBuffer") : nullptr;
  return proc;
}

}  // namespace

void pointParameterfv(unsigned int pname, const float* params) {
  static PointParameterfvProc proc = glwin::procAddress<PointParameterfvProc>("glPointParameterfv");
  if (proc) proc(pname, params);
}

void bindFramebufferEXT(unsigned int target, unsigned int framebuffer) {
  static BindFramebufferProc proc = glwin::procAddress<BindFramebufferProc>("glBindFramebufferEXT");
  if (proc) proc(target, framebuffer);
}

unsigned int pixelUnpackBufferBinding() {
  GLint buffer = 0;
  // Without pixel buffers the query would be an invalid enum and raise a GL error in the host's
  // context; skipping it leaves 0.
  if (pixelBufferBinder()) glGetIntegerv(GL_PIXEL_UNPACK_BUFFER_BINDING, &buffer);
  return static_cast<unsigned int>(buffer);
}

void bindPixelUnpackBuffer(unsigned int buffer) {
  if (BindBufferProc proc = pixelBufferBinder()) proc(GL_PIXEL_UNPACK_BUFFER, buffer);
}

}  // namespace glext

#else

#include <epoxy/gl.h>

namespace glext {
namespace {

// Asking epoxy walks the whole extension list, too slow for once a frame; the answers belong to
// the driver, so the first context's answers serve for the process, as on Windows.
struct Support {
  // epoxy gives the version as ten times major plus minor, so 14 means 1.4 and 30 means 3.0.
  bool pointParameters = epoxy_gl_version() >= 14;
  bool framebufferEXT = epoxy_has_gl_extension("GL_EXT_framebuffer_object");
  bool framebufferCore = epoxy_gl_version() >= 30;
  bool pixelBuffers =
      epoxy_gl_version() >= 21 || epoxy_has_gl_extension("GL_ARB_pixel_buffer_object");
};

const Support& support() {
  static const Support answers;
  return answers;
}

}  // namespace

void pointParameterfv(unsigned int pname, const float* params) {
  if (support().pointParameters) glPointParameterfv(pname, params);
}

void bindFramebufferEXT(unsigned int target, unsigned int framebuffer) {
  // The EXT entry point is preferred; the core one serves contexts of 3.0 or later that do not
  // list the extension.
  if (support().framebufferEXT)
    glBindFramebufferEXT(target, framebuffer);
  else if (support().framebufferCore)
    glBindFramebuffer(target, framebuffer);
}

unsigned int pixelUnpackBufferBinding() {
  GLint buffer = 0;
  if (support().pixelBuffers) glGetIntegerv(GL_PIXEL_UNPACK_BUFFER_BINDING, &buffer);
  return static_cast<unsigned int>(buffer);
}

void bindPixelUnpackBuffer(unsigned int buffer) {
  if (support().pixelBuffers) glBindBuffer(GL_PIXEL_UNPACK_BUFFER, buffer);
}

}  // namespace glext

#endif
