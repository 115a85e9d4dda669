// What holds for both built modules alike, each loaded with dlopen and driven through plugMain in
// the context its hosts give it (compatibility for FFGL 1.5, 4.1 core profile for FFGL 2.1): the
// symbols they export, per-instance calls with handles they never made or already destroyed,
// instances that outlive a de-initialisation, and instances that keep their settings apart.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "host/ModuleFile.h"
#include "host/WideAnswer.h"
#include "platform/ffgl2/FFGL2.h"
#include "support/GLFixture.h"
#include "support/PluginDriver.h"
#include "support/ShowParameters.h"

namespace {

using show_parameters::kBlink;
using show_parameters::kSkyFlash;
using show_parameters::kSpawnRadius;

using wide_answer::kFail;
using wide_answer::wide;

// Records of the host's own that per-instance calls point at; a call on a handle the module does
// not know must leave every one as it is.
struct HostRecords {
  double time = 1.5;
  SetParameterStruct parameter{0, ffNumber(ffFloatToBits(0.5f))};
  ProcessOpenGLStruct frame{0, nullptr, 0};
  FFGLViewportStruct viewport{0, 0, 320, 240};
  SetParameterElementValueStruct element{0, 0, ffNumber(ffFloatToBits(0.5f))};
  SetBeatinfoStruct beat{120.0f, 0.25f};
  SetHostinfoStruct hostInfo{"host", "1.0"};
  GetParamEventsStruct events{7, nullptr};
  char name[16] = {};
  GetStringStruct displayName{0, {name, sizeof name}};

  bool untouched() const {
    const char zeros[sizeof name] = {};
    return time == 1.5 && events.numEvents == 7 && events.events == nullptr &&
           std::memcmp(name, zeros, sizeof name) == 0 && displayName.stringBuffer.address == name;
  }
};

// One per-instance call and the argument it takes.
struct InstanceCall {
  const char* what;
  FFUInt32 code;
  FFMixed (*input)(HostRecords& records);
};

FFMixed indexZero(HostRecords&) { return ffNumber(0); }

const std::vector<InstanceCall> kFFGL15Calls = {
    {"FF_GETPARAMETERDISPLAY", FF_GETPARAMETERDISPLAY, indexZero},
    {"FF_SETPARAMETER", FF_SETPARAMETER, [](HostRecords& r) { return ffPointer(&r.parameter); }},
    {"FF_GETPARAMETER", FF_GETPARAMETER, indexZero},
    {"FF_GETINPUTSTATUS", FF_GETINPUTSTATUS, indexZero},
    {"FF_PROCESSOPENGL", FF_PROCESSOPENGL, [](HostRecords& r) { return ffPointer(&r.frame); }},
    {"FF_SETTIME", FF_SETTIME, [](HostRecords& r) { return ffPointer(&r.time); }},
    {"FF_DEINSTANTIATEGL", FF_DEINSTANTIATEGL, indexZero},
};

// The 1.5 ones and every code an FFGL 2 host sends an instance, with the ones that answer from
// an instance when they name one.
std::vector<InstanceCall> ffgl21Calls() {
  std::vector<InstanceCall> calls = kFFGL15Calls;
  const std::vector<InstanceCall> more = {
      {"FF_CONNECT", FF_CONNECT, indexZero},
      {"FF_DISCONNECT", FF_DISCONNECT, indexZero},
      {"FF_RESIZE", FF_RESIZE, [](HostRecords& r) { return ffPointer(&r.viewport); }},
      {"FF_GET_NUM_PARAMETER_ELEMENTS", FF_GET_NUM_PARAMETER_ELEMENTS, indexZero},
      {"FF_SET_PARAMETER_ELEMENT_VALUE", FF_SET_PARAMETER_ELEMENT_VALUE,
       [](HostRecords& r) { return ffPointer(&r.element); }},
      {"FF_SET_BEATINFO", FF_SET_BEATINFO, [](HostRecords& r) { return ffPointer(&r.beat); }},
      {"FF_SET_HOSTINFO", FF_SET_HOSTINFO, [](HostRecords& r) { return ffPointer(&r.hostInfo); }},
      {"FF_SET_SAMPLERATE", FF_SET_SAMPLERATE, [](HostRecords&) { return ffNumber(44100); }},
      {"FF_GET_PRAMETER_VISIBILITY", FF_GET_PRAMETER_VISIBILITY, indexZero},
      {"FF_GET_PARAMETER_EVENTS", FF_GET_PARAMETER_EVENTS,
       [](HostRecords& r) { return ffPointer(&r.events); }},
      {"FF_ENABLE_PLUGIN_CAP", FF_ENABLE_PLUGIN_CAP, [](HostRecords&) { return ffNumber(16); }},
      {"FF_GET_PARAM_DISPLAY_NAME", FF_GET_PARAM_DISPLAY_NAME,
       [](HostRecords& r) { return ffPointer(&r.displayName); }},
  };
  calls.insert(calls.end() - 1, more.begin(), more.end());  // FF_DEINSTANTIATEGL stays last
  return calls;
}

struct LoadedModule {
  const char* name;
  const char* path;
  headless::Profile profile;
  std::vector<std::string> exports;  // sorted
  std::vector<InstanceCall> instanceCalls;
};

const LoadedModule kFFGL15{
    "FFGL15", SPARKFALL_MODULE, headless::Profile::Compatibility, {"plugMain"}, kFFGL15Calls};
const LoadedModule kFFGL21{"FFGL21",
                           SPARKFALL_MODULE2,
                           headless::Profile::Core41,
                           {"SetLogCallback", "plugMain"},
                           ffgl21Calls()};

std::string moduleName(const ::testing::TestParamInfo<LoadedModule>& info) {
  return info.param.name;
}

// ---------------------------------------------------------------------------------------------

class ModuleFile : public ::testing::TestWithParam<LoadedModule> {};

TEST_P(ModuleFile, ExportsOnlyItsEntryPoints) {
  std::vector<std::string> exports = module_file::exportedSymbols(GetParam().path);
  std::sort(exports.begin(), exports.end());
  EXPECT_EQ(exports, GetParam().exports);
}

INSTANTIATE_TEST_SUITE_P(Modules, ModuleFile, ::testing::Values(kFFGL15, kFFGL21), moduleName);

// The module loaded in its own context, a host framebuffer bound.
class LoadedModuleGL : public GLFixture, public ::testing::WithParamInterface<LoadedModule> {
 protected:
  headless::Profile profile() const override { return GetParam().profile; }

