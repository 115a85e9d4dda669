// A first look at the FFGL 2 module as an FFGL 2 host sees it: loaded with dlopen, driven through
// plugMain only, in an OpenGL 4.1 core-profile context with a framebuffer object standing as the
// host's. The handshake, the parameter table, a show with a "shoot", and the host's GL state
// after every call. The complete suite comes with the shared test driver.
#include <dlfcn.h>
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/egl/HeadlessGL.h"
#include "platform/ffgl2/FFGL2.h"

namespace {

// Path of the module under test, a string literal macro set by the build.
constexpr char kModulePath[] = SPARKFALL_MODULE2;
constexpr int kWidth = 640;
constexpr int kHeight = 480;

// The list is a function-local static, so it exists by the time the module's first log call
// arrives. All tests in this process share it, which is why the show fixture empties it before it
// starts.
std::vector<std::string>& logLines() {
  static std::vector<std::string> lines;
  return lines;
}

// The text is copied into a string, so the module's pointer need not stay valid after the call. A
// null text is kept as "(null)", because building a std::string from null is undefined.
void FF_CALL recordLogLine(const char* text) { logLines().emplace_back(text ? text : "(null)"); }

struct Module {
  FF_Main_FuncPtr plugMain = nullptr;
  void (*setLogCallback)(PFNLog) = nullptr;
};

// The module, loaded once per process on first use and never unloaded; its log goes to
// logLines().
const Module& module() {
  // The initialiser runs once, and later calls reuse the same pointers. A failed load aborts the
  // process, since every test would otherwise call through a null plugMain.
  static const Module loaded = [] {
    // RTLD_NOW resolves the module's undefined functions at load, so a missing one is reported
    // here and not in the middle of a test. RTLD_LOCAL keeps its symbols from satisfying lookups
    // by libraries loaded later.
    void* handle = dlopen(kModulePath, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
      ADD_FAILURE() << "dlopen " << kModulePath << ": " << dlerror();
      std::abort();
    }
    Module found;
    found.plugMain = reinterpret_cast<FF_Main_FuncPtr>(dlsym(handle, "plugMain"));
    found.setLogCallback = reinterpret_cast<void (*)(PFNLog)>(dlsym(handle, "SetLogCallback"));
    if (!found.plugMain || !found.setLogCallback) {
      ADD_FAILURE() << kModulePath << " lacks plugMain or SetLogCallback";
      std::abort();
    }
    // Registered before the pointers are handed out, so even the first plugMain call can log.
    found.setLogCallback(recordLogLine);
    return found;
  }();
  return loaded;
}

FFMixed call(FFUInt32 code, FFMixed input = ffNumber(0), FFInstanceID instance = nullptr) {
  return module().plugMain(code, input, instance);
}

// Reads only the 32-bit member of the answer. Codes that answer with an address or a handle have
// to go through call() and PointerValue.
FFUInt32 callNumber(FFUInt32 code, FFMixed input = ffNumber(0), FFInstanceID instance = nullptr) {
  return call(code, input, instance).UIntValue;
}

struct ParameterRow {
  const char* name;
  FFUInt32 type;
  float min, max;      // the range the host reads with FF_GET_RANGE
  float defaultValue;  // actual value
  const char* group;
};

const ParameterRow kParameters[] = {
    {"spawn radius", FF_TYPE_STANDARD, 2.0f, 25.0f, 8.0f, "Burst"},
    {"power", FF_TYPE_STANDARD, 10.0f, 70.0f, 36.0f, "Burst"},
    {"randomness", FF_TYPE_STANDARD, 0.0f, 1.0f, 0.1f, "Burst"},
    {"duration", FF_TYPE_STANDARD, 1.0f, 5.0f, 3.1f, "Burst"},
    {"particle size", FF_TYPE_STANDARD, 5.0f, 130.0f, 35.0f, "Burst"},
    {"auto shoot", FF_TYPE_BOOLEAN, 0.0f, 1.0f, 1.0f, "Launch"},
    {"shoot", FF_TYPE_EVENT, 0.0f, 1.0f, 0.0f, "Launch"},
    {"rotation", FF_TYPE_STANDARD, -90.0f, 90.0f, 0.0f, "Camera"},
    {"orbit speed", FF_TYPE_STANDARD, -180.0f, 180.0f, 0.0f, "Camera"},
    {"sky flash", FF_TYPE_BOOLEAN, 0.0f, 1.0f, 0.0f, "Look"},
    {"blink", FF_TYPE_BOOLEAN, 0.0f, 1.0f, 1.0f, "Look"},
    {"launch on beat", FF_TYPE_BOOLEAN, 0.0f, 1.0f, 0.0f, "Beat"},
};
// Index of the "shoot" row in kParameters, counted from 0; it has to follow if rows are inserted
// before it.
constexpr FFUInt32 kShoot = 6;

TEST(FFGL2ModuleSmoke, HandshakeAnswersAsAnFFGL21SourceAndRefusesTheFFGL1Handshake) {
  const auto* info = static_cast<const PluginInfoStruct*>(call(FF_GETINFO).PointerValue);
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->APIMajorVersion, 2u);
  EXPECT_EQ(info->APIMinorVersion, 1u);
  // The ID is four characters with no terminator, so the length is given explicitly.
  EXPECT_EQ(std::string(info->PluginUniqueID, 4), "SKY2");
  // Compares the whole 16-byte field, 9 letters and 7 zero bytes, so stray bytes after the name
  // fail too.
  EXPECT_EQ(std::string(info->PluginName, sizeof info->PluginName),
            std::string("Skyblooms", 9) + std::string(7, '\0'));
  EXPECT_EQ(info->PluginType, FF_SOURCE);
  EXPECT_EQ(callNumber(FF_INITIALISE_V2), FF_SUCCESS);
  EXPECT_EQ(callNumber(FF_INITIALISE), FF_FAIL);
}

