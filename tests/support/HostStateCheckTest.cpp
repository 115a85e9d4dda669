// The driver's check of the host's GL state around each call, against a stand-in plugin whose
// frames do one thing wrong, or one thing a plugin may do, in the context its version draws in:
// what a plugin must give back fails the test that made the call, naming the code and the first
// difference; what it may leave, and what the host kept as its own before the call, do not.
#include <epoxy/gl.h>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "support/GLFixture.h"
#include "support/PluginDriver.h"

namespace {

// What the stand-in's frames do, and what puts it right again.
struct Deed {
  const char* name;
  headless::Profile profile;
  FFUInt32 apiMajorVersion;
  void (*plant)();  // the host's own state, set before the frame; may be null
  void (*act)(const ProcessOpenGLStruct& frame);
  void (*undo)();
  const char* failure;  // what the failing check names; null when nothing may fail
};

const Deed* currentDeed = nullptr;
GLuint madeTexture = 0;
std::unique_ptr<headless::Framebuffer> otherFramebuffer;  // one the host did not name
const GLfloat kVertices[4] = {};

FFMixed standInEntry(FFUInt32 code, FFMixed input, FFInstanceID) {
  static PluginInfoStruct info{};
  switch (code) {
    case FF_GETINFO:
      info.APIMajorVersion = currentDeed->apiMajorVersion;
      return ffPointer(&info);
    case FF_GETNUMPARAMETERS:
      return ffNumber(0);
    case FF_PROCESSOPENGL:
      currentDeed->act(*static_cast<const ProcessOpenGLStruct*>(input.PointerValue));
      return ffNumber(FF_SUCCESS);
    default:
      return ffNumber(FF_SUCCESS);
  }
}

void bindOwnTexture(const ProcessOpenGLStruct&) {
  glGenTextures(1, &madeTexture);
  glBindTexture(GL_TEXTURE_2D, madeTexture);
}
void deleteOwnTexture() {
  glBindTexture(GL_TEXTURE_2D, 0);
  glDeleteTextures(1, &madeTexture);
}
void bindNamedFramebuffer(const ProcessOpenGLStruct& frame) {
  glBindFramebuffer(GL_FRAMEBUFFER, frame.HostFBO);
}
void bindOtherFramebuffer(const ProcessOpenGLStruct&) {
  glBindFramebuffer(GL_FRAMEBUFFER, otherFramebuffer->name());
}
void blendOn() { glEnable(GL_BLEND); }
void blendOff() { glDisable(GL_BLEND); }
void nothing() {}

const Deed kDeeds[] = {
    {"LeavesBlendingOn", headless::Profile::Compatibility, 1, nullptr,
     [](const ProcessOpenGLStruct&) { blendOn(); }, blendOff, "GL_BLEND on (was off)"},
    {"LeavesTwoThingsChanged", headless::Profile::Compatibility, 1, nullptr,
     [](const ProcessOpenGLStruct&) {
       blendOn();
       glPointSize(4.0f);
     },
     [] {
       blendOff();
       glPointSize(1.0f);
     },
     "GL_BLEND on (was off) (and 1 more)"},
    {"LeavesAClientArrayOn", headless::Profile::Compatibility, 1, nullptr,
     [](const ProcessOpenGLStruct&) { glEnableClientState(GL_VERTEX_ARRAY); },
     [] { glDisableClientState(GL_VERTEX_ARRAY); }, "GL_VERTEX_ARRAY on (was off)"},
    {"LeavesAClientArrayPointerSet", headless::Profile::Compatibility, 1, nullptr,
     [](const ProcessOpenGLStruct&) {
       glVertexPointer(4, GL_FLOAT, 0, kVertices);
       glColorPointer(4, GL_FLOAT, 0, kVertices);
     },
     [] {
       glVertexPointer(4, GL_FLOAT, 0, nullptr);
       glColorPointer(4, GL_FLOAT, 0, nullptr);
     },
     nullptr},
    {"GivesTheHostsBlendingBack", headless::Profile::Compatibility, 1, blendOn,
     [](const ProcessOpenGLStruct&) {
       blendOff();
       blendOn();
     },
     blendOff, nullptr},
    {"LeavesAGLErrorRaised", headless::Profile::Compatibility, 1, nullptr,
     [](const ProcessOpenGLStruct&) { glEnable(0xFFFF); }, nothing,
     "glGetError gives GL_INVALID_ENUM"},
    {"LeavesATextureBound", headless::Profile::Core41, 2, nullptr, bindOwnTexture, deleteOwnTexture,
     "GL_TEXTURE_BINDING_2D of unit 0 "},
    {"BindsTheFramebufferTheHostNamed", headless::Profile::Core41, 2, nullptr, bindNamedFramebuffer,
     nothing, nullptr},
    {"BindsAFramebufferTheHostDidNotName", headless::Profile::Core41, 2, nullptr,
     bindOtherFramebuffer, nothing, "GL_DRAW_FRAMEBUFFER_BINDING "},
};

class HostStateCheck : public GLFixture, public ::testing::WithParamInterface<Deed> {
 protected:
  headless::Profile profile() const override { return GetParam().profile; }
  void TearDown() override {
    otherFramebuffer.reset();
    GLFixture::TearDown();
  }
};

TEST_P(HostStateCheck, FailsTheTestThatMadeTheCallAtWhatThePluginMustGiveBack) {
  const Deed& deed = GetParam();
  currentDeed = &deed;
  PluginDriver driver(&standInEntry, 0u, 1u);
  // The host draws into its own framebuffer and names another, which the frame may bind.
  otherFramebuffer = std::make_unique<headless::Framebuffer>(8, 8);
  headless::Framebuffer named(8, 8);
  hostFramebuffer().bind();
  if (deed.plant) deed.plant();
  const ProcessOpenGLStruct frame{0, nullptr, named.name()};
  auto callTheFrame = [&] { driver.call(FF_PROCESSOPENGL, ffPointer(&frame)); };
  if (deed.failure) {
    const std::string failure = "FF_PROCESSOPENGL (" + std::to_string(FF_PROCESSOPENGL) +
                                ") gave the host its GL state back changed: " + deed.failure;
    EXPECT_NONFATAL_FAILURE(callTheFrame(), failure);
  } else {
    callTheFrame();
  }
  deed.undo();
  hostFramebuffer().bind();
}

INSTANTIATE_TEST_SUITE_P(Deeds, HostStateCheck, ::testing::ValuesIn(kDeeds),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
