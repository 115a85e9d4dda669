// The two OpenGL entry points beyond 1.1 that the plugin calls, resolved at run time from the
// host's context: libepoxy on Linux, wglGetProcAddress on Windows.
#pragma once

namespace glext {

// glPointParameterfv (OpenGL 1.4); does nothing when the context lacks it.
void pointParameterfv(unsigned int pname, const float* params);
// glBindFramebufferEXT (EXT_framebuffer_object); does nothing when the context lacks it.
void bindFramebufferEXT(unsigned int target, unsigned int framebuffer);

}  // namespace glext
