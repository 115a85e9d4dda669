// The core set in an OpenGL 4.1 core-profile context, where FFGL 2 plugins draw: it sees every
// part of the default state such a plugin must hand back, on every texture unit, and the host's
// own state it must leave alone, with queries the core profile has; and a fresh context is in
// that default state.
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <string>

#include "StateChange.h"
#include "headless/HeadlessGL.h"
#include "support/KeptDisplay.h"

namespace {

using glstate::Group;
using glstate_test::StateChange;

// One core-profile context for the program, and a framebuffer object standing as the host's.
class CoreSet : public ::testing::Test {
 protected:
  // The static is built on the first call, so no GL context exists until a test's SetUp asks for
  // one. Each later call returns the same context, and what one test leaves changed in it the next
  // test meets.
  static headless::GLContext& context() {
    static std::unique_ptr<headless::GLContext> shared =
        std::make_unique<headless::GLContext>(headless::Profile::Core41);
    return *shared;
  }

  void SetUp() override {
    // The context must be current before the framebuffer is made, because GL calls go to whichever
    // context is current. It is made current for each test, since a test with a context of its own
    // may have run in between.
    context().makeCurrent();
    host_ = std::make_unique<headless::Framebuffer>(64, 32);
  }
  // Releases the framebuffer while the context that SetUp made current is still there to delete it
  // from.
  void TearDown() override { host_.reset(); }

  // Valid only between SetUp and TearDown: outside them the pointer is null.
  headless::Framebuffer& host() { return *host_; }

