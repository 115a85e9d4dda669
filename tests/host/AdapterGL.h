// The adapter's tests that need GL: the shared headless context, the host's framebuffer object,
// GL state put back to its defaults around every test, and the host's side of the frame calls.
#pragma once

#include <array>
#include <cstdint>

#include "host/ProbeApp.h"
#include "support/GLFixture.h"
#include "support/GLHelpers.h"

class AdapterGL : public GLFixture {
 protected:
  void SetUp() override {
    GLFixture::SetUp();
    gltest::resetToDefaults();
  }
  void TearDown() override {
    gltest::resetToDefaults();
    GLFixture::TearDown();
  }

  FFResult start(ofFFGLPlugin& plugin, FFUInt32 width = kWidth, FFUInt32 height = kHeight) {
    const FFGLViewportStruct v = viewport(width, height);
    return plugin.startGL(&v);
  }

  // One host frame with no input textures, the host's framebuffer object named in it.
  FFResult frame(ofFFGLPlugin& plugin) {
    ProcessOpenGLStruct f{0, nullptr, hostFramebuffer().name()};
    return plugin.processOpenGL(&f);
  }

  // RGBA of a pixel, counting rows from the top as the app's pixel space does.
  std::array<uint8_t, 4> pixelFromTop(int x, int y) {
    const auto pixels = hostFramebuffer().readPixels();
    const size_t at = (static_cast<size_t>(kHeight - 1 - y) * kWidth + x) * 4;
    return {pixels[at], pixels[at + 1], pixels[at + 2], pixels[at + 3]};
  }
};
