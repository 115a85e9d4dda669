#include "GLAccess.h"

#if defined(_WIN32)
#include "platform/gl/WglProcAddress.h"
#endif

namespace glstate {
namespace gl {

#if defined(_WIN32)

namespace {

// An entry point of the current context; null when it has none.
template <typename Function>
Function lookUp(const char* name) {
  return glwin::procAddress<Function>(name);
}

// The three entry points of the context current when they were looked up; a snapshot of another
// context looks them up again.
struct LaterEntryPoints {
  HGLRC context = nullptr;
  PFNGLACTIVETEXTUREPROC activeTexture = nullptr;
  PFNGLCLIENTACTIVETEXTUREPROC clientActiveTexture = nullptr;
  PFNGLGETVERTEXATTRIBIVPROC getVertexAttribiv = nullptr;
};

const LaterEntryPoints& current() {
  static LaterEntryPoints entries;
  const HGLRC context = wglGetCurrentContext();
  if (entries.context != context) {
    entries.context = context;
    entries.activeTexture = lookUp<PFNGLACTIVETEXTUREPROC>("glActiveTexture");
    entries.clientActiveTexture = lookUp<PFNGLCLIENTACTIVETEXTUREPROC>("glClientActiveTexture");
    entries.getVertexAttribiv = lookUp<PFNGLGETVERTEXATTRIBIVPROC>("glGetVertexAttribiv");
  }
  return entries;
}

}  // namespace

void activeTexture(GLenum unit) {
  if (current().activeTexture) current().activeTexture(unit);
}

void clientActiveTexture(GLenum unit) {
  if (current().clientActiveTexture) current().clientActiveTexture(unit);
}

void getVertexAttribiv(GLuint index, GLenum name, GLint* value) {
  if (current().getVertexAttribiv) current().getVertexAttribiv(index, name, value);
}

#else

void activeTexture(GLenum unit) { glActiveTexture(unit); }
void clientActiveTexture(GLenum unit) { glClientActiveTexture(unit); }
void getVertexAttribiv(GLuint index, GLenum name, GLint* value) {
  glGetVertexAttribiv(index, name, value);
}

#endif

}  // namespace gl
}  // namespace glstate
