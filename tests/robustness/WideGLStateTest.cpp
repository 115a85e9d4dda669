// The snapshot sees a change in each family of state it claims to cover; otherwise the state
// tests beside it could pass on a plugin that leaves the host's state changed.
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "robustness/WideGLState.h"
#include "support/GLFixture.h"

namespace robustness {
namespace {

// One row of the test's table. apply may change other items as well; undo has to reverse all of
// them, because the whole snapshot is compared with the defaults afterwards.
struct Change {
  const char* item;             // an item that must differ
  std::function<void()> apply;  // changes the state
  std::function<void()> undo;   // puts the default back
};

// Adds nothing to GLFixture; it gives these tests a suite name of their own.
class WideGLStateSnapshot : public GLFixture {};

// Applies one change at a time, captures, undoes it and captures again. The item named must differ
// in the first capture, and nothing may differ in the second.
TEST_F(WideGLStateSnapshot, SeesAChangeInEveryFamilyOfState) {
  // Static, so that the lambdas below can use the arrays without capturing them.
  static const GLfloat attenuation[3] = {1.0f, 0.0f, 0.01f};
  static const GLfloat noAttenuation[3] = {1.0f, 0.0f, 0.0f};
  // Only its address matters, as a client pointer that is not null; nothing is drawn from it.
  static float vertices[8] = {};
  GLuint texture = 0;
  // Has to come before the table, where a lambda copies the name. Generating a name binds nothing,
  // so the defaults are unaffected.
  glGenTextures(1, &texture);
  const Change changes[] = {
      {"GL_BLEND", [] { glEnable(GL_BLEND); }, [] { glDisable(GL_BLEND); }},
      {"GL_BLEND_DST_RGB", [] { glBlendFunc(GL_SRC_ALPHA, GL_ONE); },
       [] { glBlendFunc(GL_ONE, GL_ZERO); }},
      {"GL_POINT_SPRITE", [] { glEnable(GL_POINT_SPRITE); }, [] { glDisable(GL_POINT_SPRITE); }},
      {"GL_MATRIX_MODE", [] { glMatrixMode(GL_PROJECTION); }, [] { glMatrixMode(GL_MODELVIEW); }},
      {"GL_PROJECTION_MATRIX",
       [] {
         glMatrixMode(GL_PROJECTION);
         // glOrtho multiplies the current matrix, here the identity, so the first element goes
         // from 1 to 2/640 = 0.003125. The mode is set back afterwards so that GL_MATRIX_MODE does
         // not change too.
         glOrtho(0, 640, 480, 0, -1, 1);
         glMatrixMode(GL_MODELVIEW);
       },
       [] {
         glMatrixMode(GL_PROJECTION);
         glLoadIdentity();
         glMatrixMode(GL_MODELVIEW);
       }},
      {"GL_MODELVIEW_STACK_DEPTH", [] { glPushMatrix(); }, [] { glPopMatrix(); }},
      {"unit 0 GL_TEXTURE_MATRIX",
       [] {
         // Texture matrices belong to the active unit, which is unit 0 here, hence the item's
         // prefix.
         glMatrixMode(GL_TEXTURE);
         glScalef(2.0f, 2.0f, 2.0f);
         glMatrixMode(GL_MODELVIEW);
       },
       [] {
         glMatrixMode(GL_TEXTURE);
         glLoadIdentity();
         glMatrixMode(GL_MODELVIEW);
       }},
      {"unit 0 GL_TEXTURE_BINDING_2D", [texture] { glBindTexture(GL_TEXTURE_2D, texture); },
       [] { glBindTexture(GL_TEXTURE_2D, 0); }},
      {"unit 1 GL_TEXTURE_2D",
       [] {
         glActiveTexture(GL_TEXTURE1);
         glEnable(GL_TEXTURE_2D);
         // Back to unit 0, so that the enable on unit 1 is the change seen and not the unit
         // selection as well.
         glActiveTexture(GL_TEXTURE0);
       },
       [] {
         glActiveTexture(GL_TEXTURE1);
         glDisable(GL_TEXTURE_2D);
         glActiveTexture(GL_TEXTURE0);
       }},
      {"unit 0 GL_TEXTURE_ENV_MODE", [] { glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_ADD); },
       [] { glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE); }},
      {"unit 0 GL_COORD_REPLACE", [] { glTexEnvi(GL_POINT_SPRITE, GL_COORD_REPLACE, GL_TRUE); },
       [] { glTexEnvi(GL_POINT_SPRITE, GL_COORD_REPLACE, GL_FALSE); }},
      {"GL_POINT_SIZE", [] { glPointSize(35.0f); }, [] { glPointSize(1.0f); }},
      {"GL_POINT_DISTANCE_ATTENUATION",
       [] { glPointParameterfv(GL_POINT_DISTANCE_ATTENUATION, attenuation); },
       [] { glPointParameterfv(GL_POINT_DISTANCE_ATTENUATION, noAttenuation); }},
      {"GL_CURRENT_COLOR", [] { glColor4f(0.5f, 0.5f, 0.5f, 1.0f); },
       [] { glColor4f(1.0f, 1.0f, 1.0f, 1.0f); }},
      {"GL_COLOR_CLEAR_VALUE", [] { glClearColor(0.3f, 0.3f, 0.3f, 0.3f); },
       [] { glClearColor(0.0f, 0.0f, 0.0f, 0.0f); }},
      {"GL_VERTEX_ARRAY", [] { glEnableClientState(GL_VERTEX_ARRAY); },
       [] { glDisableClientState(GL_VERTEX_ARRAY); }},
      {"GL_VERTEX_ARRAY pointer", [] { glVertexPointer(3, GL_FLOAT, 80, vertices); },
       [] { glVertexPointer(4, GL_FLOAT, 0, nullptr); }},
      {"GL_COLOR_ARRAY type", [] { glColorPointer(4, GL_UNSIGNED_BYTE, 80, vertices); },
       [] { glColorPointer(4, GL_FLOAT, 0, nullptr); }},
      {"unit 0 GL_TEXTURE_COORD_ARRAY", [] { glEnableClientState(GL_TEXTURE_COORD_ARRAY); },
       [] { glDisableClientState(GL_TEXTURE_COORD_ARRAY); }},
      {"GL_DRAW_FRAMEBUFFER_BINDING", [] { glBindFramebuffer(GL_FRAMEBUFFER, 0); },
       [this] { hostFramebuffer().bind(); }},
      {"GL_VIEWPORT", [] { glViewport(0, 0, 10, 10); }, [this] { hostFramebuffer().bind(); }},
      {"GL_ATTRIB_STACK_DEPTH", [] { glPushAttrib(GL_ALL_ATTRIB_BITS); }, [] { glPopAttrib(); }},
      {"GL error flag", [] { glPointSize(-1.0f); }, [] {}},
  };
  // The reference for every row. Taking it also clears any error raised earlier.
  const WideGLState defaults = captureWideGLState();
  for (const Change& change : changes) {
    change.apply();
    const WideGLState changed = captureWideGLState();
    // Undone before the checks, since a failing ASSERT leaves the test at once. The error row
    // needs no undo: the capture has already read the flag and cleared it.
    change.undo();
    // An unknown name gives an empty vector from both snapshots; stopping here tells a misspelt
    // item from a change that went unseen.
    ASSERT_FALSE(changed.item(change.item).empty()) << change.item;
    EXPECT_NE(changed.item(change.item), defaults.item(change.item)) << change.item;
    EXPECT_NE(describeDifferences(defaults, changed).find(change.item), std::string::npos)
        << change.item;
    // A change left behind would otherwise show up in the rows that follow and hide which one
    // caused it.
    EXPECT_EQ(describeDifferences(defaults, captureWideGLState()), "") << "undoing " << change.item;
  }
  glDeleteTextures(1, &texture);
}

TEST_F(WideGLStateSnapshot, ReadingTheStateChangesNothingAndRaisesNoError) {
  const WideGLState first = captureWideGLState();
  // Anything the first capture altered, such as the selected unit, or an error it left raised,
  // would show up as a difference here.
  const WideGLState second = captureWideGLState();
  EXPECT_EQ(describeDifferences(first, second), "");
  // Given the same snapshot twice, the description holds only the names of the queries that
  // failed.
  EXPECT_TRUE(first.errors.empty()) << describeDifferences(first, first);
  // Floors, not exact totals: the tables give 330 items and 483 values, so entries can be added
  // without touching these lines.
  EXPECT_GT(wideGLStateItemCount(), 200u);
  EXPECT_GT(first.values.size(), 400u);
}

}  // namespace
}  // namespace robustness
