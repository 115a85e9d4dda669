// The adapter's frame call in a real GL context: what runs when, the pixel space the app draws
// in, the host's state handed back as it was, and the mirroring of input textures.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "host/AdapterGL.h"
#include "platform/of/ofTexture.h"
#include "support/InjectedClock.h"

namespace {

using AdapterFrame = AdapterGL;

// Exact comparison, with no tolerance: a matrix that was merely multiplied back towards the
// identity would fail. The expectation is non-fatal, so one run can report both the modelview and
// the texture matrix, told apart by the name passed in.
void expectIdentity(const gltest::Matrix& m, const char* which) {
  EXPECT_EQ(m, gltest::identity()) << which;
}

// Leaves a host state in which nothing is at its default: every matrix differs from the
// identity and the given matrix mode is current.
void setHostState(GLenum matrixMode, GLuint boundTexture) {
  // The matrix calls below multiply onto whatever is current and load no identity first, so a
  // caller that wants the same state on each pass has to reset to defaults in between.
  glMatrixMode(GL_MODELVIEW);
  glTranslated(1.0, 2.0, 3.0);
  glRotated(30.0, 0.0, 0.0, 1.0);
  glMatrixMode(GL_PROJECTION);
  glOrtho(-2.0, 2.0, -1.0, 1.0, -5.0, 5.0);
  glMatrixMode(GL_TEXTURE);
  glScaled(2.0, 3.0, 1.0);
  // This has to come after the matrix calls, since each block above switches the mode for itself.
  glMatrixMode(matrixMode);
  glColor4f(0.25f, 0.5f, 0.75f, 1.0f);
  glPointSize(3.0f);
  glClearColor(0.1f, 0.2f, 0.3f, 0.4f);
  glBindTexture(GL_TEXTURE_2D, boundTexture);
}

// What an app may do to the state inside its draw: none of it must reach the host. (Binding
// another framebuffer is left to the framebuffer tests.)
void changeEverything(GLuint appTexture) {
  // These values differ from those in setHostState wherever both set the same thing, such as point
  // size 12 against 3, so a value that leaks out of the draw shows up in the snapshot comparison.
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE);
  glPointSize(12.0f);
  glEnable(GL_TEXTURE_2D);
  glEnable(GL_POINT_SPRITE);
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_CULL_FACE);
  glEnable(GL_LIGHTING);
  glDepthMask(GL_FALSE);
  glColor4f(1.0f, 0.0f, 0.0f, 1.0f);
  glClearColor(1.0f, 1.0f, 0.0f, 1.0f);
  glViewport(5, 5, 10, 10);
  glBindTexture(GL_TEXTURE_2D, appTexture);
  // Projection comes last and therefore stays the current mode. A host that was in texture or
  // modelview mode thus sees a difference unless the mode itself is restored.
  for (GLenum mode : {GL_TEXTURE, GL_MODELVIEW, GL_PROJECTION}) {
    glMatrixMode(mode);
    glLoadIdentity();
    glScaled(5.0, 5.0, 5.0);
  }
}

