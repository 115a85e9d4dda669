// A headless OpenGL compatibility context (EGL, surfaceless) and an off-screen framebuffer that
// stands where a host's framebuffer would. Used by the tests, the benchmarks and the host tool;
// never linked into the plugin module.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace headless {

// One EGL display and compatibility-profile context, current on the creating thread.
class GLContext {
 public:
  GLContext();  // throws std::runtime_error with the reason when no context can be made
  ~GLContext();
  GLContext(const GLContext&) = delete;
  GLContext& operator=(const GLContext&) = delete;

  void makeCurrent();
  std::string renderer() const;  // GL_RENDERER text, e.g. "llvmpipe (LLVM 15.0.6, 256 bits)"

 private:
  void* display_ = nullptr;
  void* context_ = nullptr;
};

// A colour (RGBA8) and depth framebuffer object of a fixed size.
class Framebuffer {
 public:
  Framebuffer(int width, int height);  // needs a current context; leaves itself bound
  ~Framebuffer();
  Framebuffer(const Framebuffer&) = delete;
  Framebuffer& operator=(const Framebuffer&) = delete;

  void bind();  // binds the FBO and sets the viewport to its size
  uint32_t name() const { return fbo_; }
  int width() const { return width_; }
  int height() const { return height_; }

  // RGBA bytes, bottom row first, as glReadPixels gives them.
  std::vector<uint8_t> readPixels();

 private:
  int width_;
  int height_;
  uint32_t fbo_ = 0;
  uint32_t colour_ = 0;
  uint32_t depth_ = 0;
};

}  // namespace headless