 private:
  std::unique_ptr<headless::Framebuffer> host_;
};

// Does not read the compile status. A shader that failed to compile makes the link fail, and
// linkedProgram checks that. The caller owns the shader it gets.
GLuint compiled(GLenum kind, const char* source) {
  const GLuint shader = glCreateShader(kind);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  return shader;
}

// The smallest program a core context links: a point at the origin, drawn white.
GLuint linkedProgram() {
  const GLuint vertex =
      compiled(GL_VERTEX_SHADER, "#version 410 core\nvoid main() { gl_Position = vec4(0.0); }\n");
  const GLuint fragment =
      compiled(GL_FRAGMENT_SHADER,
               "#version 410 core\nout vec4 colour;\nvoid main() { colour = vec4(1.0); }\n");
  const GLuint program = glCreateProgram();
  glAttachShader(program, vertex);
  glAttachShader(program, fragment);
  glLinkProgram(program);
  // An attached shader is only marked for deletion here and goes with the program, so the caller
  // has the program alone to delete.
  glDeleteShader(vertex);
  glDeleteShader(fragment);
  GLint linked = GL_FALSE;
  glGetProgramiv(program, GL_LINK_STATUS, &linked);
  // An EXPECT and not an ASSERT, which gtest allows only in functions returning void. After a
  // failed link the program is still returned, and the test goes on to fail at the entries that
  // need it.
  EXPECT_EQ(linked, GL_TRUE);
  return program;
}

// The names are string literals, so a StateChange may point at them for as long as it likes.
struct Target {
  GLenum target;
  const char* binding;  // the entry that names it
};

// Each target needs a texture of its own: the first bind fixes a texture's target, and binding it
// to another raises an error. Bindings belong to a texture unit, so the test adds the unit to
// these names.
const Target kTextureTargets[] = {
    {GL_TEXTURE_1D, "GL_TEXTURE_BINDING_1D"},
    {GL_TEXTURE_2D, "GL_TEXTURE_BINDING_2D"},
    {GL_TEXTURE_3D, "GL_TEXTURE_BINDING_3D"},
    {GL_TEXTURE_1D_ARRAY, "GL_TEXTURE_BINDING_1D_ARRAY"},
    {GL_TEXTURE_2D_ARRAY, "GL_TEXTURE_BINDING_2D_ARRAY"},
    {GL_TEXTURE_RECTANGLE, "GL_TEXTURE_BINDING_RECTANGLE"},
    {GL_TEXTURE_CUBE_MAP, "GL_TEXTURE_BINDING_CUBE_MAP"},
    {GL_TEXTURE_CUBE_MAP_ARRAY, "GL_TEXTURE_BINDING_CUBE_MAP_ARRAY"},
    {GL_TEXTURE_BUFFER, "GL_TEXTURE_BINDING_BUFFER"},
    {GL_TEXTURE_2D_MULTISAMPLE, "GL_TEXTURE_BINDING_2D_MULTISAMPLE"},
    {GL_TEXTURE_2D_MULTISAMPLE_ARRAY, "GL_TEXTURE_BINDING_2D_MULTISAMPLE_ARRAY"},
};

// These bindings do not depend on the texture unit, so the names serve as they stand. For the
// uniform and transform feedback targets this is the general binding point that glBindBuffer sets,
// not the indexed ones.
const Target kBufferTargets[] = {
    {GL_ARRAY_BUFFER, "GL_ARRAY_BUFFER_BINDING"},
    {GL_ELEMENT_ARRAY_BUFFER, "GL_ELEMENT_ARRAY_BUFFER_BINDING"},
    {GL_UNIFORM_BUFFER, "GL_UNIFORM_BUFFER_BINDING"},
    {GL_DRAW_INDIRECT_BUFFER, "GL_DRAW_INDIRECT_BUFFER_BINDING"},
    {GL_PIXEL_PACK_BUFFER, "GL_PIXEL_PACK_BUFFER_BINDING"},
    {GL_PIXEL_UNPACK_BUFFER, "GL_PIXEL_UNPACK_BUFFER_BINDING"},
    {GL_TRANSFORM_FEEDBACK_BUFFER, "GL_TRANSFORM_FEEDBACK_BUFFER_BINDING"},
    {GL_COPY_READ_BUFFER, "GL_COPY_READ_BUFFER_BINDING"},
    {GL_COPY_WRITE_BUFFER, "GL_COPY_WRITE_BUFFER_BINDING"},
};

// Builds one table of changes, the fixed rows first and then a row for each texture target, the
// sampler and each buffer target, and has expectEachChangeSeen apply and undo them one by one.
// Every undo must restore the starting value exactly, or the state no longer equals the first
// snapshot.
TEST_F(CoreSet, SeesEveryPartOfTheDefaultStateInItsGroup) {
  GLint units = 0;
  glGetIntegerv(GL_MAX_TEXTURE_IMAGE_UNITS, &units);
  // With a single unit the last unit would be unit 0, and making it active would change nothing
  // for the GL_ACTIVE_TEXTURE row to show.
  ASSERT_GT(units, 1);
  // The last unit the set must read: a plugin may bind there as well as on unit 0.
  const GLenum lastUnit = GL_TEXTURE0 + static_cast<GLenum>(units - 1);
  // With 16 units the last is GL_TEXTURE0 + 15, and the suffix reads " of unit 15".
  const std::string onLastUnit = " of unit " + std::to_string(units - 1);

  std::vector<GLuint> textures(std::size(kTextureTargets)), buffers(std::size(kBufferTargets));
  // This only reserves names. A texture comes into being, with its target, when its row first
  // binds it.
  glGenTextures(static_cast<GLsizei>(textures.size()), textures.data());
  glGenBuffers(static_cast<GLsizei>(buffers.size()), buffers.data());
  GLuint sampler = 0, vertexArray = 0;
  glGenSamplers(1, &sampler);
  glGenVertexArrays(1, &vertexArray);
  // glUseProgram refuses a program that is not linked, so the GL_CURRENT_PROGRAM row needs a real
  // one.
  const GLuint program = linkedProgram();
  // The stencil masks start as all ones in the stencil buffer's bits: put back what was there.
  GLint valueMask = 0, writeMask = 0;
  // Read before the table is built, because the lambdas below copy both values when they are
  // created.
  glGetIntegerv(GL_STENCIL_VALUE_MASK, &valueMask);
  glGetIntegerv(GL_STENCIL_WRITEMASK, &writeMask);

  std::vector<std::string> names;  // the StateChange entries point into these
  // Room for the 11 texture names and the sampler's. Without it a push_back could move the
  // strings, and the c_str() pointers already stored in the table would dangle.
  names.reserve(std::size(kTextureTargets) + 1);
  // A row may move other entries of its own group but none of another group. The two blend
  // function rows differ in what they move: the first sets the colour factors and keeps alpha at
  // GL_ONE, GL_ZERO, the second changes only the alpha destination, from GL_ZERO to GL_ONE. The
  // framebuffer and viewport rows are undone by binding the host's framebuffer, so they count on
  // it being bound, with its viewport, at the first snapshot. The glGetError row raises an error
  // with an invalid enum and has an empty undo, because reading the flag clears it.
  std::vector<StateChange> changes = {
      {"GL_DRAW_FRAMEBUFFER_BINDING", Group::Framebuffer,
       [] { glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0); }, [this] { host().bind(); }},
      {"GL_READ_FRAMEBUFFER_BINDING", Group::Framebuffer,
       [] { glBindFramebuffer(GL_READ_FRAMEBUFFER, 0); }, [this] { host().bind(); }},
      {"GL_VIEWPORT", Group::Viewport, [] { glViewport(0, 0, 10, 10); }, [this] { host().bind(); }},
      {"GL_SCISSOR_BOX", Group::Viewport, [] { glScissor(1, 2, 3, 4); },
       [] { glScissor(0, 0, 0, 0); }},
      {"GL_BLEND", Group::Blending, [] { glEnable(GL_BLEND); }, [] { glDisable(GL_BLEND); }},
      {"GL_BLEND_SRC_RGB", Group::Blending,
       [] { glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ZERO); },
       [] { glBlendFunc(GL_ONE, GL_ZERO); }},
      {"GL_BLEND_DST_ALPHA", Group::Blending,
       [] { glBlendFuncSeparate(GL_ONE, GL_ZERO, GL_ONE, GL_ONE); },
       [] { glBlendFunc(GL_ONE, GL_ZERO); }},
      {"GL_BLEND_EQUATION_ALPHA", Group::Blending,
       [] { glBlendEquationSeparate(GL_FUNC_ADD, GL_MAX); }, [] { glBlendEquation(GL_FUNC_ADD); }},
      {"GL_CULL_FACE", Group::Enables, [] { glEnable(GL_CULL_FACE); },
       [] { glDisable(GL_CULL_FACE); }},
      {"GL_DEPTH_TEST", Group::Enables, [] { glEnable(GL_DEPTH_TEST); },
       [] { glDisable(GL_DEPTH_TEST); }},
      {"GL_SCISSOR_TEST", Group::Enables, [] { glEnable(GL_SCISSOR_TEST); },
       [] { glDisable(GL_SCISSOR_TEST); }},
      {"GL_STENCIL_TEST", Group::Enables, [] { glEnable(GL_STENCIL_TEST); },
       [] { glDisable(GL_STENCIL_TEST); }},
      {"GL_PROGRAM_POINT_SIZE", Group::Enables, [] { glEnable(GL_PROGRAM_POINT_SIZE); },
       [] { glDisable(GL_PROGRAM_POINT_SIZE); }},
      {"GL_ACTIVE_TEXTURE", Group::Textures, [lastUnit] { glActiveTexture(lastUnit); },
       [] { glActiveTexture(GL_TEXTURE0); }},
      {"GL_VERTEX_ARRAY_BINDING", Group::Buffers, [vertexArray] { glBindVertexArray(vertexArray); },
       [] { glBindVertexArray(0); }},
      {"GL_CURRENT_PROGRAM", Group::Other, [program] { glUseProgram(program); },
       [] { glUseProgram(0); }},
      {"GL_POLYGON_MODE", Group::Other, [] { glPolygonMode(GL_FRONT_AND_BACK, GL_LINE); },
       [] { glPolygonMode(GL_FRONT_AND_BACK, GL_FILL); }},
      {"GL_CULL_FACE_MODE", Group::Other, [] { glCullFace(GL_FRONT); },
       [] { glCullFace(GL_BACK); }},
      {"GL_FRONT_FACE", Group::Other, [] { glFrontFace(GL_CW); }, [] { glFrontFace(GL_CCW); }},
      {"GL_DEPTH_FUNC", Group::Other, [] { glDepthFunc(GL_LEQUAL); }, [] { glDepthFunc(GL_LESS); }},
      {"GL_DEPTH_WRITEMASK", Group::Other, [] { glDepthMask(GL_FALSE); },
       [] { glDepthMask(GL_TRUE); }},
      {"GL_COLOR_WRITEMASK", Group::Other, [] { glColorMask(GL_TRUE, GL_FALSE, GL_TRUE, GL_TRUE); },
       [] { glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE); }},
      {"GL_STENCIL_FUNC", Group::Other, [=] { glStencilFunc(GL_EQUAL, 1, 0x0F); },
       [=] { glStencilFunc(GL_ALWAYS, 0, static_cast<GLuint>(valueMask)); }},
      {"GL_STENCIL_WRITEMASK", Group::Other, [] { glStencilMask(0x0F); },
       [=] { glStencilMask(static_cast<GLuint>(writeMask)); }},
      {"GL_STENCIL_BACK_PASS_DEPTH_PASS", Group::Other,
       [] { glStencilOpSeparate(GL_BACK, GL_KEEP, GL_KEEP, GL_INCR); },
       [] { glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP); }},
      {"glGetError", Group::ErrorFlag, [] { glEnable(0xFFFF); }, [] {}},
      // The host's own, which a plugin must leave as it is.
      {"GL_DEPTH_RANGE", Group::Viewport, [] { glDepthRange(0.25, 0.75); },
       [] { glDepthRange(0.0, 1.0); }},
      {"GL_BLEND_COLOR", Group::Blending, [] { glBlendColor(0.5f, 0.25f, 0.0f, 1.0f); },
       [] { glBlendColor(0.0f, 0.0f, 0.0f, 0.0f); }},
      {"GL_COLOR_CLEAR_VALUE", Group::Other, [] { glClearColor(0.1f, 0.2f, 0.3f, 0.4f); },
       [] { glClearColor(0.0f, 0.0f, 0.0f, 0.0f); }},
      {"GL_DEPTH_CLEAR_VALUE", Group::Other, [] { glClearDepth(0.5); }, [] { glClearDepth(1.0); }},
      {"GL_STENCIL_CLEAR_VALUE", Group::Other, [] { glClearStencil(3); },
       [] { glClearStencil(0); }},
      {"GL_POINT_SIZE", Group::Other, [] { glPointSize(4.0f); }, [] { glPointSize(1.0f); }},
      {"GL_LINE_WIDTH", Group::Other, [] { glLineWidth(2.0f); }, [] { glLineWidth(1.0f); }},
      {"GL_POLYGON_OFFSET_FACTOR", Group::Other, [] { glPolygonOffset(2.0f, 0.0f); },
       [] { glPolygonOffset(0.0f, 0.0f); }},
      {"GL_POLYGON_OFFSET_UNITS", Group::Other, [] { glPolygonOffset(0.0f, 3.0f); },
       [] { glPolygonOffset(0.0f, 0.0f); }},
      {"GL_PACK_ALIGNMENT", Group::Other, [] { glPixelStorei(GL_PACK_ALIGNMENT, 1); },
       [] { glPixelStorei(GL_PACK_ALIGNMENT, 4); }},
      {"GL_UNPACK_ALIGNMENT", Group::Other, [] { glPixelStorei(GL_UNPACK_ALIGNMENT, 8); },
       [] { glPixelStorei(GL_UNPACK_ALIGNMENT, 4); }},
      {"GL_UNPACK_ROW_LENGTH", Group::Other, [] { glPixelStorei(GL_UNPACK_ROW_LENGTH, 32); },
       [] { glPixelStorei(GL_UNPACK_ROW_LENGTH, 0); }},
  };
  for (size_t i = 0; i < std::size(kTextureTargets); ++i) {
    const GLenum target = kTextureTargets[i].target;
    const GLuint texture = textures[i];
    // For example "GL_TEXTURE_BINDING_2D of unit 15" when there are 16 units. The string is stored
    // first, so that the row can point into it.
    names.push_back(kTextureTargets[i].binding + onLastUnit);
    changes.push_back({names.back().c_str(), Group::Textures,
                       [=] {
                         // Binds on the last unit, then makes unit 0 active again, so that the
                         // binding is the only difference and GL_ACTIVE_TEXTURE stays at its
                         // default.
                         glActiveTexture(lastUnit);
                         glBindTexture(target, texture);
                         glActiveTexture(GL_TEXTURE0);
                       },
                       [=] {
                         // The undo has to select the last unit again: glBindTexture acts on the
                         // active unit, and unit 0 is active by now.
                         glActiveTexture(lastUnit);
                         glBindTexture(target, 0);
                         glActiveTexture(GL_TEXTURE0);
                       }});
  }
  names.push_back("GL_SAMPLER_BINDING" + onLastUnit);
  // glBindSampler takes the unit's plain index, not a GL_TEXTURE0 value, and ignores the active
  // unit, so no switching is needed here.
  changes.push_back({names.back().c_str(), Group::Textures,
                     [=] { glBindSampler(static_cast<GLuint>(units - 1), sampler); },
                     [=] { glBindSampler(static_cast<GLuint>(units - 1), 0); }});
  for (size_t i = 0; i < std::size(kBufferTargets); ++i) {
    const GLenum target = kBufferTargets[i].target;
    // Copied into locals of this pass, so that each lambda captures its own target and buffer by
    // value and not the loop's index.
    const GLuint buffer = buffers[i];
    changes.push_back({kBufferTargets[i].binding, Group::Buffers,
                       [=] { glBindBuffer(target, buffer); }, [=] { glBindBuffer(target, 0); }});
  }

  // The objects are deleted only after this returns, since the rows bind them by name. By then
  // each undo has unbound them.
  glstate_test::expectEachChangeSeen(glstate::coreSet(), changes);

  glDeleteProgram(program);
  glDeleteVertexArrays(1, &vertexArray);
  glDeleteSamplers(1, &sampler);
  glDeleteBuffers(static_cast<GLsizei>(buffers.size()), buffers.data());
  glDeleteTextures(static_cast<GLsizei>(textures.size()), textures.data());
}