TEST_F(AdapterFrame, BeforeStartGLAFrameSucceedsWithoutTouchingGL) {
  ProbedPlugin probe;
  // Blue serves as a marker in the host's framebuffer: a frame that wrongly cleared or drew there
  // would replace it.
  glClearColor(0.0f, 0.0f, 1.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  // With the window's framebuffer bound, any GL work would show: the call would rebind the host's.
  gltest::bindFramebuffer(0);
  glMatrixMode(GL_TEXTURE);
  const glstate::Snapshot before = hostState();

  EXPECT_EQ(frame(*probe.plugin), FF_SUCCESS);

  EXPECT_EQ(glstate::differences(before, hostState()), "");
  // Neither setup, update nor draw has run, so an instance that was not started answers success
  // without calling its app.
  EXPECT_TRUE(probe.app->log.empty());
  // Framebuffer 0 was left bound on purpose, so the host's own is bound again before its pixel is
  // checked.
  hostFramebuffer().bind();
  EXPECT_EQ(pixelFromTop(0, 0), (std::array<uint8_t, 4>{0, 0, 255, 255}));
}

// A null frame record fails even before startGL, where a proper record would succeed, so the null
// check has to come ahead of the idle check. The null start must not reach the app's setup either.
TEST_F(AdapterFrame, NullRecordsFail) {
  ProbedPlugin probe;
  EXPECT_EQ(probe->startGL(nullptr), FF_FAIL);
  EXPECT_TRUE(probe.app->log.empty());
  EXPECT_EQ(probe->processOpenGL(nullptr), FF_FAIL);
  ASSERT_EQ(start(*probe.plugin), FF_SUCCESS);
  EXPECT_EQ(probe->processOpenGL(nullptr), FF_FAIL);
  // Both entries come from the one successful start. A null frame that still ran an update before
  // failing would add a third.
  EXPECT_EQ(probe.app->log, (std::vector<std::string>{"setup", "update"}));
}

// The log pins the whole life cycle: start gives setup and update, each frame adds update and
// draw, and stop ends with exit.
TEST_F(AdapterFrame, StartRunsSetupAndOneUpdateThenEachFrameAnUpdateBeforeTheDraw) {
  ProbedPlugin probe;
  EXPECT_FALSE(probe->isGLReady());
  ASSERT_EQ(start(*probe.plugin), FF_SUCCESS);
  EXPECT_TRUE(probe->isGLReady());
  EXPECT_EQ(probe.app->log, (std::vector<std::string>{"setup", "update"}));

  EXPECT_EQ(frame(*probe.plugin), FF_SUCCESS);
  EXPECT_EQ(frame(*probe.plugin), FF_SUCCESS);
  EXPECT_EQ(probe.app->log,
            (std::vector<std::string>{"setup", "update", "update", "draw", "update", "draw"}));
  // Two frames give 2: the update that startGL runs by itself is not counted as a frame.
  EXPECT_EQ(probe->getWindow()->getFrameNumber(), 2);

  EXPECT_EQ(probe->stopGL(), FF_SUCCESS);
  EXPECT_FALSE(probe->isGLReady());
  EXPECT_EQ(probe.app->log.back(), "exit");
  // The size is taken after the exit entry, so the comparison below covers only what the late
  // frame adds.
  const size_t calls = probe.app->log.size();
  // After stopGL a frame draws nothing.
  EXPECT_EQ(frame(*probe.plugin), FF_SUCCESS);
  EXPECT_EQ(probe.app->log.size(), calls);
}

TEST_F(AdapterFrame, TheHostsFramebufferIsBoundAgainEvenIfTheAppBindsAnother) {
  ProbedPlugin probe;
  ASSERT_EQ(start(*probe.plugin), FF_SUCCESS);
  // The clear comes before the switch to framebuffer 0, so the red must land in the host's
  // framebuffer, which also proves that it was bound when the draw began.
  probe.app->onDraw = [] {
    glClearColor(1.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    gltest::bindFramebuffer(0);
  };
  // Were the host's name 0, the app's bind would change nothing and the test would pass without
  // proving anything.
  ASSERT_NE(hostFramebuffer().name(), 0u);

  EXPECT_EQ(frame(*probe.plugin), FF_SUCCESS);

  EXPECT_EQ(gltest::boundFramebuffer(), hostFramebuffer().name());
  EXPECT_EQ(pixelFromTop(320, 240), (std::array<uint8_t, 4>{255, 0, 0, 255}));
}

// Fault: the attributes are popped while the app's framebuffer is still bound. When the app has
// changed anything in the colour-buffer group (here the clear colour), popping it restores the
// host framebuffer's draw buffer, GL_COLOR_ATTACHMENT0, onto framebuffer 0; GL refuses that with
// GL_INVALID_OPERATION, and the host is handed a pending GL error.
TEST_F(AdapterFrame, AnAppThatBindsAnotherFramebufferLeavesNoGLErrorForTheHost) {
  ProbedPlugin probe;
  ASSERT_EQ(start(*probe.plugin), FF_SUCCESS);
  probe.app->onDraw = [] {
    glClearColor(1.0f, 0.0f, 0.0f, 1.0f);
    gltest::bindFramebuffer(0);
  };
  // Taking the error here makes sure that one found after the frame was raised by the frame and
  // not by the setup above.
  ASSERT_EQ(gltest::takeError(), static_cast<unsigned>(GL_NO_ERROR));

  EXPECT_EQ(frame(*probe.plugin), FF_SUCCESS);

  EXPECT_EQ(gltest::boundFramebuffer(), hostFramebuffer().name());
  EXPECT_EQ(gltest::takeError(), static_cast<unsigned>(GL_NO_ERROR));
}

TEST_F(AdapterFrame, TheHostGetsItsMatricesMatrixModeAndAttributesBack) {
  // Two different textures are needed: if host and app bound the same one, a binding left over
  // from the app would go unnoticed.
  const GLuint hostTexture = gltest::makeTexture(4, 4);
  const GLuint appTexture = gltest::makeTexture(4, 4);
  // The app's draw ends in projection mode, so the texture and modelview passes catch a mode that
  // is not restored, while the projection pass covers a host that was already there.
  for (GLenum hostMode : {GL_TEXTURE, GL_PROJECTION, GL_MODELVIEW}) {
    SCOPED_TRACE(hostMode);
    gltest::resetToDefaults();
    hostFramebuffer().bind();
    ProbedPlugin probe;
    ASSERT_EQ(start(*probe.plugin), FF_SUCCESS);
    probe.app->onDraw = [&] { changeEverything(appTexture); };
    // Set after startGL, so the snapshot describes exactly what the host had just before the
    // frame.
    setHostState(hostMode, hostTexture);
    const glstate::Snapshot before = hostState();
    // The snapshot carries the GL error too. An error pending at this point would blur the
    // comparison, so the setup has to be free of one.
    ASSERT_EQ(before.value("glGetError"), "GL_NO_ERROR");

    EXPECT_EQ(frame(*probe.plugin), FF_SUCCESS);

    EXPECT_EQ(glstate::differences(before, hostState()), "");
  }
  gltest::deleteTexture(hostTexture);
  gltest::deleteTexture(appTexture);
}

// A host may have filled a matrix stack; saving the matrix must not overflow it.
TEST_F(AdapterFrame, AFullMatrixStackIsNeitherOverflowedNorChanged) {
  const struct {
    GLenum mode, depthQuery, maxQuery;
  } stacks[] = {
      {GL_MODELVIEW, GL_MODELVIEW_STACK_DEPTH, GL_MAX_MODELVIEW_STACK_DEPTH},
      {GL_PROJECTION, GL_PROJECTION_STACK_DEPTH, GL_MAX_PROJECTION_STACK_DEPTH},
      {GL_TEXTURE, GL_TEXTURE_STACK_DEPTH, GL_MAX_TEXTURE_STACK_DEPTH},
  };
  // One started instance serves all three passes; only the host's side is rebuilt for each stack.
  ProbedPlugin probe;
  ASSERT_EQ(start(*probe.plugin), FF_SUCCESS);
  probe.app->onDraw = [] { changeEverything(0); };
  for (const auto& s : stacks) {
    SCOPED_TRACE(s.mode);
    gltest::resetToDefaults();
    // This also leaves s.mode current, which the pushes below depend on: glPushMatrix acts on the
    // stack of the current mode.
    setHostState(s.mode, 0);
    GLint depth = 0, maxDepth = 0;
    glGetIntegerv(s.maxQuery, &maxDepth);
    // Pushing goes on until the depth equals the limit the driver reports. With a depth of 1 and a
    // limit of 32, for instance, that makes 31 pushes, after which one more would raise a stack
    // overflow error.
    for (glGetIntegerv(s.depthQuery, &depth); depth < maxDepth; ++depth) {
      glPushMatrix();
      // Each level gets a further shift, so neighbouring levels differ and a pop too many or too
      // few changes the top matrix.
      glTranslated(depth, 0.0, 0.0);
    }
    const glstate::Snapshot before = hostState();

    EXPECT_EQ(frame(*probe.plugin), FF_SUCCESS);

    EXPECT_EQ(glstate::differences(before, hostState()), "");
  }
}

TEST_F(AdapterFrame, TheAppDrawsInPixelsFromTheTopLeftWithIdentityModelviewAndTexture) {
  // The instance's viewport, not the framebuffer's size, gives the pixel space.
  const struct { FFUInt32 width, height; } viewports[] = {{640, 480}, {320, 200}};
  for (const auto& v : viewports) {
    SCOPED_TRACE(testing::Message() << v.width << " x " << v.height);
    ProbedPlugin probe;
    ASSERT_EQ(start(*probe.plugin, v.width, v.height), FF_SUCCESS);
    // All three host matrices are away from the identity and the mode is texture, so the
    // identities and the modelview mode expected below cannot simply be inherited from the host.
    setHostState(GL_TEXTURE, 0);
    ASSERT_EQ(frame(*probe.plugin), FF_SUCCESS);

    // Fatal, because the next line takes the first element.
    ASSERT_EQ(probe.app->draws.size(), 1u);
    const ProbeApp::DrawView& view = probe.app->draws[0];
    EXPECT_EQ(view.width, static_cast<int>(v.width));
    EXPECT_EQ(view.height, static_cast<int>(v.height));
    const double w = v.width, h = v.height;
    // Pixel rows grow downwards while clip y grows upwards: x becomes 2x/w - 1 and y becomes 1 -
    // 2y/h. At 640 x 480 the pixel point (640, 480) gives (1, -1) and the centre (320, 240) gives
    // (0, 0).
    const struct {
      gltest::Vec4 pixel, clip;
    } corners[] = {
        {{0, 0, 0, 1}, {-1, 1, 0, 1}},
        {{w, h, 0, 1}, {1, -1, 0, 1}},
        {{w, 0, 0, 1}, {1, 1, 0, 1}},
        {{w / 2, h / 2, 0, 1}, {0, 0, 0, 1}},
    };
    for (const auto& c : corners) {
      const gltest::Vec4 clip = gltest::transform(view.projection, c.pixel);
      // GL keeps matrices in single precision.
      for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(clip[i], c.clip[i], 1e-6) << c.pixel[0] << ", " << c.pixel[1];
    }
    expectIdentity(view.modelview, "modelview");
    expectIdentity(view.texture, "texture");
    EXPECT_EQ(view.matrixMode, static_cast<unsigned>(GL_MODELVIEW));
    // Needed before the next pass, as setHostState multiplies onto the current matrices.
    gltest::resetToDefaults();
  }
}

TEST_F(AdapterFrame, APointAtAPixelCentreLightsThatPixel) {
  ProbedPlugin probe;
  ASSERT_EQ(start(*probe.plugin), FF_SUCCESS);
  probe.app->onDraw = [] {
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glPointSize(1.0f);
    glBegin(GL_POINTS);
    glColor4ub(255, 0, 0, 255);
    // Pixel (0, 0) spans 0 to 1 on both axes, so its centre is at 0.5. A point of size 1 there
    // covers that pixel alone, and a projection shifted by half a pixel would put it on an edge.
    glVertex2f(0.5f, 0.5f);
    glColor4ub(0, 255, 0, 255);
    glVertex2f(kWidth - 0.5f, kHeight - 0.5f);
    glEnd();
  };
  ASSERT_EQ(frame(*probe.plugin), FF_SUCCESS);
  EXPECT_EQ(pixelFromTop(0, 0), (std::array<uint8_t, 4>{255, 0, 0, 255}));
  EXPECT_EQ(pixelFromTop(kWidth - 1, kHeight - 1), (std::array<uint8_t, 4>{0, 255, 0, 255}));
  // The top right corner would turn green if the rows were upside down, so black here confirms the
  // direction of y as well as the positions.
  EXPECT_EQ(pixelFromTop(kWidth - 1, 0), (std::array<uint8_t, 4>{0, 0, 0, 255}));
}

TEST_F(AdapterFrame, AnEventStaysOnOverFramesUntilTheHostSendsZero) {
  ProbedPlugin probe;
  ASSERT_EQ(start(*probe.plugin), FF_SUCCESS);
  const SetParameterStruct press = floatValue(ProbeApp::kShoot, 1.0f);
  const SetParameterStruct release = floatValue(ProbeApp::kShoot, 0.0f);
  ASSERT_EQ(probe->setParameter(&press), FF_SUCCESS);
  // No write happens between these frames; the field has to stay on by itself and must not be
  // cleared after the first draw.
  for (int i = 0; i < 3; ++i) ASSERT_EQ(frame(*probe.plugin), FF_SUCCESS);
  ASSERT_EQ(probe->setParameter(&release), FF_SUCCESS);
  ASSERT_EQ(frame(*probe.plugin), FF_SUCCESS);

  std::vector<bool> seen;
  for (const auto& view : probe.app->draws) seen.push_back(view.shoot);
  EXPECT_EQ(seen, (std::vector<bool>{true, true, true, false}));
}

TEST_F(AdapterFrame, HostTimeIsIgnored) {
  InjectedClock clock(7000);
  ProbedPlugin probe;
  ASSERT_EQ(start(*probe.plugin), FF_SUCCESS);
  clock.advance(10);
  ASSERT_EQ(frame(*probe.plugin), FF_SUCCESS);
  // Negative, zero, huge and NaN times are all accepted, and none may disturb the frame times
  // checked below.
  for (double time : {-5.0, 0.0, 1e12, std::numeric_limits<double>::quiet_NaN()})
    EXPECT_EQ(probe->setTime(time), FF_SUCCESS) << time;
  clock.advance(20);
  ASSERT_EQ(frame(*probe.plugin), FF_SUCCESS);

  EXPECT_EQ(probe.app->log,
            (std::vector<std::string>{"setup", "update", "update", "draw", "update", "draw"}));
  // The frame time lags by one frame: the second draw sees the 10 ms from the start to the first
  // frame, not the 20 ms since then. The elapsed time is current, 10 + 20 = 30 ms.
  EXPECT_EQ(probe.app->draws[1].frameTime, static_cast<double>(InjectedClock::seconds(10)));
  EXPECT_EQ(probe.app->draws[1].elapsed, InjectedClock::seconds(30));
}

// Supplies five host textures, more than the adapter mirrors, with a frame call that passes any
// leading part of them.
class AdapterInputTextures : public AdapterGL {
 protected:
  void SetUp() override {
    AdapterGL::SetUp();
    for (size_t i = 0; i < 5; ++i) {
      // Every texture has its own size, 100 x 60 up to 140 x 64, inside a 256 x 128 allocation.
      // Mixed-up slots, or used size mistaken for allocated size, therefore show in the numbers.
      const FFUInt32 w = 100 + 10 * static_cast<FFUInt32>(i), h = 60 + static_cast<FFUInt32>(i);
      textures[i] = FFGLTextureStruct{w, h, 256, 128, gltest::makeTexture(256, 128)};
      addresses[i] = &textures[i];
    }
  }
  void TearDown() override {
    for (const auto& t : textures) gltest::deleteTexture(t.Handle);
    AdapterGL::TearDown();
  }

  // The count must not exceed 5, the length of the address list.
  FFResult frameWith(ofFFGLPlugin& plugin, FFUInt32 count) {
    ProcessOpenGLStruct f{count, addresses, hostFramebuffer().name()};
    return plugin.processOpenGL(&f);
  }

  FFGLTextureStruct textures[5];
  // Points into textures; a test may redirect an entry to present another texture in the same
  // slot.
  FFGLTextureStruct* addresses[5];
};

TEST_F(AdapterInputTextures, TheFirstThreeAreDescribedBeforeTheDrawAndTheRestIgnored) {
  ProbedPlugin probe;
  ASSERT_EQ(start(*probe.plugin), FF_SUCCESS);
  std::vector<GLuint> seenInDraw;
  // Looking from inside the draw proves that the slots are filled before the app draws, which a
  // check after the frame could not show.
  probe.app->onDraw = [&] {
    for (int slot = 0; slot < ofFFGLApp::kInputTextureSlots; ++slot) {
      const ofTexture* t = probe.app->getInputTexture(slot);
      seenInDraw.push_back(t ? t->texData.textureID : 0);
    }
  };

  ASSERT_EQ(frameWith(*probe.plugin, 5), FF_SUCCESS);

  EXPECT_EQ(seenInDraw,
            (std::vector<GLuint>{textures[0].Handle, textures[1].Handle, textures[2].Handle}));
  for (int slot = 0; slot < ofFFGLApp::kInputTextureSlots; ++slot) {
    SCOPED_TRACE(slot);
    const FFGLTextureStruct& host = textures[slot];
    const ofTexture* t = probe.app->getInputTexture(slot);
    ASSERT_NE(t, nullptr);
    const ofTextureData& d = t->texData;
    EXPECT_EQ(d.textureID, host.Handle);
    EXPECT_EQ(d.textureTarget, static_cast<GLenum>(GL_TEXTURE_2D));
    EXPECT_EQ(d.width, static_cast<float>(host.Width));
    EXPECT_EQ(d.height, static_cast<float>(host.Height));
    EXPECT_EQ(d.tex_w, 256.0f);
    EXPECT_EQ(d.tex_h, 128.0f);
    // The used share of the allocation, so for slot 1 it is 110 / 256 = 0.4296875 across and 61 /
    // 128 = 0.4765625 down. Division by a power of two is exact, so plain equality holds.
    EXPECT_EQ(d.tex_t, static_cast<float>(host.Width) / 256.0f);
    EXPECT_EQ(d.tex_u, static_cast<float>(host.Height) / 128.0f);
    EXPECT_EQ(d.glType, static_cast<GLenum>(GL_RGBA));
    EXPECT_EQ(d.glTypeInternal, GL_RGBA);
    EXPECT_TRUE(d.bFlipTexture);
    EXPECT_TRUE(d.bAllocated);
  }
  EXPECT_EQ(probe.app->getInputTexture(3), nullptr);
  EXPECT_EQ(gltest::takeError(), static_cast<unsigned>(GL_NO_ERROR));
}

TEST_F(AdapterInputTextures, ASlotKeepsItsObjectAndTakesTheNextFramesDescription) {
  ProbedPlugin probe;
  ASSERT_EQ(start(*probe.plugin), FF_SUCCESS);
  ASSERT_EQ(frameWith(*probe.plugin, 1), FF_SUCCESS);
  const ofTexture* first = probe.app->getInputTexture(0);
  EXPECT_EQ(probe.app->getInputTexture(1), nullptr);

  addresses[0] = &textures[4];
  ASSERT_EQ(frameWith(*probe.plugin, 1), FF_SUCCESS);
  // The same address after another frame: a pointer the app took earlier stays valid and shows the
  // new description.
  EXPECT_EQ(probe.app->getInputTexture(0), first);
  EXPECT_EQ(first->texData.textureID, textures[4].Handle);
  EXPECT_EQ(first->texData.width, static_cast<float>(textures[4].Width));
  // The host's earlier texture was only forgotten, not deleted.
  EXPECT_TRUE(gltest::isTexture(textures[0].Handle));
}

TEST_F(AdapterInputTextures, DestroyingTheInstanceLeavesTheHostsTexturesAlive) {
  {
    // The inner scope destroys the plugin before the textures are checked, so cleanup in
    // destructors is covered as well as stopGL.
    ProbedPlugin probe;
    ASSERT_EQ(start(*probe.plugin), FF_SUCCESS);
    ASSERT_EQ(frameWith(*probe.plugin, 5), FF_SUCCESS);
    ASSERT_EQ(probe->stopGL(), FF_SUCCESS);
  }
  for (const auto& t : textures) EXPECT_TRUE(gltest::isTexture(t.Handle)) << t.Handle;
}

TEST_F(AdapterInputTextures, ACountWithoutAListIsIgnored) {
  ProbedPlugin probe;
  ASSERT_EQ(start(*probe.plugin), FF_SUCCESS);
  // The list pointer decides, not the count: three textures are announced, yet nothing may be read
  // through null, and the frame still draws.
  ProcessOpenGLStruct f{3, nullptr, hostFramebuffer().name()};
  EXPECT_EQ(probe->processOpenGL(&f), FF_SUCCESS);
  EXPECT_EQ(probe.app->getInputTexture(0), nullptr);
  EXPECT_EQ(probe.app->draws.size(), 1u);
}

}  // namespace
