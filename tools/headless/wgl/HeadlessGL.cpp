// The headless context and framebuffer of the tools, made the Windows way: a WGL context on a
// window that is never shown, and a host's framebuffer object of that context's profile.
#include "headless/HeadlessGL.h"

#include <memory>
#include <stdexcept>

#include "headless/HostGL.h"
#include "headless/WglContext.h"

namespace headless {
namespace {

wgl::Profile wglProfile(Profile profile) {
  return profile == Profile::Core41 ? wgl::Profile::Core41 : wgl::Profile::Compatibility;
}

// The profile of the context this thread made last: a framebuffer's entry points are named by
// it (the EXT names in a compatibility context, the core ones in a core-profile context).
thread_local Profile currentProfile = Profile::Compatibility;

}  // namespace

GLContext::GLContext(Profile profile, Debugging debugging) : profile_(profile) {
  try {
    context_ = new wgl::WglContext(wglProfile(profile), debugging == Debugging::On);
  } catch (const std::runtime_error& error) {
    throw std::runtime_error(std::string("headless GL: ") + error.what());
  }
  currentProfile = profile;
}

GLContext::~GLContext() { delete static_cast<wgl::WglContext*>(context_); }

void GLContext::makeCurrent() {
  try {
    static_cast<wgl::WglContext*>(context_)->makeCurrent();
  } catch (const std::runtime_error& error) {
    throw std::runtime_error(std::string("headless GL: ") + error.what());
  }
  currentProfile = profile_;
}

std::string GLContext::renderer() const {
  const GLubyte* text = glGetString(GL_RENDERER);
  return text ? reinterpret_cast<const char*>(text) : "unknown";
}

Framebuffer::Framebuffer(int width, int height) : width_(width), height_(height) {
  if (width <= 0 || height <= 0) throw std::invalid_argument("framebuffer size must be positive");
  auto* framebuffer = new wgl::HostFramebuffer(width, height, wglProfile(currentProfile));
  native_ = framebuffer;
  fbo_ = framebuffer->name();
}

Framebuffer::~Framebuffer() { delete static_cast<wgl::HostFramebuffer*>(native_); }

void Framebuffer::bind() { static_cast<wgl::HostFramebuffer*>(native_)->bind(); }

std::vector<uint8_t> Framebuffer::readPixels() {
  return static_cast<wgl::HostFramebuffer*>(native_)->readPixels();
}

}  // namespace headless
