// The built FFGL 2.1 module as an FFGL 2 host sees it: loaded with dlopen, driven only through
// plugMain in an OpenGL 4.1 core-profile context with a framebuffer object standing as the
// host's. The handshake, every function code's answer and its failures, the parameter table with
// ranges, defaults, groups and display names, display texts, strings copied into short buffers,
// the thumbnail in both steps, the host's log, and a show whose every call gives the host its
// default GL state back. What both modules share is in BothModulesTest.cpp.
#include <dlfcn.h>
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "host/FreshProcess.h"
#include "host/InfoRecords.h"
#include "host/ThumbnailPixels.h"
#include "host/WideAnswer.h"
#include "platform/ffgl2/FFGL2.h"
#include "support/GLFixture.h"
#include "support/PluginDriver.h"
#include "support/ShowParameters.h"

namespace {

using namespace show_parameters;

constexpr char kModulePath[] = SPARKFALL_MODULE2;
using wide_answer::kFail;
using wide_answer::wide;
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInfinity = std::numeric_limits<float>::infinity();

uint64_t bitsOf(float value) { return ffFloatToBits(value); }

struct ParameterRow {
  const char* name;
  FFUInt32 type;
  float min, max;      // the range the host reads with FF_GET_RANGE
  float defaultValue;  // actual value
  const char* defaultDisplay;
  const char* group;
  const char* displayName;
  FFUInt32 elements;  // FF_GET_NUM_PARAMETER_ELEMENTS
  FFUInt32 usage = FF_USAGE_STANDARD;
  // The names FF_GET_PARAMETER_ELEMENT_NAME answers for the elements: the parameter's own for
  // a number, an option's choices, none (null) for a buffer's bins.
  enum class ElementNames { Own, None, Bands } elementNames = ElementNames::Own;
};

const char* const kBandNames[] = {"all", "low", "mid", "high"};

const ParameterRow kParameters[] = {
    {"spawn radius", FF_TYPE_STANDARD, 2, 25, 8, "8.0", "Burst", "Spawn radius", 1},
    {"power", FF_TYPE_STANDARD, 10, 70, 36, "36", "Burst", "Power", 1},
    {"randomness", FF_TYPE_STANDARD, 0, 1, 0.1f, "0.10", "Burst", "Randomness", 1},
    {"duration", FF_TYPE_STANDARD, 1, 5, 3.1f, "3.1 s", "Burst", "Duration", 1},
    {"particle size", FF_TYPE_STANDARD, 5, 130, 35, "35 px", "Burst", "Particle size", 1},
    {"auto shoot", FF_TYPE_BOOLEAN, 0, 1, 1, "1", "Launch", "Auto shoot", 0},
    {"shoot", FF_TYPE_EVENT, 0, 1, 0, "0", "Launch", "Shoot", 0},
    {"rotation", FF_TYPE_STANDARD, -90, 90, 0, "0\u00B0", "Camera", "Rotation", 1},
    {"orbit speed", FF_TYPE_STANDARD, -180, 180, 0, "0\u00B0/s", "Camera", "Orbit speed", 1},
    {"sky flash", FF_TYPE_BOOLEAN, 0, 1, 0, "0", "Look", "Sky flash", 0},
    {"blink", FF_TYPE_BOOLEAN, 0, 1, 1, "1", "Look", "Blink", 0},
    {"launch on beat", FF_TYPE_BOOLEAN, 0, 1, 0, "0", "Beat", "Launch on beat", 0},
    {"burst on beat", FF_TYPE_BOOLEAN, 0, 1, 0, "0", "Beat", "Burst on beat", 0},
    {"audio", FF_TYPE_BUFFER, 0, 1, 0, "", "Audio", "Audio", 512, FF_USAGE_FFT,
     ParameterRow::ElementNames::None},
    {"launch on audio", FF_TYPE_BOOLEAN, 0, 1, 0, "0", "Audio", "Launch on audio", 0},
    {"sensitivity", FF_TYPE_STANDARD, 0, 1, 0.5f, "50%", "Audio", "Sensitivity", 1},
    {"audio band", FF_TYPE_OPTION, 0, 3, 0, "all", "Audio", "Audio band", 4, FF_USAGE_STANDARD,
     ParameterRow::ElementNames::Bands},
    {"burst on audio", FF_TYPE_BOOLEAN, 0, 1, 0, "0", "Audio", "Burst on audio", 0},
    {"scale to output", FF_TYPE_BOOLEAN, 0, 1, 1, "1", "Output", "Scale to output", 0},
};

const char* elementNameOf(const ParameterRow& row, FFUInt32 element) {
  if (element >= row.elements) return nullptr;
  switch (row.elementNames) {
    case ParameterRow::ElementNames::Own:
      return row.name;
    case ParameterRow::ElementNames::Bands:
      return kBandNames[element];
    case ParameterRow::ElementNames::None:
      break;
  }
  return nullptr;
}
constexpr FFUInt32 kCount = sizeof kParameters / sizeof kParameters[0];
const FFUInt32 kBadIndices[] = {kCount, kCount + 1, 0x7FFFFFFFu, 0xFFFFFFFFu};

void expectInfoRecord(const void* address) {
  const unsigned char expected[32] = {
      2,   0,   0,   0,                                                  // API major version 2
      1,   0,   0,   0,                                                  // API minor version 1
      'S', 'K', 'Y', '2',                                                // unique ID, no terminator
      'S', 'k', 'y', 'b', 'l', 'o', 'o', 'm', 's', 0, 0, 0, 0, 0, 0, 0,  // name, zero-filled
      1,   0,   0,   0,                                                  // FF_SOURCE
  };
  info_records::expectBytes(address, expected, sizeof expected);
}

using info_records::expectExtendedInfoRecord;

// The module in the host's core-profile context; each test loads it afresh.
class FFGL2Module : public CoreGLFixture {
 protected:
  void SetUp() override {
    CoreGLFixture::SetUp();
    driver_ = std::make_unique<PluginDriver>(kModulePath);
  }
  void TearDown() override {
    driver_.reset();
    CoreGLFixture::TearDown();
  }

