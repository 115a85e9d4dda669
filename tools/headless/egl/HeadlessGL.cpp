/*
 * Makes an OpenGL context with no window or surface on Mesa's surfaceless EGL platform, and a
 * framebuffer object backed by renderbuffers for it to draw into. A GLContext leaves itself
 * current on the thread that made it, and the GL calls of a Framebuffer act on whichever context
 * is current, so the context has to come first and outlast it. Contexts share one EGL display,
 * whose lifetime a locked count decides. EGL failures become exceptions that carry the EGL error
 * code.
 */
#include "headless/HeadlessGL.h"

#include <epoxy/egl.h>
#include <epoxy/gl.h>

#include <cstdio>
#include <mutex>
#include <stdexcept>

namespace headless {
namespace {

// Contexts on the one surfaceless display. Terminating the display destroys every context on it,
// so only the last context to go terminates it. Threads make and end contexts of their own, so
// the count, and the initialising and terminating it decides, go under a lock.
int displayUsers = 0;
std::mutex displayUsersLock;

// Call it straight after the EGL call that failed: eglGetError reports on the thread's latest EGL
// call and resets the code. A failed allocation, for instance, adds " (EGL error 0x3003)".
[[noreturn]] void fail(const std::string& what) {
  char code[32];
  std::snprintf(code, sizeof code, " (EGL error 0x%04X)", static_cast<unsigned>(eglGetError()));
  throw std::runtime_error("headless GL: " + what + code);
}

EGLDisplay surfacelessDisplay() {
  // The platform is a client extension, so it is asked for without a display, before one exists.
  if (!epoxy_has_egl_extension(EGL_NO_DISPLAY, "EGL_MESA_platform_surfaceless"))
    fail("EGL offers no surfaceless platform (is Mesa's libegl-mesa0 installed?)");
  // EGL answers the same handle for the same arguments, which is why the contexts share a display
  // and need counting.
  EGLDisplay display =
      eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
  if (display == EGL_NO_DISPLAY)
    fail("no surfaceless EGL display (is Mesa's libegl-mesa0 installed?)");
  return display;
}

}  // namespace

GLContext::GLContext(Profile profile, Debugging debugging) : profile_(profile) {
  EGLDisplay display = surfacelessDisplay();
  EGLint major = 0, minor = 0;
  {
    std::lock_guard<std::mutex> lock(displayUsersLock);
    // Initialising a display again does no harm, so each context does it; the count rises only
    // once that has succeeded.
    if (!eglInitialize(display, &major, &minor)) fail("eglInitialize failed");
    ++displayUsers;
  }
  display_ = display;
  // The bound API is per thread and starts as OpenGL ES, so without this eglCreateContext would
  // not make a desktop context.
  if (!eglBindAPI(EGL_OPENGL_API)) fail("desktop OpenGL is not offered by EGL");

  const EGLint debug = debugging == Debugging::On ? EGL_TRUE : EGL_FALSE;
  const EGLint compatibility[] = {EGL_CONTEXT_OPENGL_PROFILE_MASK,
                                  EGL_CONTEXT_OPENGL_COMPATIBILITY_PROFILE_BIT,
                                  EGL_CONTEXT_OPENGL_DEBUG, debug, EGL_NONE};
  const EGLint core41[] = {EGL_CONTEXT_MAJOR_VERSION,
                           4,
                           EGL_CONTEXT_MINOR_VERSION,
                           1,
                           EGL_CONTEXT_OPENGL_PROFILE_MASK,
                           EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT,
                           EGL_CONTEXT_OPENGL_DEBUG,
                           debug,
                           EGL_NONE};
  const bool core = profile == Profile::Core41;
  EGLContext context =
      eglCreateContext(display, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, core ? core41 : compatibility);
  if (context == EGL_NO_CONTEXT)
    fail(core ? "no OpenGL 4.1 core-profile context" : "no OpenGL compatibility context");
  context_ = context;
  makeCurrent();
}

GLContext::~GLContext() {
  EGLDisplay display = static_cast<EGLDisplay>(display_);
  // A context that is still current is only marked for deletion, so it is released first.
  eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
  if (context_) eglDestroyContext(display, static_cast<EGLContext>(context_));
  std::lock_guard<std::mutex> lock(displayUsersLock);
  // With two contexts, the first to go leaves 1 and the display stays up; the second reaches 0 and
  // terminates it.
  if (--displayUsers == 0) eglTerminate(display);
}

void GLContext::makeCurrent() {
  if (!eglMakeCurrent(static_cast<EGLDisplay>(display_), EGL_NO_SURFACE, EGL_NO_SURFACE,
                      static_cast<EGLContext>(context_)))
    fail("eglMakeCurrent failed");
}

std::string GLContext::renderer() const {
  const GLubyte* text = glGetString(GL_RENDERER);
  return text ? reinterpret_cast<const char*>(text) : "unknown";
}

Framebuffer::Framebuffer(int width, int height) : width_(width), height_(height) {
  if (width <= 0 || height <= 0) throw std::invalid_argument("framebuffer size must be positive");
  glGenRenderbuffers(1, &colour_);
  glBindRenderbuffer(GL_RENDERBUFFER, colour_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
  glGenRenderbuffers(1, &depth_);
  glBindRenderbuffer(GL_RENDERBUFFER, depth_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
  glBindRenderbuffer(GL_RENDERBUFFER, 0);

  glGenFramebuffers(1, &fbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
    throw std::runtime_error("headless GL: framebuffer is incomplete");
  glViewport(0, 0, width, height);
}

Framebuffer::~Framebuffer() {
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glDeleteFramebuffers(1, &fbo_);
  glDeleteRenderbuffers(1, &colour_);
  glDeleteRenderbuffers(1, &depth_);
}

void Framebuffer::bind() {
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glViewport(0, 0, width_, height_);
}

std::vector<uint8_t> Framebuffer::readPixels() {
  std::vector<uint8_t> pixels(static_cast<size_t>(width_) * height_ * 4);
  GLint previous = 0;
  glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &previous);
  // Only the read binding moves, so the caller's draw framebuffer stays bound.
  glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
  // Rows must be unpadded to fit the vector: under an alignment of 8, a width of 321 would take
  // 1288 bytes a row instead of 1284 and overrun it.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, previous);
  return pixels;
}

}  // namespace headless
