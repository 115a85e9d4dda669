// The OpenGL declarations the host tool's own GL calls need, up to OpenGL 4.1. On Linux libepoxy
// declares and resolves them. On Windows, where opengl32 exports only OpenGL 1.1, the system's
// headers declare the later ones and headless/wgl/GLEntryPoints.cpp defines the few the tool calls,
// each looked up in the context current at the call.
#pragma once

#if defined(_WIN32)
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
// The GL headers follow windows.h, whose calling-convention macros they use.
#include <GL/gl.h>
#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES
#endif
#include <GL/glext.h>
#else
#include <epoxy/gl.h>
#endif
