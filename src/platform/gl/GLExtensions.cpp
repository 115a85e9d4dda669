#include "platform/gl/GLExtensions.h"

#if defined(_WIN32)

#include "platform/gl/GL.h"
#include "platform/gl/WglProcAddress.h"

namespace glext {
namespace {

typedef void(APIENTRY* PointParameterfvProc)(GLenum, const GLfloat*);
typedef void(APIENTRY* BindFramebufferProc)(GLenum, GLuint);

}  // namespace

void pointParameterfv(unsigned int pname, const float* params) {
  static PointParameterfvProc proc = glwin::procAddress<PointParameterfvProc>("glPointParameterfv");
  if (proc) proc(pname, params);
}

void bindFramebufferEXT(unsigned int target, unsigned int framebuffer) {
  static BindFramebufferProc proc = glwin::procAddress<BindFramebufferProc>("glBindFramebufferEXT");
  if (proc) proc(target, framebuffer);
}

}  // namespace glext

#else

#include <epoxy/gl.h>

namespace glext {
namespace {

// Asking epoxy walks the whole extension list, too slow for once a frame; the answers belong to
// the driver, so the first context's answers serve for the process, as on Windows.
struct Support {
  bool pointParameters = epoxy_gl_version() >= 14;
  bool framebufferEXT = epoxy_has_gl_extension("GL_EXT_framebuffer_object");
  bool framebufferCore = epoxy_gl_version() >= 30;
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
  if (support().framebufferEXT)
    glBindFramebufferEXT(target, framebuffer);
  else if (support().framebufferCore)
    glBindFramebuffer(target, framebuffer);
}

}  // namespace glext

#endif