TEST(FFGL2ModuleSmoke, ParametersHaveTheirNamesActualRangesDefaultsAndGroups) {
  ASSERT_EQ(callNumber(FF_INITIALISE_V2), FF_SUCCESS);
  ASSERT_EQ(callNumber(FF_GETNUMPARAMETERS), sizeof kParameters / sizeof kParameters[0]);
  for (FFUInt32 i = 0; i < sizeof kParameters / sizeof kParameters[0]; ++i) {
    const ParameterRow& row = kParameters[i];
    SCOPED_TRACE(row.name);
    const char* name =
        static_cast<const char*>(call(FF_GETPARAMETERNAME, ffNumber(i)).PointerValue);
    ASSERT_NE(name, nullptr);
    EXPECT_STREQ(name, row.name);
    EXPECT_EQ(callNumber(FF_GETPARAMETERTYPE, ffNumber(i)), row.type);
    // The default travels as the bits of a float inside an integer answer and is converted back
    // before comparing.
    EXPECT_EQ(ffBitsToFloat(callNumber(FF_GETPARAMETERDEFAULT, ffNumber(i))), row.defaultValue);
    // No row has -1 as an end of its range, so a call that succeeds without writing the range is
    // caught.
    GetRangeStruct range{i, {-1.0f, -1.0f}};
    ASSERT_EQ(callNumber(FF_GET_RANGE, ffPointer(&range)), FF_SUCCESS);
    EXPECT_EQ(range.range.min, row.min);
    EXPECT_EQ(range.range.max, row.max);
    char group[32] = {};
    // Offers 31 of the 32 bytes, so the last zero still ends the text if the module fills all the
    // room it was given.
    GetStringStruct request{i, {group, sizeof group - 1}};
    ASSERT_EQ(callNumber(FF_GET_PARAM_GROUP, ffPointer(&request)), FF_SUCCESS);
    EXPECT_STREQ(group, row.group);
  }
}

TEST(FFGL2ModuleSmoke, ThumbnailComesInTwoStepsAt160By120) {
  // A null buffer asks for the size alone. The same record, now holding that size, is sent again
  // with a buffer for the pixels.
  GetThumbnailStruct request{0, 0, nullptr};
  ASSERT_EQ(callNumber(FF_GET_THUMBNAIL, ffPointer(&request)), FF_SUCCESS);
  ASSERT_EQ(request.width, 160u);
  ASSERT_EQ(request.height, 120u);
  std::vector<uint32_t> pixels(160 * 120, 0u);
  request.rgbaPixelBuffer = pixels.data();
  ASSERT_EQ(callNumber(FF_GET_THUMBNAIL, ffPointer(&request)), FF_SUCCESS);
  int lit = 0;
  for (uint32_t pixel : pixels) {
    // Alpha is the low byte of the pixel value, so the shift by 8 below leaves only the colour.
    // The buffer starts at zero, so a pixel the module skipped fails here.
    EXPECT_EQ(pixel & 0xFFu, 0xFFu) << "opaque";
    if ((pixel >> 8) != 0) ++lit;
  }
  EXPECT_GT(lit, 100) << "the thumbnail shows the show";
}

// The core-profile context and the host's framebuffer of a show.
class FFGL2ModuleShow : public ::testing::Test {
 protected:
  // Created on first use and shared by the tests of this fixture; each SetUp makes it current
  // again.
  static headless::GLContext& context() {
    static std::unique_ptr<headless::GLContext> shared =
        std::make_unique<headless::GLContext>(headless::Profile::Core41);
    return *shared;
  }

  void SetUp() override {
    // The context must be current before the framebuffer is created, as GL objects are made in the
    // current context.
    context().makeCurrent();
    host_ = std::make_unique<headless::Framebuffer>(kWidth, kHeight);
    host_->bind();
    logLines().clear();
    ASSERT_EQ(callNumber(FF_INITIALISE_V2), FF_SUCCESS);
  }

