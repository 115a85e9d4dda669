// The OpenGL entry points beyond 1.1 that the plugin calls, resolved at run time from the host's
// context: libepoxy on Linux, wglGetProcAddress on Windows.
#pragma once

namespace glext {

// glPointParameterfv (OpenGL 1.4); does nothing when the context lacks it.
void pointParameterfv(unsigned int pname, const float* params);
// glBindFramebufferEXT (EXT_framebuffer_object); does nothing when the context lacks it.
void bindFramebufferEXT(unsigned int target, unsigned int framebuffer);
// The buffer bound as GL_PIXEL_UNPACK_BUFFER (OpenGL 2.1, ARB_pixel_buffer_object); 0 when the
// context has no pixel buffers.
unsigned int pixelUnpackBufferBinding();
// glBindBuffer(GL_PIXEL_UNPACK_BUFFER, buffer); does nothing when the context has no pixel buffers.
void bindPixelUnpackBuffer(unsigned int buffer);

}  // namespace glext