TEST_F(CoreSet, ReadingTheStateChangesNothing) {
  // No GL call of the test's own comes between the two captures, so any difference is the work of
  // the first: an active unit left moved, say, or an error left raised.
  const glstate::Snapshot first = glstate::capture(glstate::coreSet());
  const glstate::Snapshot second = glstate::capture(glstate::coreSet());
  EXPECT_EQ(glstate::differences(first, second), "");
}

// Reading the fixed pipeline's state in a core context raises errors, which the snapshot drains
// and names instead of leaving them for the host; nothing it reads is changed either.
TEST_F(CoreSet, TheCompatibilitySetInACoreContextNamesTheQueriesItRefuses) {
  // The core set is captured on both sides of the compatibility set, so a change made by reading
  // the latter shows between the two.
  const glstate::Snapshot before = glstate::capture(glstate::coreSet());
  const glstate::Snapshot compatibility = glstate::capture(glstate::compatibilitySet());
  const glstate::Snapshot after = glstate::capture(glstate::coreSet());
  const std::vector<std::string>& refused = compatibility.queryErrors();
  // Enabling GL_TEXTURE_2D was a setting of each texture unit in the fixed pipeline, hence the
  // unit in this name and none in GL_LIGHTING. The core profile knows neither as a capability.
  EXPECT_NE(std::find(refused.begin(), refused.end(), "GL_TEXTURE_2D of unit 0"), refused.end());
  EXPECT_NE(std::find(refused.begin(), refused.end(), "GL_LIGHTING"), refused.end());
  // The error flag is itself an entry of the core set, so an error that the compatibility capture
  // left behind would appear here.
  EXPECT_EQ(after.value("glGetError"), "GL_NO_ERROR");
  EXPECT_EQ(glstate::differences(before, after), "");
}

// Uses a context of its own instead of the fixture's, whose state other tests have been changing.
TEST(CoreSetOnAFreshContext, ShowsTheDefaultStateWithNoRefusedQuery) {
  gltest::keepDisplayUntilProgramEnds();
  headless::GLContext fresh(headless::Profile::Core41);
  // Declared after the context, so it is destroyed before it.
  headless::Framebuffer host(64, 32);
  const glstate::Snapshot snapshot = glstate::capture(glstate::coreSet());
  // gtest evaluates the streamed message only when the check fails, so front() is not called on an
  // empty list.
  EXPECT_TRUE(snapshot.queryErrors().empty()) << snapshot.queryErrors().front();
  EXPECT_EQ(glstate::differencesFromDefaults(snapshot), "");
}

}  // namespace
