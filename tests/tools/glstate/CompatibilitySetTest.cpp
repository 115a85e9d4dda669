// The compatibility set in a compatibility context: it sees a change in each family of state it
// claims to cover, in the group a check reports it under; otherwise the state tests and `check`
// could pass a plugin that leaves the host's state changed.
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include "StateChange.h"
#include "support/GLFixture.h"
#include "support/KeptDisplay.h"

namespace {

using glstate::Group;
using glstate_test::StateChange;

// Adds nothing to GLFixture but a suite name; hostFramebuffer(), used by the undo steps below,
// comes from the fixture.
class CompatibilitySet : public GLFixture {};

// Builds a table whose rows hold a setting's name, its group, a step that changes it and a step
// that puts it back, then hands the table to the shared check. A family without a row here is not
// tested by it.
TEST_F(CompatibilitySet, SeesAChangeInEveryFamilyOfStateInItsGroup) {
  // GL divides a point's size by the square root of a + b*d + c*d*d, so at distance 10 these
  // factors give sqrt(1 + 0.01 * 100), about 1.41.
  static const GLfloat attenuation[3] = {1.0f, 0.0f, 0.01f};
  // GL's initial factors: the divisor is 1 at every distance.
  static const GLfloat noAttenuation[3] = {1.0f, 0.0f, 0.0f};
  // Static, so that lambdas without captures can name it. With no array buffer bound GL keeps this
  // address itself and not a copy, so the array must outlive the rows that set it as a pointer.
  static float vertices[8] = {};
  GLuint texture = 0, sampler = 0, buffer = 0, vertexArray = 0;
  // The names must be generated before the table is built, because its lambdas copy them when they
  // are created. Copied earlier they would be 0, and binding 0 would change nothing.
  glGenTextures(1, &texture);
  glGenSamplers(1, &sampler);
  glGenBuffers(1, &buffer);
  glGenVertexArrays(1, &vertexArray);
  // Goes back to GL_MODELVIEW after the change, so that the matrix differs but GL_MATRIX_MODE does
  // not. `change` is a plain function pointer, which only a lambda without captures converts to.
  const auto inMatrixMode = [](GLenum mode, void (*change)()) {
    glMatrixMode(mode);
    change();
    glMatrixMode(GL_MODELVIEW);
  };
  // The same for texture units: unit 0 is active again afterwards, so a row about unit 1 does not
  // also change GL_ACTIVE_TEXTURE. Both helpers assume that these defaults were in force before.
  const auto onUnit = [](GLenum unit, void (*change)()) {
    glActiveTexture(unit);
    change();
    glActiveTexture(GL_TEXTURE0);
  };
  // The undo steps set fixed values, not saved ones, so a row restores the state only if it began
  // there; a new row must leave nothing behind for the next. One call may change more than the
  // setting named: glBlendFunc(GL_SRC_ALPHA, GL_ONE) also sets the source factors. The glGetError
  // row needs no undo: a negative size raises GL_INVALID_VALUE and leaves the point size alone,
  // and reading the flag clears it.
  const std::vector<StateChange> changes = {
      {"GL_DRAW_FRAMEBUFFER_BINDING", Group::Framebuffer,
       [] { glBindFramebuffer(GL_FRAMEBUFFER, 0); }, [this] { hostFramebuffer().bind(); }},
      {"GL_VIEWPORT", Group::Viewport, [] { glViewport(0, 0, 10, 10); },
       [this] { hostFramebuffer().bind(); }},
      {"GL_SCISSOR_BOX", Group::Viewport, [] { glScissor(1, 2, 3, 4); },
       [] { glScissor(0, 0, 0, 0); }},
      {"GL_DEPTH_RANGE", Group::Viewport, [] { glDepthRange(0.25, 0.75); },
       [] { glDepthRange(0.0, 1.0); }},
      {"GL_MATRIX_MODE", Group::Matrices, [] { glMatrixMode(GL_PROJECTION); },
       [] { glMatrixMode(GL_MODELVIEW); }},
      {"projection matrix", Group::Matrices,
       [&] { inMatrixMode(GL_PROJECTION, [] { glOrtho(0, 640, 480, 0, -1, 1); }); },
       [&] { inMatrixMode(GL_PROJECTION, [] { glLoadIdentity(); }); }},
      {"GL_MODELVIEW_STACK_DEPTH", Group::Matrices, [] { glPushMatrix(); }, [] { glPopMatrix(); }},
      {"texture matrix of unit 0", Group::Matrices,
       [&] { inMatrixMode(GL_TEXTURE, [] { glScalef(2.0f, 2.0f, 2.0f); }); },
       [&] { inMatrixMode(GL_TEXTURE, [] { glLoadIdentity(); }); }},
      {"GL_TEXTURE_STACK_DEPTH of unit 3", Group::Matrices,
       [&] {
         // Each unit has its own texture matrix stack, so the push needs both the unit and the
         // mode selected. The mode is set by hand because this lambda may capture nothing,
         // inMatrixMode included. The push copies the top matrix, so the depth goes from 1 to 2
         // while the matrix stays equal.
         onUnit(GL_TEXTURE3, [] {
           glMatrixMode(GL_TEXTURE);
           glPushMatrix();
           glMatrixMode(GL_MODELVIEW);
         });
       },
       [&] {
         // The pop must select the same unit and mode as the push. On another stack of depth 1 it
         // would raise GL_STACK_UNDERFLOW and leave unit 3 at depth 2.
         onUnit(GL_TEXTURE3, [] {
           glMatrixMode(GL_TEXTURE);
           glPopMatrix();
           glMatrixMode(GL_MODELVIEW);
         });
       }},
      {"GL_BLEND", Group::Blending, [] { glEnable(GL_BLEND); }, [] { glDisable(GL_BLEND); }},
      {"GL_BLEND_DST_RGB", Group::Blending, [] { glBlendFunc(GL_SRC_ALPHA, GL_ONE); },
       [] { glBlendFunc(GL_ONE, GL_ZERO); }},
      {"GL_BLEND_COLOR", Group::Blending, [] { glBlendColor(0.5f, 0.0f, 0.0f, 1.0f); },
       [] { glBlendColor(0.0f, 0.0f, 0.0f, 0.0f); }},
      {"GL_DEPTH_TEST", Group::Enables, [] { glEnable(GL_DEPTH_TEST); },
       [] { glDisable(GL_DEPTH_TEST); }},
      {"GL_POINT_SPRITE", Group::Enables, [] { glEnable(GL_POINT_SPRITE); },
       [] { glDisable(GL_POINT_SPRITE); }},
      {"GL_FOG", Group::Enables, [] { glEnable(GL_FOG); }, [] { glDisable(GL_FOG); }},
      {"GL_DITHER", Group::Enables, [] { glDisable(GL_DITHER); }, [] { glEnable(GL_DITHER); }},
      {"GL_ACTIVE_TEXTURE", Group::Textures, [] { glActiveTexture(GL_TEXTURE2); },
       [] { glActiveTexture(GL_TEXTURE0); }},
      {"GL_TEXTURE_BINDING_2D of unit 0", Group::Textures,
       [texture] { glBindTexture(GL_TEXTURE_2D, texture); },
       [] { glBindTexture(GL_TEXTURE_2D, 0); }},
      {"GL_TEXTURE_2D of unit 1", Group::Textures,
       [&] { onUnit(GL_TEXTURE1, [] { glEnable(GL_TEXTURE_2D); }); },
       [&] { onUnit(GL_TEXTURE1, [] { glDisable(GL_TEXTURE_2D); }); }},
      {"GL_SAMPLER_BINDING of unit 2", Group::Textures, [sampler] { glBindSampler(2, sampler); },
       [] { glBindSampler(2, 0); }},
      {"GL_TEXTURE_ENV_MODE of unit 0", Group::Textures,
       [] { glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_ADD); },
       [] { glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE); }},
      {"GL_COORD_REPLACE of unit 0", Group::Textures,
       [] { glTexEnvi(GL_POINT_SPRITE, GL_COORD_REPLACE, GL_TRUE); },
       [] { glTexEnvi(GL_POINT_SPRITE, GL_COORD_REPLACE, GL_FALSE); }},
      {"GL_CURRENT_TEXTURE_COORDS of unit 0", Group::Textures,
       [] { glTexCoord4f(0.5f, 0.5f, 0.0f, 1.0f); }, [] { glTexCoord4f(0.0f, 0.0f, 0.0f, 1.0f); }},
      {"GL_CLIENT_ACTIVE_TEXTURE", Group::ClientArrays, [] { glClientActiveTexture(GL_TEXTURE1); },
       [] { glClientActiveTexture(GL_TEXTURE0); }},
      {"GL_VERTEX_ARRAY", Group::ClientArrays, [] { glEnableClientState(GL_VERTEX_ARRAY); },
       [] { glDisableClientState(GL_VERTEX_ARRAY); }},
      {"GL_VERTEX_ARRAY_POINTER", Group::ClientArrays,
       [] { glVertexPointer(3, GL_FLOAT, 80, vertices); },
       [] { glVertexPointer(4, GL_FLOAT, 0, nullptr); }},
      {"GL_COLOR_ARRAY_TYPE", Group::ClientArrays,
       [] { glColorPointer(4, GL_UNSIGNED_BYTE, 80, vertices); },
       [] { glColorPointer(4, GL_FLOAT, 0, nullptr); }},
      {"GL_TEXTURE_COORD_ARRAY of unit 0", Group::ClientArrays,
       [] { glEnableClientState(GL_TEXTURE_COORD_ARRAY); },
       [] { glDisableClientState(GL_TEXTURE_COORD_ARRAY); }},
      {"vertex attribute array 9", Group::ClientArrays, [] { glEnableVertexAttribArray(9); },
       [] { glDisableVertexAttribArray(9); }},
      {"GL_ARRAY_BUFFER_BINDING", Group::ClientArrays,
       [buffer] { glBindBuffer(GL_ARRAY_BUFFER, buffer); },
       [] { glBindBuffer(GL_ARRAY_BUFFER, 0); }},
      {"GL_VERTEX_ARRAY_BINDING", Group::ClientArrays,
       [vertexArray] { glBindVertexArray(vertexArray); }, [] { glBindVertexArray(0); }},
      {"GL_DEPTH_WRITEMASK", Group::Other, [] { glDepthMask(GL_FALSE); },
       [] { glDepthMask(GL_TRUE); }},
      {"GL_POINT_SIZE", Group::Other, [] { glPointSize(35.0f); }, [] { glPointSize(1.0f); }},
      {"GL_POINT_DISTANCE_ATTENUATION", Group::Other,
       [] { glPointParameterfv(GL_POINT_DISTANCE_ATTENUATION, attenuation); },
       [] { glPointParameterfv(GL_POINT_DISTANCE_ATTENUATION, noAttenuation); }},
      {"GL_CURRENT_COLOR", Group::Other, [] { glColor4f(0.5f, 0.5f, 0.5f, 1.0f); },
       [] { glColor4f(1.0f, 1.0f, 1.0f, 1.0f); }},
      {"GL_COLOR_CLEAR_VALUE", Group::Other, [] { glClearColor(0.3f, 0.3f, 0.3f, 0.3f); },
       [] { glClearColor(0.0f, 0.0f, 0.0f, 0.0f); }},
      {"GL_STENCIL_FAIL", Group::Other, [] { glStencilOp(GL_ZERO, GL_KEEP, GL_KEEP); },
       [] { glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP); }},
      {"GL_FOG_DENSITY", Group::Other, [] { glFogf(GL_FOG_DENSITY, 0.5f); },
       [] { glFogf(GL_FOG_DENSITY, 1.0f); }},
      {"GL_LIGHT_MODEL_AMBIENT", Group::Other,
       [] {
         // A local array will do here, since glLightModelfv copies the values before it returns,
         // unlike the array pointers above.
         const GLfloat dark[4] = {0.0f, 0.0f, 0.0f, 1.0f};
         glLightModelfv(GL_LIGHT_MODEL_AMBIENT, dark);
       },
       [] {
         // GL's initial ambient light.
         const GLfloat initial[4] = {0.2f, 0.2f, 0.2f, 1.0f};
         glLightModelfv(GL_LIGHT_MODEL_AMBIENT, initial);
       }},
      {"GL_UNPACK_ALIGNMENT", Group::Other, [] { glPixelStorei(GL_UNPACK_ALIGNMENT, 1); },
       [] { glPixelStorei(GL_UNPACK_ALIGNMENT, 4); }},
      {"GL_ATTRIB_STACK_DEPTH", Group::Other, [] { glPushAttrib(GL_ALL_ATTRIB_BITS); },
       [] { glPopAttrib(); }},
      {"glGetError", Group::ErrorFlag, [] { glPointSize(-1.0f); }, [] {}},
  };
  // Runs while the helpers and names are in scope, as many rows hold references to them.
  glstate_test::expectEachChangeSeen(glstate::compatibilitySet(), changes);
  // Deleted only after the check, because the rows bind these names: binding a deleted vertex
  // array or sampler is an error in GL.
  glDeleteVertexArrays(1, &vertexArray);
  glDeleteBuffers(1, &buffer);
  glDeleteSamplers(1, &sampler);
  glDeleteTextures(1, &texture);
}

