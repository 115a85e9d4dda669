// The entry points beyond OpenGL 1.1 that the host tool and its test plugins call, for Windows,
// where opengl32 exports only OpenGL 1.1. Each call looks its function up in the context current
// then: one process makes contexts of both profiles in turn, calls may come from several
// threads, and wglGetProcAddress answers per context; a lookup costs far less than the call.
#include "headless/HostGL.h"
#include "platform/gl/WglProcAddress.h"

// A function the context lacks makes the call do nothing and answer 0, as a call without a
// current context does.
#define SPARKFALL_FORWARD(result, name, parameters, arguments)      \
  result APIENTRY gl##name parameters {                             \
    using Function = result(APIENTRY*) parameters;                  \
    const auto function = glwin::procAddress<Function>("gl" #name); \
    return function ? function arguments : static_cast<result>(0);  \
  }

// The host tool's own calls.
SPARKFALL_FORWARD(void, BindFramebuffer, (GLenum target, GLuint name), (target, name))
SPARKFALL_FORWARD(void, UseProgram, (GLuint program), (program))
SPARKFALL_FORWARD(void, BindVertexArray, (GLuint array), (array))
SPARKFALL_FORWARD(void, BindBuffer, (GLenum target, GLuint buffer), (target, buffer))
SPARKFALL_FORWARD(void, ActiveTexture, (GLenum unit), (unit))
SPARKFALL_FORWARD(void, BindSampler, (GLuint unit, GLuint sampler), (unit, sampler))
SPARKFALL_FORWARD(void, BlendEquation, (GLenum mode), (mode))
// check's GL-side groups: the debug output, the object census, the host's framebuffer read back.
SPARKFALL_FORWARD(void, DebugMessageCallback, (GLDEBUGPROC callback, const void* data),
                  (callback, data))
SPARKFALL_FORWARD(void, DebugMessageControl,
                  (GLenum source, GLenum type, GLenum severity, GLsizei count, const GLuint* ids,
                   GLboolean enabled),
                  (source, type, severity, count, ids, enabled))
SPARKFALL_FORWARD(const GLubyte*, GetStringi, (GLenum name, GLuint index), (name, index))
SPARKFALL_FORWARD(GLboolean, IsBuffer, (GLuint name), (name))
SPARKFALL_FORWARD(GLboolean, IsVertexArray, (GLuint name), (name))
SPARKFALL_FORWARD(GLboolean, IsProgram, (GLuint name), (name))
SPARKFALL_FORWARD(GLboolean, IsShader, (GLuint name), (name))
SPARKFALL_FORWARD(GLboolean, IsSampler, (GLuint name), (name))
SPARKFALL_FORWARD(GLboolean, IsFramebuffer, (GLuint name), (name))
SPARKFALL_FORWARD(GLboolean, IsRenderbuffer, (GLuint name), (name))
SPARKFALL_FORWARD(void, GetFramebufferAttachmentParameteriv,
                  (GLenum target, GLenum attachment, GLenum name, GLint* value),
                  (target, attachment, name, value))
SPARKFALL_FORWARD(void, BindRenderbuffer, (GLenum target, GLuint name), (target, name))
SPARKFALL_FORWARD(void, GetRenderbufferParameteriv, (GLenum target, GLenum name, GLint* value),
                  (target, name, value))

// What the test plugins draw with besides.
SPARKFALL_FORWARD(GLuint, CreateShader, (GLenum type), (type))
SPARKFALL_FORWARD(void, ShaderSource,
                  (GLuint shader, GLsizei count, const GLchar* const* text, const GLint* length),
                  (shader, count, text, length))
SPARKFALL_FORWARD(void, CompileShader, (GLuint shader), (shader))
SPARKFALL_FORWARD(void, GetShaderiv, (GLuint shader, GLenum name, GLint* value),
                  (shader, name, value))
SPARKFALL_FORWARD(void, DeleteShader, (GLuint shader), (shader))
SPARKFALL_FORWARD(GLuint, CreateProgram, (), ())
SPARKFALL_FORWARD(void, AttachShader, (GLuint program, GLuint shader), (program, shader))
SPARKFALL_FORWARD(void, DetachShader, (GLuint program, GLuint shader), (program, shader))
SPARKFALL_FORWARD(void, LinkProgram, (GLuint program), (program))
SPARKFALL_FORWARD(void, GetProgramiv, (GLuint program, GLenum name, GLint* value),
                  (program, name, value))
SPARKFALL_FORWARD(void, DeleteProgram, (GLuint program), (program))
SPARKFALL_FORWARD(GLint, GetUniformLocation, (GLuint program, const GLchar* name), (program, name))
SPARKFALL_FORWARD(void, Uniform3f, (GLint location, GLfloat x, GLfloat y, GLfloat z),
                  (location, x, y, z))
SPARKFALL_FORWARD(void, Uniform4f, (GLint location, GLfloat x, GLfloat y, GLfloat z, GLfloat w),
                  (location, x, y, z, w))
SPARKFALL_FORWARD(void, Uniform1i, (GLint location, GLint x), (location, x))
SPARKFALL_FORWARD(void, Uniform2f, (GLint location, GLfloat x, GLfloat y), (location, x, y))
SPARKFALL_FORWARD(void, GenBuffers, (GLsizei count, GLuint* buffers), (count, buffers))
SPARKFALL_FORWARD(void, DeleteBuffers, (GLsizei count, const GLuint* buffers), (count, buffers))
SPARKFALL_FORWARD(void, BufferData,
                  (GLenum target, GLsizeiptr size, const void* data, GLenum usage),
                  (target, size, data, usage))
SPARKFALL_FORWARD(void, GenVertexArrays, (GLsizei count, GLuint* arrays), (count, arrays))
SPARKFALL_FORWARD(void, DeleteVertexArrays, (GLsizei count, const GLuint* arrays), (count, arrays))
SPARKFALL_FORWARD(void, EnableVertexAttribArray, (GLuint index), (index))
SPARKFALL_FORWARD(void, VertexAttribPointer,
                  (GLuint index, GLint size, GLenum type, GLboolean normalized, GLsizei stride,
                   const void* offset),
                  (index, size, type, normalized, stride, offset))