  void TearDown() override { host_.reset(); }

  // What a host's drawing after any call relies on.
  void expectHostState(const char* after) {
    SCOPED_TRACE(after);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    // A failed glGetIntegerv leaves its target alone, so starting from -1 keeps a failed query
    // from passing as binding 0.
    GLint program = -1, vertexArray = -1, arrayBuffer = -1, framebuffer = -1;
    GLint blendSource = -1, blendDestination = -1;
    glGetIntegerv(GL_CURRENT_PROGRAM, &program);
    glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &vertexArray);
    glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &arrayBuffer);
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &framebuffer);
    glGetIntegerv(GL_BLEND_SRC_RGB, &blendSource);
    glGetIntegerv(GL_BLEND_DST_RGB, &blendDestination);
    EXPECT_EQ(program, 0);
    EXPECT_EQ(vertexArray, 0);
    EXPECT_EQ(arrayBuffer, 0);
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    // GL_ONE and GL_ZERO are GL's initial blend factors; they are checked even though blending is
    // off, since a host may enable it without setting them.
    EXPECT_EQ(blendSource, GL_ONE);
    EXPECT_EQ(blendDestination, GL_ZERO);
    EXPECT_EQ(framebuffer, static_cast<GLint>(host_->name()));
  }

  FFUInt32 frame(FFInstanceID instance) {
    ProcessOpenGLStruct record{0, nullptr, host_->name()};
    const FFUInt32 result = callNumber(FF_PROCESSOPENGL, ffPointer(&record), instance);
    glFlush();  // as a host presenting the frame does
    return result;
  }

  void press(FFInstanceID instance, FFUInt32 index, float value) {
    SetParameterStruct record{index, ffNumber(ffFloatToBits(value))};
    // A failed ASSERT leaves only this helper; the frame loop notices it through HasFailure.
    ASSERT_EQ(callNumber(FF_SETPARAMETER, ffPointer(&record), instance), FF_SUCCESS);
  }

  // Pixels with any colour channel above a faint glow.
  int litPixels() {
    const std::vector<uint8_t> pixels = host_->readPixels();
    int lit = 0;
    // Four bytes per pixel, the fourth being ignored: (25, 0, 0) counts as lit, (24, 24, 24) does
    // not.
    for (size_t i = 0; i < pixels.size(); i += 4)
      if (pixels[i] > 24 || pixels[i + 1] > 24 || pixels[i + 2] > 24) ++lit;
    return lit;
  }

  std::unique_ptr<headless::Framebuffer> host_;
};

TEST_F(FFGL2ModuleShow, AShowWithAShootLightsPixelsAndHandsTheHostItsStateBackAfterEveryCall) {
  FFGLViewportStruct viewport{0, 0, kWidth, kHeight};
  const FFMixed answer = call(FF_INSTANTIATEGL, ffPointer(&viewport));
  // The answer is a handle, so it is compared at pointer width with FF_FAIL put into the same
  // union.
  ASSERT_NE(answer.PointerValue, ffNumber(FF_FAIL).PointerValue) << "instantiation failed";
  FFInstanceID instance = answer.PointerValue;
  expectHostState("instantiation");

  // The module keeps its own clock, the system's: frames at least 8 ms apart give the rocket the
  // seconds it needs to climb and burst.
  int mostLit = 0;
  // 300 frames at 8 ms or more give the show at least 2.4 seconds.
  for (int i = 0; i < 300; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(8));
    // Press and release fall in successive frames, so frame 1 is drawn with the button still down.
    if (i == 1) press(instance, kShoot, 1.0f);
    if (i == 2) press(instance, kShoot, 0.0f);
    ASSERT_EQ(frame(instance), FF_SUCCESS) << "frame " << i;
    expectHostState("a frame");
    // Reads back every 20th frame, from frame 19 to 299, 15 times in all. The brightest sample is
    // kept because the sparks fade and a single one could fall in a dark moment.
    if (i % 20 == 19) mostLit = std::max(mostLit, litPixels());
    // Stops at the first bad frame instead of repeating the same failure hundreds of times; the
    // instance is still destroyed below.
    if (HasFailure()) break;
  }
  EXPECT_GT(mostLit, 20) << "the rocket and its sparks should show";
  RecordProperty("most_lit_pixels", mostLit);

  EXPECT_EQ(callNumber(FF_DEINSTANTIATEGL, ffNumber(0), instance), FF_SUCCESS);
  expectHostState("de-instantiation");
  // The message is evaluated only when the check fails, so front() is never called on an empty
  // list.
  EXPECT_TRUE(logLines().empty()) << "logged: " << logLines().front();
}

}  // namespace