// Captures twice with nothing in between, so a setting that the first reading left changed, such
// as the active texture unit, shows up as a difference in the second.
TEST_F(CompatibilitySet, ReadingTheStateChangesNothingAndRaisesNoError) {
  const glstate::Snapshot first = glstate::capture(glstate::compatibilitySet());
  const glstate::Snapshot second = glstate::capture(glstate::compatibilitySet());
  EXPECT_EQ(glstate::differences(first, second), "");
  // The message is evaluated only when the expectation fails, so front() is not called on an empty
  // list.
  EXPECT_TRUE(first.queryErrors().empty()) << first.queryErrors().front();
  // Guards the checks above, which a set that reads nothing would pass as well; 200 values exactly
  // would still fail.
  EXPECT_GT(first.size(), 200u);
}

// Uses a context of its own instead of the fixture's, so that no earlier change can reach the
// values compared with the defaults.
TEST(CompatibilitySetOnAFreshContext, ShowsGLsInitialState) {
  gltest::keepDisplayUntilProgramEnds();
  headless::GLContext fresh;
  headless::Framebuffer host(64, 32);
  const glstate::Snapshot snapshot = glstate::capture(glstate::compatibilitySet());
  EXPECT_TRUE(snapshot.queryErrors().empty()) << snapshot.queryErrors().front();
  // Holds the defaults against what GL reports in a new context: a wrong default appears here as a
  // difference although no code has changed that setting.
  EXPECT_EQ(glstate::differencesFromDefaults(snapshot), "");
}

}  // namespace