  void SetUp() override {
    GLFixture::SetUp();
    driver_ = std::make_unique<PluginDriver>(GetParam().path);
  }
  void TearDown() override {
    driver_.reset();
    GLFixture::TearDown();
  }

  PluginDriver& driver() { return *driver_; }
  // An instance at the host framebuffer's size, de-instantiated when it goes.
  std::unique_ptr<DrivenInstance> instantiate() {
    return std::make_unique<DrivenInstance>(*driver_, hostFramebuffer());
  }
  FFUInt32 frame(FFInstanceID instance) {
    return driver_->processFrame(instance, hostFramebuffer());
  }
  uint64_t get(FFInstanceID instance, FFUInt32 index) {
    return wide(driver_->call(FF_GETPARAMETER, ffNumber(index), instance));
  }
  uint64_t defaultBits(FFUInt32 index) {
    return wide(driver_->call(FF_GETPARAMETERDEFAULT, ffNumber(index)));
  }

 private:
  std::unique_ptr<PluginDriver> driver_;
};

constexpr uint64_t kOne = 0x3F800000u;  // bits of 1.0f
constexpr uint64_t kZero = 0;           // bits of 0.0f

// A stale or made-up handle must never reach freed or foreign memory: a double
// de-instantiation used to delete the instance a second time.
TEST_P(LoadedModuleGL, UnknownInstanceHandlesAnswerFail) {
  const auto survivor = instantiate();
  const FFInstanceID stale = driver().instantiate(kWidth, kHeight);
  ASSERT_NE(stale, nullptr);
  ASSERT_EQ(driver().deinstantiate(stale), FF_SUCCESS);
  int notAnInstance = 0;

  HostRecords records;
  records.frame.HostFBO = hostFramebuffer().name();
  for (FFInstanceID handle : {stale, static_cast<FFInstanceID>(&notAnInstance),
                              reinterpret_cast<FFInstanceID>(uintptr_t{1})}) {
    SCOPED_TRACE(handle);
    for (const InstanceCall& call : GetParam().instanceCalls)
      EXPECT_EQ(wide(driver().call(call.code, call.input(records), handle)), kFail) << call.what;
  }
  EXPECT_TRUE(records.untouched()) << "a call on an unknown handle wrote into the host's records";
  EXPECT_EQ(notAnInstance, 0);
  // The instance that stayed is untouched.
  EXPECT_EQ(frame(survivor->id()), FF_SUCCESS);
  EXPECT_EQ(get(survivor->id(), kSpawnRadius), defaultBits(kSpawnRadius));
}

TEST_P(LoadedModuleGL, DeinitialiseKeepsInstancesAndALaterQueryMakesANewPrototype) {
  const uint64_t spawnRadiusDefault = defaultBits(kSpawnRadius);
  const size_t parameters = driver().parameterNames().size();
  const auto instance = instantiate();
  EXPECT_EQ(wide(driver().call(FF_DEINITIALISE)), FF_SUCCESS);
  EXPECT_EQ(wide(driver().call(FF_DEINITIALISE)), FF_SUCCESS) << "without a prototype too";
  EXPECT_EQ(frame(instance->id()), FF_SUCCESS);
  EXPECT_EQ(instance->set(kSkyFlash, 1.0f), FF_SUCCESS);
  EXPECT_EQ(get(instance->id(), kSkyFlash), kOne);
  EXPECT_EQ(wide(driver().call(FF_GETNUMPARAMETERS)), parameters);
  EXPECT_EQ(defaultBits(kSpawnRadius), spawnRadiusDefault);

  const auto later = instantiate();  // instantiation after a de-initialisation makes its own
  EXPECT_EQ(get(later->id(), kBlink), kOne);  // prototype
}

// "blink" used to be one switch for the whole process: switching it off in one instance switched
// it off in all, and every new instance switched it back on everywhere.
TEST_P(LoadedModuleGL, EachInstanceKeepsItsOwnBlinkSwitch) {
  const auto first = instantiate();
  EXPECT_EQ(first->set(kBlink, 0.0f), FF_SUCCESS);

  const auto second = instantiate();
  EXPECT_EQ(get(first->id(), kBlink), kZero) << "a new instance switched blink back on";
  EXPECT_EQ(get(second->id(), kBlink), kOne);
  EXPECT_EQ(defaultBits(kBlink), kOne);

  EXPECT_EQ(second->set(kBlink, 0.0f), FF_SUCCESS);
  EXPECT_EQ(first->set(kBlink, 1.0f), FF_SUCCESS);
  EXPECT_EQ(get(first->id(), kBlink), kOne);
  EXPECT_EQ(get(second->id(), kBlink), kZero);
  EXPECT_STREQ(driver().parameterDisplay(first->id(), kBlink), "1");
  EXPECT_STREQ(driver().parameterDisplay(second->id(), kBlink), "0");
}

INSTANTIATE_TEST_SUITE_P(Modules, LoadedModuleGL, ::testing::Values(kFFGL15, kFFGL21), moduleName);

}  // namespace
