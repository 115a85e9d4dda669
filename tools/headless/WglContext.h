// What a Windows host has when it calls a plugin: a WGL context on a window that is never shown
// (a compatibility context for FFGL 1.x, a 4.1 core-profile one for FFGL 2), and a framebuffer
// object of the output size that the host renders into.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace wgl {

// The two contexts FFGL hosts make.
enum class Profile {
  Compatibility,  // a legacy context: every fixed-function call, for FFGL 1.x plugins
  Core41,         // OpenGL 4.1 core profile through wglCreateContextAttribsARB, for FFGL 2
};

// A WGL context on a hidden window, current on the creating thread.
class WglContext {
 public:
  // Made with the debug flag when `debug` (through wglCreateContextAttribsARB for either
  // profile); throws std::runtime_error naming the call that failed.
  explicit WglContext(Profile profile, bool debug = false);
  ~WglContext();
  WglContext(const WglContext&) = delete;
  WglContext& operator=(const WglContext&) = delete;

  void makeCurrent();            // on the calling thread; throws std::runtime_error on failure
  std::string renderer() const;  // GL_RENDERER and GL_VERSION texts

 private:
  void* window_ = nullptr;
  void* deviceContext_ = nullptr;
  void* context_ = nullptr;
};

// A colour (RGBA8) and depth framebuffer object, whose entry points come from wglGetProcAddress:
// EXT_framebuffer_object's in a compatibility context, as FFGL 1.5 hosts use, and the core ones
// (the same calls without the suffix) in a core-profile context.
class HostFramebuffer {
 public:
  // Needs a current context of that profile; leaves itself bound.
  HostFramebuffer(int width, int height, Profile profile);
  ~HostFramebuffer();
  HostFramebuffer(const HostFramebuffer&) = delete;
  HostFramebuffer& operator=(const HostFramebuffer&) = delete;

  void bind();  // binds the FBO and sets the viewport to its size, as a host does before a frame
  uint32_t name() const { return fbo_; }
  uint32_t boundName() const;  // the framebuffer bound now (GL_FRAMEBUFFER_BINDING_EXT)

  std::vector<uint8_t> readPixels();  // RGBA bytes, bottom row first

 private:
  int width_;
  int height_;
  Profile profile_;
  uint32_t fbo_ = 0;
  uint32_t colour_ = 0;
  uint32_t depth_ = 0;
};

}  // namespace wgl
