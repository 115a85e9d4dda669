// The plugin driver against the built module, the linked plugin and stand-in entries: the
// initialisation code its FFGL version asks for, parameter names, frames into the target, the
// injected clock and seed, and the errors it gives when a module cannot be used.
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/ffgl/FFGLEntry.h"
#include "platform/ffgl2/FFGL2Entry.h"
#include "platform/runtime/Clock.h"
#include "scene/App.h"
#include "support/GLFixture.h"
#include "support/LinkedShowAccess.h"
#include "support/PluginDriver.h"

namespace {

// The show's parameters in the order it exports them.
const std::vector<std::string> kShowParameterNames = {
    "spawn radius", "power",    "randomness",  "duration",  "particle size", "auto shoot",
    "shoot",        "rotation", "orbit speed", "sky flash", "blink",
};

// ---------------------------------------------------------------------------------------------
// Stand-in entries: plugins of either FFGL version that answer only what the driver asks at its
// start, and note the codes they were called with.

struct StandIn {
  FFUInt32 apiMajorVersion = 1;
  FFUInt32 refusedCode = FF_FAIL;  // a code answered with FF_FAIL, as a 2.x plugin answers 1
  std::vector<FFUInt32> codes;     // every code called, in order
};
StandIn standIn;

// To an FFGL 1.x host a 16-character name fills its field with no terminator, and the byte after
// it is not the name's; an FFGL 2 host reads a name to its terminator, however long.
const char kFullName[] =
    "sixteen chars ok"
    "#";

FFMixed standInEntry(FFUInt32 code, FFMixed, FFInstanceID) {
  static PluginInfoStruct info{};
  standIn.codes.push_back(code);
  if (code == standIn.refusedCode) return ffNumber(FF_FAIL);
  switch (code) {
    case FF_GETINFO:
      info.APIMajorVersion = standIn.apiMajorVersion;
      return ffPointer(&info);
    case FF_GETNUMPARAMETERS:
      return ffNumber(1);
    case FF_GETPARAMETERNAME:
      return ffPointer(kFullName);
    default:
      return ffNumber(FF_SUCCESS);
  }
}

struct VersionCase {
  FFUInt32 apiMajorVersion;
  FFUInt32 initialiseCode;
  const char* name;  // the stand-in's name as the driver reads it
};

class DriverStart : public ::testing::TestWithParam<VersionCase> {};

TEST_P(DriverStart, InitialisesWithTheCodeOfThePluginsVersionAndReadsFullNames) {
  standIn = StandIn();
  standIn.apiMajorVersion = GetParam().apiMajorVersion;
  // Each version refuses the other's code, as a 2.x plugin refuses 1 so that 1.x hosts skip it.
  standIn.refusedCode = GetParam().initialiseCode == FF_INITIALISE ? 34u : FF_INITIALISE;
  {
    PluginDriver driver(&standInEntry, 0u, 1u);
    EXPECT_EQ(driver.apiMajorVersion(), GetParam().apiMajorVersion);
    EXPECT_EQ(driver.parameterNames(), std::vector<std::string>{GetParam().name});
    EXPECT_EQ(driver.parameterIndex(GetParam().name), 0u);
  }
  const std::vector<FFUInt32> expected = {FF_GETINFO, GetParam().initialiseCode,
                                          FF_GETNUMPARAMETERS, FF_GETPARAMETERNAME,
                                          FF_DEINITIALISE};
  EXPECT_EQ(standIn.codes, expected);
}

INSTANTIATE_TEST_SUITE_P(Versions, DriverStart,
                         ::testing::Values(VersionCase{1, FF_INITIALISE, "sixteen chars ok"},
                                           VersionCase{2, 34u, "sixteen chars ok#"}),
                         [](const ::testing::TestParamInfo<VersionCase>& info) {
                           return "FFGL" + std::to_string(info.param.apiMajorVersion);
                         });

TEST(DriverStartFailure, APluginThatRefusesToInitialiseIsAnError) {
  standIn = StandIn();
  standIn.refusedCode = FF_INITIALISE;
  EXPECT_THROW(PluginDriver(&standInEntry, 0u, 1u), std::runtime_error);
  // Nor does a refused start leave the clocks injected.
  EXPECT_NO_THROW(InjectedClock(0u, 1u));
}

// ---------------------------------------------------------------------------------------------
// The linked plugin

using LinkedDriver = GLFixture;

TEST_F(LinkedDriver, InjectsTheClockAndTheSeedAndGivesTheSystemClocksBack) {
  constexpr uint32_t kInjected = 0xFFFFFF00u;  // no system clock reads this near its wrap
  {
    PluginDriver driver(&plugMain, kInjected, kInjected + 7u);
    EXPECT_EQ(driver.apiMajorVersion(), 1u);
    EXPECT_EQ(runtime::milliseconds(), kInjected);
    EXPECT_EQ(runtime::tickCount(), kInjected + 7u);
    driver.clock().advance(16);
    EXPECT_EQ(runtime::milliseconds(), kInjected + 16u);
    EXPECT_THROW(InjectedClock(0u, 1u), std::logic_error) << "two injected clocks at once";

    // The tick count at a GL start seeds the instance: the same seed draws the same first
    // launch interval, another seed another.
    DrivenInstance first(driver, hostFramebuffer());
    DrivenInstance twin(driver, hostFramebuffer());
    driver.clock().setTickCount(12345u);
    DrivenInstance other(driver, hostFramebuffer());
    const double interval = linked_show::appOf(first.id()).shootInterval;
    EXPECT_EQ(linked_show::appOf(twin.id()).shootInterval, interval);
    EXPECT_NE(linked_show::appOf(other.id()).shootInterval, interval);
  }
  EXPECT_NE(runtime::milliseconds(), kInjected + 16u);
  EXPECT_NE(runtime::tickCount(), kInjected + 7u);
}

TEST_F(LinkedDriver, FramesRunOnTheInjectedClockAtAboutSixtyASecond) {
  PluginDriver driver(&plugMain, 1000u, 1u);
  DrivenInstance show(driver, hostFramebuffer());
  show.frames(5);
  EXPECT_EQ(driver.clock().milliseconds(), 1000u + 17 + 16 + 17 + 16 + 17);
  EXPECT_EQ(show.frameCount(), 5);
  EXPECT_EQ(show.frame(0), FF_SUCCESS);
  show.frames(1);
  EXPECT_EQ(driver.clock().milliseconds(), 1000u + 83 + 17) << "the turn runs over every frame";
}

// Plugins of both FFGL versions linked into one program run on the one clock the first driver
// injected: the runtime's clocks are the program's, and a second InjectedClock would throw.
TEST(LinkedDrivers, ASecondPluginRunsOnTheFirstOnesInjectedClock) {
  PluginDriver first(&ffgl::plugMain, 5000u, 77u);
  {
    PluginDriver second(&ffgl2::plugMain, first.clock());
    EXPECT_EQ(second.apiMajorVersion(), 2u);
    EXPECT_TRUE(second.hasInjectedClock());
    EXPECT_EQ(&second.clock(), &first.clock());
    ASSERT_EQ(second.parameterNames().size(), 19u);
    EXPECT_EQ(second.parameterNames()[11], "launch on beat");
    EXPECT_EQ(second.parameterNames().back(), "scale to output");
    second.clock().advance(40);
    EXPECT_EQ(runtime::milliseconds(), 5040u);
  }
  EXPECT_EQ(runtime::milliseconds(), 5040u) << "the clock is the first driver's until it goes";
  EXPECT_EQ(runtime::tickCount(), 77u);
}

// ---------------------------------------------------------------------------------------------
// The built module, loaded with dlopen

using LoadedDriver = GLFixture;

TEST_F(LoadedDriver, DrivesTheModuleOnTheSystemClocks) {
  PluginDriver driver(SPARKFALL_MODULE);
  EXPECT_EQ(driver.apiMajorVersion(), 1u);
  EXPECT_FALSE(driver.hasInjectedClock());
  EXPECT_THROW(driver.clock(), std::logic_error);
  EXPECT_EQ(driver.parameterNames(), kShowParameterNames);
  EXPECT_EQ(driver.parameterIndex("blink"), 10u);
  EXPECT_THROW(driver.parameterIndex("no such parameter"), std::invalid_argument);

  FFInstanceID instance = driver.instantiate(kWidth, kHeight);
  ASSERT_NE(instance, nullptr);
  EXPECT_EQ(driver.setParameter(instance, "orbit speed", 0.75f), FF_SUCCESS);
  EXPECT_EQ(driver.getParameter(instance, "orbit speed"), 0.75f);
  EXPECT_EQ(driver.getParameter(instance, 8u), 0.75f);
  EXPECT_STREQ(driver.parameterDisplay(instance, 8u), "90.00");
  EXPECT_EQ(driver.setParameter(instance, 99u, 0.5f), FF_FAIL);

  // What the host had in its framebuffer goes: the frame clears the empty sky.
  glClearColor(1.0f, 0.0f, 1.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
  EXPECT_EQ(driver.processFrame(instance, hostFramebuffer()), FF_SUCCESS);
  const std::vector<uint8_t> pixels = hostFramebuffer().readPixels();
  size_t lit = 0;
  for (uint8_t byte : pixels) lit += byte != 0;
  EXPECT_EQ(lit, 0u);
  EXPECT_EQ(driver.deinstantiate(instance), FF_SUCCESS);
  EXPECT_EQ(driver.deinstantiate(instance), FF_FAIL);
}

TEST(LoadedDriverErrors, NameTheModuleAndWhatIsWrongWithIt) {
  struct Case {
    std::string path;
    std::string says;
  };
  std::vector<Case> cases = {{"/nonexistent/ffglNothing.so", "cannot load /nonexistent/"}};
#ifdef SPARKFALL_NO_ENTRY_MODULE
  cases.push_back({SPARKFALL_NO_ENTRY_MODULE, "exports no plugMain"});
#endif
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    try {
      PluginDriver driver(c.path);
      ADD_FAILURE() << "loaded";
    } catch (const std::runtime_error& error) {
      const std::string what = error.what();
      EXPECT_NE(what.find(c.path), std::string::npos) << what;
      EXPECT_NE(what.find(c.says), std::string::npos) << what;
    }
  }
}

}  // namespace
