// A headless OpenGL context (EGL, surfaceless; on Windows WGL on a hidden window) of either profile
// FFGL hosts give their plugins, and an off-screen framebuffer that stands where a host's
// framebuffer would. Used by the tests, the benchmarks and the host tool; never linked into the
// plugin module.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace headless {

// The two kinds of context FFGL hosts make: FFGL 1.x plugins draw in a compatibility context,
// FFGL 2 plugins in an OpenGL 4.1 core-profile context.
enum class Profile {
  Compatibility,  // every fixed-function call available
  Core41,         // OpenGL 4.1 core profile, as current FFGL 2 hosts give it
};

// Whether a context is made with the debug flag, with which drivers report errors and other
// messages through KHR_debug's callback as the call that raised them runs.
enum class Debugging {
  Off,  // what hosts make
  On,   // for a check that pins each message on the plugin call that raised it
};

// One EGL display and context of the given profile, current on the creating thread.
class GLContext {
 public:
  // Throws std::runtime_error with the reason when no such context can be made.
  explicit GLContext(Profile profile = Profile::Compatibility,
                     Debugging debugging = Debugging::Off);
  ~GLContext();
  GLContext(const GLContext&) = delete;
  GLContext& operator=(const GLContext&) = delete;

  void makeCurrent();
  Profile profile() const { return profile_; }
  std::string renderer() const;  // GL_RENDERER text, e.g. "llvmpipe (LLVM 15.0.6, 256 bits)"

 private:
  Profile profile_;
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
  // The platform's own framebuffer object, where it keeps one (WGL); unused under EGL.
  [[maybe_unused]] void* native_ = nullptr;
};

}  // namespace headless
