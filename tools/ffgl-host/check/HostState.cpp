/*
 * Puts the GL context into the state a plugin may expect before a call. The prepare functions
 * reset the core defaults where the protocol asks for them, then bind the host's framebuffer, set
 * the viewport and drain pending errors. The session overload only supplies the session's protocol
 * and framebuffer to the general one. All of it acts on the context current on the calling thread.
 */
#include "check/HostState.h"

#include "headless/HostGL.h"

namespace ffglhost {

void restoreCoreDefaults() {
  glUseProgram(0);
  // Must come before the buffers: the element array binding belongs to the bound vertex array, so
  // unbinding it first would take the index buffer from a plugin's own vertex array.
  glBindVertexArray(0);
  for (GLenum target : {GL_ARRAY_BUFFER, GL_ELEMENT_ARRAY_BUFFER, GL_UNIFORM_BUFFER,
                        GL_DRAW_INDIRECT_BUFFER, GL_PIXEL_PACK_BUFFER, GL_PIXEL_UNPACK_BUFFER,
                        GL_TRANSFORM_FEEDBACK_BUFFER, GL_COPY_READ_BUFFER, GL_COPY_WRITE_BUFFER})
    glBindBuffer(target, 0);
  GLint units = 0;
  glGetIntegerv(GL_MAX_TEXTURE_IMAGE_UNITS, &units);
  for (GLint unit = 0; unit < units; ++unit) {
    glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
    for (GLenum target :
         {GL_TEXTURE_1D, GL_TEXTURE_2D, GL_TEXTURE_3D, GL_TEXTURE_1D_ARRAY, GL_TEXTURE_2D_ARRAY,
          GL_TEXTURE_RECTANGLE, GL_TEXTURE_CUBE_MAP, GL_TEXTURE_CUBE_MAP_ARRAY, GL_TEXTURE_BUFFER,
          GL_TEXTURE_2D_MULTISAMPLE, GL_TEXTURE_2D_MULTISAMPLE_ARRAY})
      glBindTexture(target, 0);
    glBindSampler(static_cast<GLuint>(unit), 0);
  }
  // The loop leaves the last unit active, so unit 0 is chosen again.
  glActiveTexture(GL_TEXTURE0);
  for (GLenum capability : {GL_BLEND, GL_CULL_FACE, GL_DEPTH_TEST, GL_SCISSOR_TEST, GL_STENCIL_TEST,
                            GL_PROGRAM_POINT_SIZE})
    glDisable(capability);
  glBlendFunc(GL_ONE, GL_ZERO);
  glBlendEquation(GL_FUNC_ADD);
  glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
  glCullFace(GL_BACK);
  glFrontFace(GL_CCW);
  glDepthFunc(GL_LESS);
  glDepthMask(GL_TRUE);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glStencilFunc(GL_ALWAYS, 0, ~0u);
  glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
  glStencilMask(~0u);
}

void prepareHostState(Protocol protocol, const headless::Framebuffer& framebuffer,
                      const FFGLViewportStruct& viewport) {
  if (protocol.defaultStateBetweenCalls()) {
    restoreCoreDefaults();
    glScissor(0, 0, framebuffer.width(), framebuffer.height());
  }
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer.name());
  glViewport(static_cast<GLint>(viewport.x), static_cast<GLint>(viewport.y),
             static_cast<GLsizei>(viewport.width), static_cast<GLsizei>(viewport.height));
  // GL can hold several error flags and returns one per call, so this reads until none is left.
  while (glGetError() != GL_NO_ERROR) {
  }
}

void prepareHostState(CheckSession& session, int width, int height) {
  prepareHostState(session.protocol(), session.framebuffer(),
                   {0, 0, static_cast<FFUInt32>(width), static_cast<FFUInt32>(height)});
}

}  // namespace ffglhost
