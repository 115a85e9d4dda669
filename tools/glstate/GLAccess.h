// How the snapshot reaches GL (internal to the library): the GL names, and the three entry points
// beyond OpenGL 1.1 it reads through. On Linux libepoxy serves both. On Windows, where opengl32
// exports only OpenGL 1.1, the names come from the system's GL headers and the three entry points
// are looked up in the current context with wglGetProcAddress, so that win-render can compare a
// plugin's state there as the Linux tools do.
#pragma once

#if defined(_WIN32)
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
// The GL headers follow windows.h, whose calling-convention macros they use.
#include <GL/gl.h>
#include <GL/glext.h>
#else
#include <epoxy/gl.h>
#endif

namespace glstate {
namespace gl {

void activeTexture(GLenum unit);        // glActiveTexture
void clientActiveTexture(GLenum unit);  // glClientActiveTexture; none in a core profile
void getVertexAttribiv(GLuint index, GLenum name, GLint* value);  // glGetVertexAttribiv

}  // namespace gl
}  // namespace glstate
