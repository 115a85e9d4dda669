// What a host sees of the show's frames in its own GL state: the sky before any launch, and the
// state it had set up, handed back after every frame of a running show.
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/ffgl/FFGLEntry.h"
#include "support/GLFixture.h"
#include "support/GLHelpers.h"
#include "support/PluginDriver.h"
#include "support/ShowParameters.h"

namespace {

using namespace show_parameters;

constexpr uint32_t kClockStart = 7'000'000u;  // arbitrary: the show's time runs from its GL start

class HostState : public GLFixture {
 protected:
  void SetUp() override {
    GLFixture::SetUp();
    gltest::resetToDefaults();
  }
  void TearDown() override {
    if (hostTexture_) gltest::deleteTexture(hostTexture_);
    gltest::resetToDefaults();
    GLFixture::TearDown();
  }

  // A host that has made itself at home: its own matrices on pushed stacks, the texture matrix
  // mode current, a texture bound, a colour, a point size, its own blend function, depth test.
  void setUpHostState() {
    hostTexture_ = gltest::makeTexture(16, 16);
    glViewport(8, 16, 600, 440);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(-2, 3, -4, 5, -6, 7);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glTranslatef(1.0f, 2.0f, 3.0f);
    glRotatef(30.0f, 0.0f, 0.0f, 1.0f);
    glMatrixMode(GL_TEXTURE);
    glLoadIdentity();
    glScalef(0.5f, 0.25f, 1.0f);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glBlendFunc(GL_DST_COLOR, GL_ONE_MINUS_SRC_ALPHA);
    glBindTexture(GL_TEXTURE_2D, hostTexture_);
    glColor4f(0.25f, 0.5f, 0.75f, 0.125f);
    glClearColor(0.1f, 0.2f, 0.3f, 0.4f);
    glPointSize(3.0f);
    ASSERT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  }

 private:
  unsigned hostTexture_ = 0;
};

TEST_F(HostState, FramesBeforeAnyLaunchClearTheSkyToTransparentBlack) {
  glClearColor(1.0f, 0.0f, 1.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);  // what the host had in its framebuffer
  glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
  PluginDriver driver(&plugMain, kClockStart, 20240611u);
  DrivenInstance show(driver, hostFramebuffer());
  show.set(kAutoShoot, 0.0f);
  for (int frame = 0; frame < 3; ++frame) {
    ASSERT_EQ(show.frame(16), FF_SUCCESS);
    const auto pixels = hostFramebuffer().readPixels();
    size_t nonZero = 0;
    for (uint8_t byte : pixels) nonZero += byte != 0;
    EXPECT_EQ(nonZero, 0u) << "frame " << frame;
  }
}

// Every frame of a lively show (launches, bursts, sky flash, camera turning) gives the host back
// the framebuffer it bound and the state it had, with no GL error raised.
TEST_F(HostState, EveryFrameHandsBackTheHostsFramebufferAndState) {
  PluginDriver driver(&plugMain, kClockStart, 99u);
  DrivenInstance show(driver, hostFramebuffer());
  show.set(kSkyFlash, 1.0f);
  show.set(kRotation, 0.3f);
  show.set(kOrbitSpeed, 0.9f);
  setUpHostState();
  const glstate::Snapshot host = hostState();
  ASSERT_EQ(host.value("GL_DRAW_FRAMEBUFFER_BINDING"), std::to_string(hostFramebuffer().name()));

  int burstFrames = 0;
  for (int frame = 0; frame < 240; ++frame) {
    if (frame % 40 == 0) show.set(kShoot, (frame / 40) % 2 == 0 ? 1.0f : 0.0f);
    ASSERT_EQ(show.frame(frame % 2 ? 16 : 17), FF_SUCCESS);
    EXPECT_EQ(glstate::differences(host, hostState()), "") << "after frame " << frame;
    if (HasFailure()) break;
    // The frame was drawn where the host asked for it.
    if (frame == 200) {
      const auto pixels = hostFramebuffer().readPixels();
      size_t bright = 0;
      for (size_t i = 0; i < pixels.size(); i += 4) bright += pixels[i] > 64 || pixels[i + 2] > 64;
      burstFrames += bright > 100;
    }
  }
  EXPECT_EQ(burstFrames, 1) << "the show was running in the host's framebuffer";
}

TEST_F(HostState, InstantiationLeavesTheHostsStateAlone) {
  setUpHostState();
  const glstate::Snapshot host = hostState();
  {
    PluginDriver driver(&plugMain, kClockStart, 20240611u);
    DrivenInstance show(driver, hostFramebuffer());
    EXPECT_EQ(glstate::differences(host, hostState()), "") << "after instantiation";
  }
  EXPECT_EQ(glstate::differences(host, hostState()), "") << "after de-instantiation";
}

}  // namespace
