// What a Windows host has when it calls a plugin: a WGL context on a window that is never shown,
// and a framebuffer object of the output size that the host renders into.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace winrender {

// A legacy (compatibility) WGL context on a hidden window, current on the creating thread.
class WglContext {
 public:
  WglContext();  // throws std::runtime_error naming the call that failed
  ~WglContext();
  WglContext(const WglContext&) = delete;
  WglContext& operator=(const WglContext&) = delete;

  std::string renderer() const;  // GL_RENDERER and GL_VERSION texts

 private:
  void* window_ = nullptr;
  void* deviceContext_ = nullptr;
  void* context_ = nullptr;
};

// A colour (RGBA8) and depth framebuffer object made with EXT_framebuffer_object, whose entry
// points come from wglGetProcAddress.
class HostFramebuffer {
 public:
  HostFramebuffer(int width, int height);  // needs a current context; leaves itself bound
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
  uint32_t fbo_ = 0;
  uint32_t colour_ = 0;
  uint32_t depth_ = 0;
};

}  // namespace winrender
