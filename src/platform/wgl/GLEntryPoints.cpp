// The entry points beyond OpenGL 1.1 that the host tool calls, for Windows, where opengl32
// exports only OpenGL 1.1. Each looks its function up in the context current at the call: one
// process may make contexts of both profiles in turn, and wglGetProcAddress answers per context.
#include "platform/gl/HostGL.h"
#include "platform/gl/WglProcAddress.h"

namespace {

// The function of that name in the current context, looked up again when the context changed.
template <typename Function>
class EntryPoint {
 public:
  explicit EntryPoint(const char* name) : name_(name) {}

  Function get() {
    const HGLRC context = wglGetCurrentContext();
    if (context != context_) {
      context_ = context;
      function_ = context ? glwin::procAddress<Function>(name_) : nullptr;
    }
    return function_;
  }

 private:
  const char* name_;
  HGLRC context_ = nullptr;
  Function function_ = nullptr;
};

}  // namespace

// A missing entry point makes the call do nothing, as a call without a current context does.
#define SPARKFALL_FORWARD(type, name, parameters, arguments)   \
  void APIENTRY name parameters {                              \
    static EntryPoint<type> entry(#name);                      \
    if (const type function = entry.get()) function arguments; \
  }

SPARKFALL_FORWARD(PFNGLBINDFRAMEBUFFERPROC, glBindFramebuffer, (GLenum target, GLuint name),
                  (target, name))
SPARKFALL_FORWARD(PFNGLUSEPROGRAMPROC, glUseProgram, (GLuint program), (program))
SPARKFALL_FORWARD(PFNGLBINDVERTEXARRAYPROC, glBindVertexArray, (GLuint array), (array))
SPARKFALL_FORWARD(PFNGLBINDBUFFERPROC, glBindBuffer, (GLenum target, GLuint buffer),
                  (target, buffer))
SPARKFALL_FORWARD(PFNGLACTIVETEXTUREPROC, glActiveTexture, (GLenum unit), (unit))
SPARKFALL_FORWARD(PFNGLBINDSAMPLERPROC, glBindSampler, (GLuint unit, GLuint sampler),
                  (unit, sampler))
SPARKFALL_FORWARD(PFNGLBLENDEQUATIONPROC, glBlendEquation, (GLenum mode), (mode))
