#include <epoxy/gl.h>

#include "support/GLFixture.h"

using HeadlessGL = GLFixture;

TEST_F(HeadlessGL, GivesACompatibilityContextThatDrawsIntoTheHostFramebuffer) {
  EXPECT_NE(hostFramebuffer().name(), 0u);
  glClearColor(1.0f, 0.5f, 0.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  // Fixed-function drawing must exist: this is a compatibility context.
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glBegin(GL_QUADS);
  glColor4f(0, 0, 1, 1);
  glVertex2f(-1, -1);
  glVertex2f(0, -1);
  glVertex2f(0, 0);
  glVertex2f(-1, 0);
  glEnd();
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

  const auto pixels = hostFramebuffer().readPixels();
  const uint8_t* bottomLeft = &pixels[0];
  const uint8_t* topRight = &pixels[pixels.size() - 4];
  EXPECT_EQ(bottomLeft[2], 255);
  EXPECT_EQ(topRight[0], 255);
  EXPECT_NEAR(topRight[1], 128, 1);
}

// FFGL 2 hosts give their plugins an OpenGL 4.1 core-profile context; the headless one must be
// one too, beside the compatibility context of the same process.
TEST_F(HeadlessGL, GivesACoreProfileContextBesideTheCompatibilityOne) {
  {
    headless::GLContext core(headless::Profile::Core41);
    EXPECT_EQ(core.profile(), headless::Profile::Core41);
    GLint major = 0, minor = 0, profileMask = 0;
    glGetIntegerv(GL_MAJOR_VERSION, &major);
    glGetIntegerv(GL_MINOR_VERSION, &minor);
    glGetIntegerv(GL_CONTEXT_PROFILE_MASK, &profileMask);
    EXPECT_GE(major * 10 + minor, 41);
    EXPECT_TRUE(profileMask & GL_CONTEXT_CORE_PROFILE_BIT);

    headless::Framebuffer target(8, 4);
    glClearColor(0.0f, 1.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    const auto pixels = target.readPixels();
    EXPECT_EQ(pixels[1], 255);
    EXPECT_EQ(pixels[0], 0);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  }
  // The compatibility context outlives the core one that shared its display.
  context().makeCurrent();
  hostFramebuffer().bind();
  glClearColor(0.0f, 0.0f, 1.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  EXPECT_EQ(hostFramebuffer().readPixels()[2], 255);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}
