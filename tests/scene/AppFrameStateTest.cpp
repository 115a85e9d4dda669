// What a host sees of the show's frames in its own GL state: the sky before any launch, and the
// state it had set up, handed back after every frame of a running show.
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

#include "platform/ffgl/FFGLEntry.h"
#include "support/GLFixture.h"
#include "support/GLState.h"
#include "support/PluginDriver.h"
#include "support/ShowParameters.h"

namespace {

using namespace show_parameters;

constexpr uint32_t kClockStart = 7'000'000u;  // arbitrary: the show's time runs from its GL start

// The client vertex and colour arrays: enables, pointers and their layout. The host adapter does
// not save them, so the scene must leave them as it found them at GL's defaults.
struct ClientArrays {
  bool vertexEnabled, colorEnabled;
  const void* vertexPointer;
  const void* colorPointer;
  int vertexSize, vertexType, vertexStride;
  int colorSize, colorType, colorStride;

  static ClientArrays capture() {
    ClientArrays a{};
    a.vertexEnabled = glIsEnabled(GL_VERTEX_ARRAY) == GL_TRUE;
    a.colorEnabled = glIsEnabled(GL_COLOR_ARRAY) == GL_TRUE;
    void* pointer = nullptr;
    glGetPointerv(GL_VERTEX_ARRAY_POINTER, &pointer);
    a.vertexPointer = pointer;
    glGetPointerv(GL_COLOR_ARRAY_POINTER, &pointer);
    a.colorPointer = pointer;
    glGetIntegerv(GL_VERTEX_ARRAY_SIZE, &a.vertexSize);
    glGetIntegerv(GL_VERTEX_ARRAY_TYPE, &a.vertexType);
    glGetIntegerv(GL_VERTEX_ARRAY_STRIDE, &a.vertexStride);
    glGetIntegerv(GL_COLOR_ARRAY_SIZE, &a.colorSize);
    glGetIntegerv(GL_COLOR_ARRAY_TYPE, &a.colorType);
    glGetIntegerv(GL_COLOR_ARRAY_STRIDE, &a.colorStride);
    return a;
  }

  std::string describe() const {
    std::ostringstream out;
    out << "vertex " << (vertexEnabled ? "on" : "off") << " " << vertexPointer << " size "
        << vertexSize << " type 0x" << std::hex << vertexType << std::dec << " stride "
        << vertexStride << "; colour " << (colorEnabled ? "on" : "off") << " " << colorPointer
        << " size " << colorSize << " type 0x" << std::hex << colorType << std::dec << " stride "
        << colorStride;
    return out.str();
  }
};

// Point and texture settings the scene changes inside the attribute push.
struct PointSettings {
  float attenuation[3];
  int coordReplace;
  int textureEnvMode;

  static PointSettings capture() {
    PointSettings p{};
    glGetFloatv(GL_POINT_DISTANCE_ATTENUATION, p.attenuation);
    glGetTexEnviv(GL_POINT_SPRITE, GL_COORD_REPLACE, &p.coordReplace);
    glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &p.textureEnvMode);
    return p;
  }
  bool operator==(const PointSettings& o) const {
    return attenuation[0] == o.attenuation[0] && attenuation[1] == o.attenuation[1] &&
           attenuation[2] == o.attenuation[2] && coordReplace == o.coordReplace &&
           textureEnvMode == o.textureEnvMode;
  }
};

class HostState : public GLFixture {
 protected:
  void SetUp() override {
    GLFixture::SetUp();
    glstate::resetToDefaults();
  }
  void TearDown() override {
    if (hostTexture_) glstate::deleteTexture(hostTexture_);
    glstate::resetToDefaults();
    GLFixture::TearDown();
  }

  // A host that has made itself at home: its own matrices on pushed stacks, the texture matrix
  // mode current, a texture bound, a colour, a point size, its own blend function, depth test.
  void setUpHostState() {
    hostTexture_ = glstate::makeTexture(16, 16);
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
  const glstate::Snapshot host = glstate::capture();
  const ClientArrays arrays = ClientArrays::capture();
  const PointSettings points = PointSettings::capture();
  ASSERT_EQ(host.framebuffer, hostFramebuffer().name());

  int burstFrames = 0;
  for (int frame = 0; frame < 240; ++frame) {
    if (frame % 40 == 0) show.set(kShoot, (frame / 40) % 2 == 0 ? 1.0f : 0.0f);
    ASSERT_EQ(show.frame(frame % 2 ? 16 : 17), FF_SUCCESS);
    const glstate::Snapshot after = glstate::capture();
    EXPECT_EQ(glstate::differences(host, after), "") << "after frame " << frame;
    const ClientArrays afterArrays = ClientArrays::capture();
    EXPECT_EQ(afterArrays.describe(), arrays.describe()) << "after frame " << frame;
    EXPECT_TRUE(PointSettings::capture() == points) << "after frame " << frame;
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
  const glstate::Snapshot host = glstate::capture();
  const ClientArrays arrays = ClientArrays::capture();
  {
    PluginDriver driver(&plugMain, kClockStart, 20240611u);
    DrivenInstance show(driver, hostFramebuffer());
    EXPECT_EQ(glstate::differences(host, glstate::capture()), "") << "after instantiation";
    EXPECT_EQ(ClientArrays::capture().describe(), arrays.describe());
  }
  EXPECT_EQ(glstate::differences(host, glstate::capture()), "") << "after de-instantiation";
}

}  // namespace