  PluginDriver& driver() { return *driver_; }
  uint64_t call(FFUInt32 code, FFMixed input = ffNumber(0), FFInstanceID instance = nullptr) {
    return wide(driver_->call(code, input, instance));
  }
  const char* text(FFUInt32 code, FFMixed input, FFInstanceID instance = nullptr) {
    return static_cast<const char*>(driver_->call(code, input, instance).PointerValue);
  }
  std::unique_ptr<DrivenInstance> instantiate() {
    return std::make_unique<DrivenInstance>(*driver_, hostFramebuffer());
  }

 private:
  std::unique_ptr<PluginDriver> driver_;
};

// ---- handshake and records ------------------------------------------------------------------

TEST_F(FFGL2Module, HandshakeAnswersAsAnFFGL21SourceAndRefusesTheFFGL1Handshake) {
  const FFMixed info = driver().call(FF_GETINFO);
  expectInfoRecord(info.PointerValue);
  EXPECT_EQ(driver().call(FF_GETINFO).PointerValue, info.PointerValue) << "one record";
  expectExtendedInfoRecord(driver().call(FF_GETEXTENDEDINFO).PointerValue);
  EXPECT_EQ(driver().apiMajorVersion(), 2u);
  EXPECT_EQ(call(FF_INITIALISE_V2), FF_SUCCESS);
  EXPECT_EQ(call(FF_INITIALISE_V2), FF_SUCCESS) << "again";
  EXPECT_EQ(call(FF_INITIALISE), kFail) << "FFGL 1.x hosts must not take it for theirs";
  EXPECT_STREQ(text(FF_GET_PLUGIN_SHORT_NAME, ffNumber(0)), "Skyblooms");
}

// Runs in a process of its own, so that nothing has called into the module yet.
TEST(FFGL2ModuleFirstCalls, InfoAnswersBeforeInitialiseAndAQueryMakesThePrototype) {
  if (!fresh_process::isFreshCopy()) {
    fresh_process::runFreshCopy();
    return;
  }
  ASSERT_EQ(dlopen(kModulePath, RTLD_NOW | RTLD_NOLOAD), nullptr) << "module already loaded";
  void* module = dlopen(kModulePath, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(module, nullptr) << dlerror();
  auto plugMain = reinterpret_cast<FF_Main_FuncPtr>(dlsym(module, "plugMain"));
  ASSERT_NE(plugMain, nullptr);
  expectInfoRecord(plugMain(FF_GETINFO, ffNumber(0), nullptr).PointerValue);
  expectExtendedInfoRecord(plugMain(FF_GETEXTENDEDINFO, ffNumber(0), nullptr).PointerValue);
  // A host that skips the handshake still gets its answers: the query makes the prototype.
  EXPECT_EQ(wide(plugMain(FF_GETNUMPARAMETERS, ffNumber(0), nullptr)), kCount);
  EXPECT_EQ(wide(plugMain(FF_INITIALISE_V2, ffNumber(0), nullptr)), FF_SUCCESS);
  EXPECT_EQ(wide(plugMain(FF_GETNUMPARAMETERS, ffNumber(0), nullptr)), kCount);
}

// ---- codes without an instance --------------------------------------------------------------

TEST_F(FFGL2Module, CodesWithoutAnInstance) {
  double hostTime = 1.5;
  ProcessOpenGLStruct frame{0, nullptr, 0};
  SetParameterStruct record{0, ffNumber(bitsOf(8.0f))};
  SetBeatinfoStruct beat{120.0f, 0.0f};
  SetHostinfoStruct hostInfo{"A host", "7.1"};
  FFGLViewportStruct viewport{0, 0, 320, 240};
  SetParameterElementValueStruct element{0, 0, ffNumber(bitsOf(1.0f))};
  GetParamEventsStruct events{0, nullptr};
  char name[32] = {};
  GetStringStruct displayName{0, {name, sizeof name}};
  struct Row {
    const char* what;
    FFUInt32 code;
    FFMixed input;
    uint64_t answer;
  };
  const Row rows[] = {
      {"FF_GETNUMPARAMETERS", FF_GETNUMPARAMETERS, ffNumber(0), kCount},
      {"FF_INSTANTIATEGL without a viewport", FF_INSTANTIATEGL, ffPointer(nullptr), kFail},
      {"FF_GET_RANGE without a record", FF_GET_RANGE, ffPointer(nullptr), kFail},
      {"FF_GET_PARAM_GROUP without a record", FF_GET_PARAM_GROUP, ffPointer(nullptr), kFail},
      {"FF_GET_THUMBNAIL without a record", FF_GET_THUMBNAIL, ffPointer(nullptr), kFail},
      // A text's address: null, never FF_FAIL, which a host would read as one.
      {"FF_GET_PARAMETER_ELEMENT_NAME without a record", FF_GET_PARAMETER_ELEMENT_NAME, ffNumber(0),
       0},
      {"FF_GET_PARAMETER_ELEMENT_VALUE", FF_GET_PARAMETER_ELEMENT_VALUE, ffNumber(0), kFail},
      {"FF_GET_FILE_PARAMETER_EXTENSION", FF_GET_FILE_PARAMETER_EXTENSION, ffNumber(0), 0},
      {"FF_GET_SEPARATOR_ELEMENT_INDEX", FF_GET_SEPARATOR_ELEMENT_INDEX, ffNumber(0), kFail},
      // Per-instance codes without an instance.
      {"FF_GETPARAMETERDISPLAY", FF_GETPARAMETERDISPLAY, ffNumber(0), kFail},
      {"FF_SETPARAMETER", FF_SETPARAMETER, ffPointer(&record), kFail},
      {"FF_GETPARAMETER", FF_GETPARAMETER, ffNumber(0), kFail},
      {"FF_GETINPUTSTATUS", FF_GETINPUTSTATUS, ffNumber(0), kFail},
      {"FF_PROCESSOPENGL", FF_PROCESSOPENGL, ffPointer(&frame), kFail},
      {"FF_DEINSTANTIATEGL", FF_DEINSTANTIATEGL, ffNumber(0), kFail},
      {"FF_SETTIME", FF_SETTIME, ffPointer(&hostTime), kFail},
      {"FF_CONNECT", FF_CONNECT, ffNumber(0), kFail},
      {"FF_DISCONNECT", FF_DISCONNECT, ffNumber(0), kFail},
      {"FF_RESIZE", FF_RESIZE, ffPointer(&viewport), kFail},
      {"FF_SET_PARAMETER_ELEMENT_VALUE", FF_SET_PARAMETER_ELEMENT_VALUE, ffPointer(&element),
       kFail},
      {"FF_SET_BEATINFO", FF_SET_BEATINFO, ffPointer(&beat), kFail},
      {"FF_SET_HOSTINFO", FF_SET_HOSTINFO, ffPointer(&hostInfo), kFail},
      {"FF_SET_SAMPLERATE", FF_SET_SAMPLERATE, ffNumber(48000), kFail},
      {"FF_GET_PARAMETER_EVENTS", FF_GET_PARAMETER_EVENTS, ffPointer(&events), kFail},
      {"FF_ENABLE_PLUGIN_CAP", FF_ENABLE_PLUGIN_CAP, ffNumber(16), kFail},
      {"FF_GET_PARAM_DISPLAY_NAME", FF_GET_PARAM_DISPLAY_NAME, ffPointer(&displayName), kFail},
      {"FF_DEINITIALISE", FF_DEINITIALISE, ffNumber(0), FF_SUCCESS},
      {"FF_DEINITIALISE again", FF_DEINITIALISE, ffNumber(0), FF_SUCCESS},
  };
  for (const Row& row : rows) EXPECT_EQ(call(row.code, row.input), row.answer) << row.what;
  EXPECT_EQ(hostTime, 1.5);
  EXPECT_EQ(std::string(name), "") << "nothing was written without an instance";
}

// The 1.x handshake and CPU path, the unused codes and every code past the last one fail, with
// an instance or without.
TEST_F(FFGL2Module, CodesOutsideTheStandardFail) {
  const auto show = instantiate();
  std::vector<FFUInt32> codes = {FF_INITIALISE, FF_PROCESSFRAME, FF_INSTANTIATE, FF_DEINSTANTIATE,
                                 FF_PROCESSFRAMECOPY};
  for (FFUInt32 code = 24; code <= 30; ++code) codes.push_back(code);
  for (FFUInt32 code = 52; code <= 64; ++code) codes.push_back(code);
  codes.insert(codes.end(), {255u, 0x80000011u, 0xFFFFFFFFu});
  for (FFUInt32 code : codes) {
    EXPECT_EQ(call(code), kFail) << "code " << code;
    EXPECT_EQ(call(code, ffNumber(0), show->id()), kFail) << "code " << code << " on an instance";
    EXPECT_EQ(call(code, ffNumber(0xFFFFFFFFu), show->id()), kFail) << "code " << code;
  }
}

TEST_F(FFGL2Module, CapabilitiesOfASourceThatTakesHostTimeWithoutTopLeftTextures) {
  EXPECT_EQ(call(FF_GETPLUGINCAPS, ffNumber(FF_CAP_SETTIME)), FF_TRUE);
  // The removed 1.x caps (0-4, 15) and every unknown cap answer 0 as well.
  for (FFUInt32 cap : {0u, 1u, 2u, 3u, 4u, 6u, 9u, 10u, 11u, 12u, 15u, 16u, 17u, 99u, 0xFFFFFFFFu})
    EXPECT_EQ(call(FF_GETPLUGINCAPS, ffNumber(cap)), 0u) << "capability " << cap;
}

// ---- the parameter table --------------------------------------------------------------------

TEST_F(FFGL2Module, ParametersHaveTheirNamesTypesActualRangesDefaultsAndGroups) {
  ASSERT_EQ(call(FF_GETNUMPARAMETERS), kCount);
  for (FFUInt32 i = 0; i < kCount; ++i) {
    const ParameterRow& row = kParameters[i];
    SCOPED_TRACE(row.name);
    EXPECT_STREQ(text(FF_GETPARAMETERNAME, ffNumber(i)), row.name);
    EXPECT_EQ(driver().parameterNames()[i], row.name);
    EXPECT_EQ(call(FF_GETPARAMETERTYPE, ffNumber(i)), row.type);
    EXPECT_EQ(call(FF_GETPARAMETERDEFAULT, ffNumber(i)), bitsOf(row.defaultValue));
    RangeStruct range{-1.0f, -1.0f};
    ASSERT_EQ(driver().parameterRange(i, range), FF_SUCCESS);
    EXPECT_EQ(range.min, row.min);
    EXPECT_EQ(range.max, row.max);
    EXPECT_EQ(range.min, kRanges[i].min) << "the tests' own table of ranges";
    EXPECT_EQ(range.max, kRanges[i].max) << "the tests' own table of ranges";
    EXPECT_EQ(driver().parameterGroup(i), row.group);
    EXPECT_EQ(call(FF_GET_PARAMETER_USAGE, ffNumber(i)), row.usage);
    EXPECT_EQ(call(FF_GET_PRAMETER_VISIBILITY, ffNumber(i)), 1u);
    EXPECT_EQ(call(FF_GET_NUM_PARAMETER_ELEMENTS, ffNumber(i)), row.elements);
    // Each element counted has the name a host can read (a float's one element is the
    // parameter itself, an option's are its choices; a buffer's bins have none); one past them
    // answers null, which a host reading the answer as text survives.
    for (FFUInt32 element : {0u, 1u, 2u, 3u, row.elements, row.elements + 1, 0xFFFFFFFFu}) {
      GetParameterElementNameStruct request{i, element};
      const char* name = text(FF_GET_PARAMETER_ELEMENT_NAME, ffPointer(&request));
      const char* expected = elementNameOf(row, element);
      if (expected)
        EXPECT_STREQ(name, expected) << "element " << element;
      else
        EXPECT_EQ(name, nullptr) << "element " << element;
    }
    EXPECT_EQ(call(FF_GET_NUM_FILE_PARAMETER_EXTENSIONS, ffNumber(i)), 0u);
    EXPECT_EQ(call(FF_GET_NUM_ELEMENT_SEPARATORS, ffNumber(i)), 0u);
  }
  for (FFUInt32 index : kBadIndices) {
    SCOPED_TRACE(index);
    EXPECT_EQ(call(FF_GETPARAMETERNAME, ffNumber(index)), 0u) << "a null name";
    EXPECT_EQ(call(FF_GETPARAMETERTYPE, ffNumber(index)), kFail);
    EXPECT_EQ(call(FF_GETPARAMETERDEFAULT, ffNumber(index)), kFail);
    RangeStruct range{-1.0f, -2.0f};
    EXPECT_EQ(driver().parameterRange(index, range), FF_FAIL);
    EXPECT_EQ(range.min, -1.0f);
    char group[8] = {};
    EXPECT_EQ(driver().copyParameterGroup(index, group, sizeof group), FF_FAIL);
    EXPECT_EQ(group[0], '\0');
    EXPECT_EQ(call(FF_GET_PARAMETER_USAGE, ffNumber(index)), kFail);
    EXPECT_EQ(call(FF_GET_PRAMETER_VISIBILITY, ffNumber(index)), kFail);
    EXPECT_EQ(call(FF_GET_NUM_PARAMETER_ELEMENTS, ffNumber(index)), kFail);
    EXPECT_EQ(call(FF_GET_NUM_FILE_PARAMETER_EXTENSIONS, ffNumber(index)), kFail);
    EXPECT_EQ(call(FF_GET_NUM_ELEMENT_SEPARATORS, ffNumber(index)), kFail);
  }
}

TEST_F(FFGL2Module, AFreshInstanceReadsItsDefaultsAndShowsThemWithTheirUnits) {
  const auto show = instantiate();
  for (FFUInt32 i = 0; i < kCount; ++i) {
    const ParameterRow& row = kParameters[i];
    SCOPED_TRACE(row.name);
    EXPECT_EQ(call(FF_GETPARAMETER, ffNumber(i), show->id()), bitsOf(row.defaultValue));
    EXPECT_STREQ(driver().parameterDisplay(show->id(), i), row.defaultDisplay);
    EXPECT_EQ(driver().parameterDisplayName(show->id(), i), row.displayName);
    EXPECT_EQ(call(FF_GET_NUM_PARAMETER_ELEMENTS, ffNumber(i), show->id()), row.elements);
    EXPECT_EQ(call(FF_GET_PRAMETER_VISIBILITY, ffNumber(i), show->id()), 1u);
  }
  for (FFUInt32 index : kBadIndices) {
    SCOPED_TRACE(index);
    EXPECT_EQ(call(FF_GETPARAMETER, ffNumber(index), show->id()), kFail);
    EXPECT_EQ(driver().parameterDisplay(show->id(), index), nullptr);
    char name[8] = {};
    EXPECT_EQ(driver().copyParameterDisplayName(show->id(), index, name, sizeof name), FF_FAIL);
    EXPECT_EQ(name[0], '\0');
    EXPECT_EQ(call(FF_GET_NUM_PARAMETER_ELEMENTS, ffNumber(index), show->id()), kFail);
    EXPECT_EQ(call(FF_GET_PRAMETER_VISIBILITY, ffNumber(index), show->id()), kFail);
  }
}

// Values travel as the fields' own values: inside the range as sent, outside it brought to the
// nearer end, NaN refused for a number; the display text follows with its unit, and a negative
// angle has a typographic minus unless it rounds to zero.
TEST_F(FFGL2Module, ValuesAreActualValuesAndTheirTextsCarryUnits) {
  const auto show = instantiate();
  struct Row {
    Parameter index;
    float sent;
    FFUInt32 result;
    float read;
    const char* display;
  };
  const Row rows[] = {
      {kSpawnRadius, 12.3f, FF_SUCCESS, 12.3f, "12.3"},
      {kSpawnRadius, 1000.0f, FF_SUCCESS, 25.0f, "25.0"},
      {kSpawnRadius, -kInfinity, FF_SUCCESS, 2.0f, "2.0"},
      {kSpawnRadius, kNaN, FF_FAIL, 2.0f, "2.0"},
      {kPower, 70.0f, FF_SUCCESS, 70.0f, "70"},
      {kRandomness, 0.555f, FF_SUCCESS, 0.555f, "0.56"},
      {kDuration, 3.14f, FF_SUCCESS, 3.14f, "3.1 s"},
      {kDuration, kInfinity, FF_SUCCESS, 5.0f, "5.0 s"},
      {kParticleSize, 130.0f, FF_SUCCESS, 130.0f, "130 px"},
      {kRotation, -45.0f, FF_SUCCESS, -45.0f, "\u221245\u00B0"},
      {kRotation, -0.3f, FF_SUCCESS, -0.3f, "0\u00B0"},
      {kRotation, 90.0f, FF_SUCCESS, 90.0f, "90\u00B0"},
      {kOrbitSpeed, 90.0f, FF_SUCCESS, 90.0f, "90\u00B0/s"},
      {kOrbitSpeed, -180.5f, FF_SUCCESS, -180.0f, "\u2212180\u00B0/s"},
      {kAutoShoot, 0.0f, FF_SUCCESS, 0.0f, "0"},
      {kAutoShoot, 0.25f, FF_SUCCESS, 1.0f, "1"},
      {kSkyFlash, kNaN, FF_SUCCESS, 1.0f, "1"},
      {kLaunchOnBeat, 1.0f, FF_SUCCESS, 1.0f, "1"},
      {kLaunchOnAudio, 1.0f, FF_SUCCESS, 1.0f, "1"},
      {kSensitivity, 0.25f, FF_SUCCESS, 0.25f, "25%"},
      {kSensitivity, 2.0f, FF_SUCCESS, 1.0f, "100%"},
      {kSensitivity, kNaN, FF_FAIL, 1.0f, "100%"},
      {kScaleToOutput, 0.0f, FF_SUCCESS, 0.0f, "0"},
      {kScaleToOutput, 1.0f, FF_SUCCESS, 1.0f, "1"},
      // An option takes its elements' values; one between two chooses the nearer, and the
      // host reads back what it sent.
      {kAudioBand, 2.0f, FF_SUCCESS, 2.0f, "mid"},
      {kAudioBand, 2.6f, FF_SUCCESS, 2.6f, "high"},
      {kAudioBand, 0.25f, FF_SUCCESS, 0.25f, "all"},
      {kAudioBand, 9.0f, FF_SUCCESS, 3.0f, "high"},
      {kAudioBand, -kInfinity, FF_SUCCESS, 0.0f, "all"},
      {kAudioBand, 1.0f, FF_SUCCESS, 1.0f, "low"},
      {kAudioBand, kNaN, FF_FAIL, 1.0f, "low"},
      // A buffer's value is no value: its bins travel one by one.
      {kAudio, 0.5f, FF_FAIL, 0.0f, ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(::testing::Message() << kParameters[row.index].name << " = " << row.sent);
    EXPECT_EQ(show->set(row.index, row.sent), row.result);
    EXPECT_EQ(show->get(row.index), row.read);
    EXPECT_STREQ(driver().parameterDisplay(show->id(), row.index), row.display);
  }
}

// ---- the audio buffer and the band option -------------------------------------------------

FFMixed binRecordValue(float value) { return ffNumber(ffFloatToBits(value)); }

// Bins are written one by one as float bits and read back as written, NaN and negative values
// too (the show counts those as zero); every write or read outside the buffer fails.
TEST_F(FFGL2Module, BinsAreWrittenAndReadBackOneByOne) {
  const auto show = instantiate();
  const FFInstanceID id = show->id();
  const float values[] = {0.0f, 0.75f, 1e-12f, 3e4f, kNaN, -kInfinity, -2.0f};
  for (FFUInt32 bin : {0u, 1u, 255u, 511u}) {
    for (float value : values) {
      SCOPED_TRACE(::testing::Message() << "bin " << bin << " = " << value);
      SetParameterElementValueStruct write{kAudio, bin, binRecordValue(value)};
      EXPECT_EQ(call(FF_SET_PARAMETER_ELEMENT_VALUE, ffPointer(&write), id), FF_SUCCESS);
      GetParameterElementValueStruct read{kAudio, bin};
      EXPECT_EQ(call(FF_GET_PARAMETER_ELEMENT_VALUE, ffPointer(&read), id), bitsOf(value));
    }
  }
  struct Place {
    FFUInt32 parameter, element;
  };
  const Place outside[] = {{kAudio, 512},     {kAudio, 513},       {kAudio, 0xFFFFFFFFu},
                           {kSensitivity, 0}, {kLaunchOnAudio, 0}, {kAudioBand, 0},
                           {kSpawnRadius, 0}, {kCount, 0},         {0xFFFFFFFFu, 0}};
  for (const Place& place : outside) {
    SCOPED_TRACE(::testing::Message()
                 << "parameter " << place.parameter << " element " << place.element);
    SetParameterElementValueStruct write{place.parameter, place.element, binRecordValue(0.5f)};
    EXPECT_EQ(call(FF_SET_PARAMETER_ELEMENT_VALUE, ffPointer(&write), id), kFail);
    if (place.parameter == kAudioBand) continue;  // its elements' values are read below
    GetParameterElementValueStruct read{place.parameter, place.element};
    EXPECT_EQ(call(FF_GET_PARAMETER_ELEMENT_VALUE, ffPointer(&read), id), kFail);
  }
  EXPECT_EQ(call(FF_SET_PARAMETER_ELEMENT_VALUE, ffPointer(nullptr), id), kFail) << "null record";
  EXPECT_EQ(call(FF_GET_PARAMETER_ELEMENT_VALUE, ffPointer(nullptr), id), kFail) << "null record";
  // Without an instance there are no bins to read or write.
  GetParameterElementValueStruct bin0{kAudio, 0};
  EXPECT_EQ(call(FF_GET_PARAMETER_ELEMENT_VALUE, ffPointer(&bin0)), kFail);
  // Codes 8 and 9 on the buffer: refused, and 0; the bins stay as they were.
  SetParameterStruct whole{kAudio, ffNumber(bitsOf(0.5f))};
  EXPECT_EQ(call(FF_SETPARAMETER, ffPointer(&whole), id), kFail);
  SetParameterStruct address{kAudio, ffPointer(&whole)};
  EXPECT_EQ(call(FF_SETPARAMETER, ffPointer(&address), id), kFail);
  EXPECT_EQ(call(FF_GETPARAMETER, ffNumber(kAudio), id), 0u);
  EXPECT_EQ(call(FF_GET_PARAMETER_ELEMENT_VALUE, ffPointer(&bin0), id), bitsOf(-2.0f));
  // The frame after all of it draws.
  EXPECT_EQ(driver().processFrame(show->id(), hostFramebuffer()), FF_SUCCESS);
}

// Each element of "audio band" selects its index, with an instance or without; no element past
// the four.
TEST_F(FFGL2Module, TheBandsElementsSelectTheirIndex) {
  const auto show = instantiate();
  for (FFInstanceID id : {static_cast<FFInstanceID>(nullptr), show->id()}) {
    for (FFUInt32 element = 0; element < 4; ++element) {
      GetParameterElementValueStruct read{kAudioBand, element};
      EXPECT_EQ(call(FF_GET_PARAMETER_ELEMENT_VALUE, ffPointer(&read), id),
                bitsOf(static_cast<float>(element)));
      GetParameterElementNameStruct name{kAudioBand, element};
      EXPECT_STREQ(text(FF_GET_PARAMETER_ELEMENT_NAME, ffPointer(&name), id), kBandNames[element]);
    }
    for (FFUInt32 element : {4u, 5u, 0xFFFFFFFFu}) {
      GetParameterElementValueStruct read{kAudioBand, element};
      EXPECT_EQ(call(FF_GET_PARAMETER_ELEMENT_VALUE, ffPointer(&read), id), kFail);
    }
    // The elements of the other parameters answer as they always did: a float's one element
    // has no value of its own.
    GetParameterElementValueStruct floatElement{kSensitivity, 0};
    EXPECT_EQ(call(FF_GET_PARAMETER_ELEMENT_VALUE, ffPointer(&floatElement), id), kFail);
  }
}

// The sample rate is taken once it is one; 0 Hz is refused.
TEST_F(FFGL2Module, TheSampleRateMustBeAboveZero) {
  const auto show = instantiate();
  for (FFUInt32 rate : {44100u, 48000u, 8000u, 192000u, 1u, 0xFFFFFFFFu})
    EXPECT_EQ(call(FF_SET_SAMPLERATE, ffNumber(rate), show->id()), FF_SUCCESS) << rate;
  EXPECT_EQ(call(FF_SET_SAMPLERATE, ffNumber(0), show->id()), kFail);
  EXPECT_EQ(driver().processFrame(show->id(), hostFramebuffer()), FF_SUCCESS);
}

// An FFGL 2 host sends 1 on the press of an event button and 0 on its release: the press alone
// launches, and the host reads back what it sent.
TEST_F(FFGL2Module, ShootReadsBackThePressAndTheRelease) {
  const auto show = instantiate();
  EXPECT_EQ(show->set(kShoot, 1.0f), FF_SUCCESS);
  EXPECT_EQ(show->get(kShoot), 1.0f);
  EXPECT_STREQ(driver().parameterDisplay(show->id(), kShoot), "1");
  EXPECT_EQ(show->set(kShoot, 0.0f), FF_SUCCESS);
  EXPECT_EQ(show->get(kShoot), 0.0f);
  EXPECT_STREQ(driver().parameterDisplay(show->id(), kShoot), "0");
}

// ---- per-instance codes ---------------------------------------------------------------------

TEST_F(FFGL2Module, PerInstanceCodesWithAnInstance) {
  const auto show = instantiate();
  const FFInstanceID id = show->id();

  SetParameterStruct badIndex{kCount, ffNumber(bitsOf(1.0f))};
  EXPECT_EQ(call(FF_SETPARAMETER, ffPointer(nullptr), id), kFail) << "null record";
  EXPECT_EQ(call(FF_SETPARAMETER, ffPointer(&badIndex), id), kFail);

  // No inputs: every input index fails.
  for (FFUInt32 input : {0u, 1u, 0xFFFFFFFFu})
    EXPECT_EQ(call(FF_GETINPUTSTATUS, ffNumber(input), id), kFail) << input;

  // Time, connection, sample rate and host info are taken; null records are refused.
  double time = -3.0;
  EXPECT_EQ(call(FF_SETTIME, ffPointer(&time), id), FF_SUCCESS);
  EXPECT_EQ(call(FF_SETTIME, ffPointer(nullptr), id), kFail);
  EXPECT_EQ(call(FF_CONNECT, ffNumber(0), id), FF_SUCCESS);
  EXPECT_EQ(call(FF_DISCONNECT, ffNumber(0), id), FF_SUCCESS);
  EXPECT_EQ(call(FF_SET_SAMPLERATE, ffNumber(44100), id), FF_SUCCESS);
  SetHostinfoStruct host{"A host", "7.1"};
  EXPECT_EQ(call(FF_SET_HOSTINFO, ffPointer(&host), id), FF_SUCCESS);
  SetHostinfoStruct anonymous{nullptr, nullptr};
  EXPECT_EQ(call(FF_SET_HOSTINFO, ffPointer(&anonymous), id), FF_SUCCESS);
  EXPECT_EQ(call(FF_SET_HOSTINFO, ffPointer(nullptr), id), kFail);

  // The output size changes; a null record is refused.
  FFGLViewportStruct smaller{0, 0, 320, 240};
  EXPECT_EQ(call(FF_RESIZE, ffPointer(&smaller), id), FF_SUCCESS);
  EXPECT_EQ(call(FF_RESIZE, ffPointer(nullptr), id), kFail);

  // The tempo: a positive, finite rate and a finite phase.
  struct Beat {
    float bpm, phase;
    uint64_t answer;
  };
  const Beat beats[] = {
      {120.0f, 0.0f, FF_SUCCESS}, {174.5f, 0.99f, FF_SUCCESS}, {60.0f, 7.25f, FF_SUCCESS},
      {0.0f, 0.0f, kFail},        {-120.0f, 0.0f, kFail},      {kNaN, 0.0f, kFail},
      {kInfinity, 0.0f, kFail},   {120.0f, kNaN, kFail},       {120.0f, -kInfinity, kFail}};
  for (const Beat& beat : beats) {
    SetBeatinfoStruct record{beat.bpm, beat.phase};
    EXPECT_EQ(call(FF_SET_BEATINFO, ffPointer(&record), id), beat.answer)
        << beat.bpm << " bpm at " << beat.phase;
  }
  EXPECT_EQ(call(FF_SET_BEATINFO, ffPointer(nullptr), id), kFail);

  // No parameter events: the count asked for is 0, and a buffer gets no entry.
  GetParamEventsStruct count{5, nullptr};
  EXPECT_EQ(call(FF_GET_PARAMETER_EVENTS, ffPointer(&count), id), FF_SUCCESS);
  EXPECT_EQ(count.numEvents, 0u);
  ParamEventStruct entries[2] = {{77, 0xABu}, {78, 0xCDu}};
  GetParamEventsStruct fill{2, entries};
  EXPECT_EQ(call(FF_GET_PARAMETER_EVENTS, ffPointer(&fill), id), FF_SUCCESS);
  EXPECT_EQ(fill.numEvents, 0u);
  EXPECT_EQ(entries[0].ParameterNumber, 77u);
  EXPECT_EQ(entries[1].eventFlags, 0xCDu);
  EXPECT_EQ(call(FF_GET_PARAMETER_EVENTS, ffPointer(nullptr), id), kFail);

  // No buffer elements to write and no capability to enable, top-left textures included.
  SetParameterElementValueStruct element{0, 0, ffNumber(bitsOf(1.0f))};
  EXPECT_EQ(call(FF_SET_PARAMETER_ELEMENT_VALUE, ffPointer(&element), id), kFail);
  for (FFUInt32 cap : {0u, 5u, 16u, 0xFFFFFFFFu})
    EXPECT_EQ(call(FF_ENABLE_PLUGIN_CAP, ffNumber(cap), id), kFail) << "capability " << cap;

  // A display name needs a record and a buffer with room.
  char name[16] = {};
  GetStringStruct noBuffer{0, {nullptr, sizeof name}};
  GetStringStruct noRoom{0, {name, 0}};
  EXPECT_EQ(call(FF_GET_PARAM_DISPLAY_NAME, ffPointer(nullptr), id), kFail);
  EXPECT_EQ(call(FF_GET_PARAM_DISPLAY_NAME, ffPointer(&noBuffer), id), kFail);
  EXPECT_EQ(call(FF_GET_PARAM_DISPLAY_NAME, ffPointer(&noRoom), id), kFail);
  EXPECT_EQ(name[0], '\0');

  EXPECT_EQ(call(FF_PROCESSOPENGL, ffPointer(nullptr), id), kFail);
  EXPECT_EQ(driver().processFrame(id, hostFramebuffer()), FF_SUCCESS) << "it still draws";
}

// ---- strings copied into the host's buffers -------------------------------------------------

// FF_GET_PARAM_GROUP and FF_GET_PARAM_DISPLAY_NAME copy at most maxToWrite bytes and end the text
// only where a terminator fits; guard bytes on both sides of the host's buffer stay as they were.
TEST_F(FFGL2Module, StringCopiesStayInsideShortBuffers) {
  const auto show = instantiate();
  constexpr size_t kGuard = 8;
  constexpr unsigned char kGuardByte = 0xA5;
  struct Source {
    const char* what;
    std::string text;
    FFUInt32 (*copy)(PluginDriver&, FFInstanceID, char*, FFUInt32);
  };
  const Source sources[] = {
      {"group of \"orbit speed\"", "Camera",
       [](PluginDriver& d, FFInstanceID, char* b, FFUInt32 n) {
         return d.copyParameterGroup(kOrbitSpeed, b, n);
       }},
      {"display name of \"launch on beat\"", "Launch on beat",
       [](PluginDriver& d, FFInstanceID i, char* b, FFUInt32 n) {
         return d.copyParameterDisplayName(i, kLaunchOnBeat, b, n);
       }},
  };
  for (const Source& source : sources) {
    const size_t length = source.text.size();
    for (FFUInt32 room = 1; room <= length + 3; ++room) {
      SCOPED_TRACE(::testing::Message() << source.what << " into " << room << " bytes");
      std::vector<unsigned char> memory(kGuard + room + kGuard, kGuardByte);
      char* buffer = reinterpret_cast<char*>(memory.data() + kGuard);
      std::fill(buffer, buffer + room, '\0');  // as a host zeroes it first
      ASSERT_EQ(source.copy(driver(), show->id(), buffer, room), FF_SUCCESS);
      const size_t copied = std::min<size_t>(length, room);
      EXPECT_EQ(std::string(buffer, copied), source.text.substr(0, copied));
      for (size_t i = copied; i < room; ++i) EXPECT_EQ(buffer[i], '\0') << "byte " << i;
      for (size_t i = 0; i < kGuard; ++i) {
        EXPECT_EQ(memory[i], kGuardByte) << "before the buffer, byte " << i;
        EXPECT_EQ(memory[kGuard + room + i], kGuardByte) << "after the buffer, byte " << i;
      }
    }
  }
}

// ---- the thumbnail --------------------------------------------------------------------------

TEST_F(FFGL2Module, ThumbnailComesInTwoStepsAs160By120PixelsFromTheTopLeft) {
  const PluginDriver::Thumbnail thumbnail = driver().thumbnail();
  ASSERT_EQ(thumbnail.sizeResult, FF_SUCCESS);
  ASSERT_EQ(thumbnail.width, 160u);
  ASSERT_EQ(thumbnail.height, 120u);
  ASSERT_EQ(thumbnail.pixelsResult, FF_SUCCESS);
  // The generated picture, row by row from the top, each pixel 0xRRGGBBAA in the machine's
  // byte order: on this little-endian machine the bytes in memory read A, B, G, R.
  EXPECT_TRUE(std::equal(thumbnail.pixels.begin(), thumbnail.pixels.end(), thumbnailPixels));
  int lit = 0;
  for (uint32_t pixel : thumbnail.pixels) {
    unsigned char bytes[4];
    std::memcpy(bytes, &pixel, sizeof bytes);
    EXPECT_EQ(bytes[0], 0xFFu) << "opaque, alpha first in memory";
    if (std::max({bytes[1], bytes[2], bytes[3]}) > 32) ++lit;
  }
  EXPECT_GT(lit, 100) << "the thumbnail shows the show";
}

// The second step writes into the buffer the first step's size asked for. A record that names
// that size, or none (the host cleared the plugin's answer, as the width and height are the
// plugin's to fill in), gets the pixels and the size; one that names another size speaks of a
// buffer the pixels do not fit, and nothing is written.
TEST_F(FFGL2Module, ThumbnailPixelsGoOnlyIntoABufferOfTheirSize) {
  struct Case {
    const char* what;
    FFUInt32 width, height;
    bool copied;
  };
  const Case cases[] = {{"our size", 160, 120, true},         {"no size", 0, 0, true},
                        {"half the size", 80, 60, false},     {"one row fewer", 160, 119, false},
                        {"no width", 0, 120, false},          {"no height", 160, 0, false},
                        {"the size turned", 120, 160, false}, {"twice the size", 320, 240, false}};
  constexpr uint32_t kUntouched = 0x12345678u;
  constexpr size_t kThumbnail = static_cast<size_t>(THUMBNAIL_WIDTH) * THUMBNAIL_HEIGHT;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The buffer is the one the first step's 160 x 120 asked for, with words past it to watch.
    std::vector<uint32_t> buffer(kThumbnail + 16, kUntouched);
    GetThumbnailStruct request{c.width, c.height, buffer.data()};
    const uint64_t answer = call(FF_GET_THUMBNAIL, ffPointer(&request));
    const auto past = buffer.begin() + static_cast<long>(kThumbnail);
    EXPECT_TRUE(std::all_of(past, buffer.end(), [](uint32_t p) { return p == kUntouched; }))
        << "pixels were written past the thumbnail";
    if (c.copied) {
      EXPECT_EQ(answer, FF_SUCCESS);
      EXPECT_EQ(request.width, THUMBNAIL_WIDTH);
      EXPECT_EQ(request.height, THUMBNAIL_HEIGHT);
      EXPECT_TRUE(std::equal(buffer.begin(), past, thumbnailPixels));
    } else {
      EXPECT_EQ(answer, kFail);
      EXPECT_TRUE(std::all_of(buffer.begin(), past, [](uint32_t p) { return p == kUntouched; }))
          << "pixels were written";
    }
  }
}

// ---- the host's log -------------------------------------------------------------------------

TEST_F(FFGL2Module, AFailedInstantiationWritesItsReasonToTheHostsLog) {
  PluginDriver::clearLog();
  ASSERT_TRUE(driver().recordLog()) << "the module exports SetLogCallback";
  EXPECT_EQ(call(FF_INSTANTIATEGL, ffPointer(nullptr)), kFail);
  EXPECT_EQ(PluginDriver::logLines(),
            std::vector<std::string>{"Skyblooms: instantiation failed: no viewport record"});
  const auto show = instantiate();
  EXPECT_EQ(driver().processFrame(show->id(), hostFramebuffer()), FF_SUCCESS);
  EXPECT_EQ(PluginDriver::logLines().size(), 1u) << "a good instance writes nothing";
}

// ---- a show ---------------------------------------------------------------------------------

// The module keeps its own clock, the system's: frames at least 8 ms apart give the rocket the
// seconds it needs to climb and burst. Every call gives the host the default state back, its
// framebuffer bound, with no GL error raised.
TEST_F(FFGL2Module, AShowWithAShootLightsPixelsAndGivesTheDefaultStateBackAfterEveryCall) {
  PluginDriver::clearLog();
  driver().recordLog();
  const glstate::Snapshot host = hostState();
  ASSERT_EQ(glstate::differencesFromDefaults(host), "");
  auto expectHostState = [&](const char* after) {
    const glstate::Snapshot now = hostState();
    EXPECT_EQ(glstate::differences(host, now), "") << "after " << after;
    EXPECT_EQ(glstate::differencesFromDefaults(now), "") << "after " << after;
  };

  FFInstanceID instance = driver().instantiate(kWidth, kHeight);
  ASSERT_NE(instance, nullptr);
  expectHostState("instantiation");
  int mostLit = 0;
  for (int i = 0; i < 300; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(8));
    if (i == 1 || i == 2) {
      EXPECT_EQ(driver().setParameter(instance, kShoot, i == 1 ? 1.0f : 0.0f), FF_SUCCESS);
    }
    ASSERT_EQ(driver().processFrame(instance, hostFramebuffer()), FF_SUCCESS) << "frame " << i;
    expectHostState("a frame");
    if (i % 20 == 19) {
      const std::vector<uint8_t> pixels = hostFramebuffer().readPixels();
      int lit = 0;
      for (size_t p = 0; p < pixels.size(); p += 4)
        lit += pixels[p] > 24 || pixels[p + 1] > 24 || pixels[p + 2] > 24;
      mostLit = std::max(mostLit, lit);
    }
    if (HasFailure()) break;
  }
  EXPECT_GT(mostLit, 20) << "the rocket and its sparks should show";
  EXPECT_EQ(driver().deinstantiate(instance), FF_SUCCESS);
  expectHostState("de-instantiation");
  EXPECT_EQ(PluginDriver::logLines(), std::vector<std::string>{});
}

// A host that names a framebuffer that does not exist (a made-up name, or one it deleted) gets
// its frame drawn into the framebuffer it really has bound, which stays bound, and no GL error:
// a host that checks glGetError after each call must not blame the plugin for its own name.
TEST_F(FFGL2Module, AMadeUpHostFramebufferNameRaisesNoErrorAndKeepsTheBinding) {
  const auto show = instantiate();
  for (GLuint madeUp : {4242u, hostFramebuffer().name() + 1000u}) {
    ProcessOpenGLStruct frame{0, nullptr, madeUp};
    EXPECT_EQ(call(FF_PROCESSOPENGL, ffPointer(&frame), show->id()), FF_SUCCESS);
    glFlush();
    const glstate::Snapshot after = hostState();
    EXPECT_EQ(after.value("glGetError"), "GL_NO_ERROR") << "HostFBO " << madeUp;
    EXPECT_EQ(after.value("GL_DRAW_FRAMEBUFFER_BINDING"), std::to_string(hostFramebuffer().name()));
    EXPECT_EQ(after.value("GL_READ_FRAMEBUFFER_BINDING"), std::to_string(hostFramebuffer().name()));
  }
}

}  // namespace
