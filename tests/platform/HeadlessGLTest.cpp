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
