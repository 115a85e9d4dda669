// The built FFGL 1.5 module as a host sees it: loaded with dlopen, driven only through plugMain.
// What holds for both modules alike (exports, handles, de-initialisation, instances apart) is in
// BothModulesTest.cpp.
#include <dlfcn.h>
#include <epoxy/gl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "host/FreshProcess.h"
#include "host/InfoRecords.h"
#include "host/WideAnswer.h"
#include "platform/ffgl/FFGL.h"
#include "support/GLFixture.h"
#include "support/PluginDriver.h"

namespace {

constexpr char kModulePath[] = SPARKFALL_MODULE;

using wide_answer::kFail;
using wide_answer::wide;

constexpr FFUInt32 kOne = 0x3F800000u;   // bits of 1.0f
constexpr FFUInt32 kZero = 0x00000000u;  // bits of 0.0f

FFMixed floatValue(float value) { return ffNumber(ffFloatToBits(value)); }

// ---------------------------------------------------------------------------------------------
// Records and parameters as the host reads them.

void expectInfoRecord(const void* address) {
  // Multi-byte numbers are spelled out in little-endian order, so the minor version reads 0xF4 + 1
  // * 256 = 244 + 256 = 500. The name takes 16 bytes, nine letters and seven zeros, which makes 4
  // + 4 + 4 + 16 + 4 = 32 in all.
  const unsigned char expected[32] = {
      1,    0,   0,   0,    // API major version 1
      0xF4, 1,   0,   0,    // API minor version 500
      'S',  'K', 'Y', 'B',  // unique ID, no terminator
      'S',  'k', 'y', 'b', 'l', 'o', 'o', 'm', 's', 0, 0, 0, 0, 0, 0, 0,  // name, zero-filled
      1,    0,   0,   0,                                                  // FF_SOURCE
  };
  // The comparison below reads exactly this many bytes at the module's address; a struct of
  // another size or with padding stops the build here instead of giving a misleading mismatch.
  static_assert(sizeof(PluginInfoStruct) == sizeof expected, "the record is 32 bytes");
  info_records::expectBytes(address, expected, sizeof expected);
}

using info_records::expectExtendedInfoRecord;

// What a host can ask about one parameter. A row carries no index of its own: its position in the
// table is the index the tests send.
struct ParameterRow {
  const char* name;
  FFUInt32 type;
  FFUInt32 defaultBits;
  const char* defaultDisplay;  // display text of a fresh instance
};

// The order is part of what is checked, since hosts address parameters by index: inserting or
// moving a row shifts the ones after it, and also the bare indices 1, 5, 6 and 7 in
// DisplayTextsFollowTheFields. Defaults are given as bit patterns because the module's answer is
// compared with them bit for bit.
const ParameterRow kParameters[] = {
    {"spawn radius", FF_TYPE_STANDARD, 0x3E8590B2u, "8.00"},    // float nearest 6/23
    {"power", FF_TYPE_STANDARD, 0x3EDDDDDEu, "36.00"},          // float nearest 13/30
    {"randomness", FF_TYPE_STANDARD, 0x3DCCCCCDu, "0.10"},      // 0.1f
    {"duration", FF_TYPE_STANDARD, 0x3F066666u, "3.10"},        // 0.52499998
    {"particle size", FF_TYPE_STANDARD, 0x3E75C28Fu, "35.00"},  // float nearest 0.24
    {"auto shoot", FF_TYPE_BOOLEAN, kOne, "1"},
    {"shoot", FF_TYPE_EVENT, kZero, "0"},
    {"rotation", FF_TYPE_STANDARD, 0x3F000000u, "0.00"},     // 0.5
    {"orbit speed", FF_TYPE_STANDARD, 0x3F000000u, "0.00"},  // 0.5
    {"sky flash", FF_TYPE_BOOLEAN, kZero, "0"},
    {"blink", FF_TYPE_BOOLEAN, kOne, "1"},
};
// Eleven rows, so valid indices run from 0 to 10, and the count itself serves the tests as the
// first index out of range.
constexpr FFUInt32 kParameterCount = sizeof kParameters / sizeof kParameters[0];

// ---------------------------------------------------------------------------------------------
// What the plugin writes to the standard output while a call runs.

class StdoutCapture {
 public:
  // Works on the file descriptor rather than on a stream object, so it catches what the module
  // writes as well as what the test program does. The old descriptor is kept in saved_ for
  // finish() to put back.
  StdoutCapture() {
    // Text already buffered must go out to the real output first, or it would later be flushed
    // into the temporary file and counted as the module's.
    std::fflush(stdout);
    saved_ = dup(STDOUT_FILENO);
    file_ = std::tmpfile();
    dup2(fileno(file_), STDOUT_FILENO);
  }
  // A non-null file_ means the capture is still running. A test that leaves early therefore gets
  // its standard output back here, while one that called finish() itself does not end the capture
  // twice.
  ~StdoutCapture() {
    if (file_) finish();
  }

  // Ends the capture, gives the standard output back and returns what was written meanwhile. To be
  // called once per capture: it closes both saved_ and file_.
  std::string finish() {
    // Pushes out what is still in the buffer while the descriptor points at the temporary file;
    // after the dup2 below it would land on the real output and be missing from the result.
    std::fflush(stdout);
    dup2(saved_, STDOUT_FILENO);
    close(saved_);
    // The duplicated descriptor shares its file offset with file_, so after the writes the
    // position is at the end and reading would find nothing.
    std::rewind(file_);
    std::string text;
    // The character stays an int until it has been compared, so that a byte 0xFF is not taken for
    // EOF.
    for (int c = std::fgetc(file_); c != EOF; c = std::fgetc(file_))
      text.push_back(static_cast<char>(c));
    std::fclose(file_);
    file_ = nullptr;
    return text;
  }

 private:
  int saved_ = -1;
  std::FILE* file_ = nullptr;
};

// ---------------------------------------------------------------------------------------------
// The module in the host's compatibility context, loaded afresh for each test, and a host's
// instance of it.

class FFGL1Module : public GLFixture {
 protected:
  void SetUp() override {
    GLFixture::SetUp();
    // Comes after the base SetUp, so that the module is loaded with the fixture's GL already set
    // up; TearDown goes the other way round.
    driver_ = std::make_unique<PluginDriver>(kModulePath);
  }
  void TearDown() override {
    driver_.reset();
    GLFixture::TearDown();
  }

  PluginDriver& driver() { return *driver_; }
  FFMixed call(FFUInt32 code, FFMixed input = ffNumber(0), FFInstanceID instance = nullptr) {
    return driver_->call(code, input, instance);
  }
  uint64_t callWide(FFUInt32 code, FFMixed input = ffNumber(0), FFInstanceID instance = nullptr) {
    return wide(call(code, input, instance));
  }

 private:
  std::unique_ptr<PluginDriver> driver_;
};

// Made through FF_INSTANTIATEGL and removed through FF_DEINSTANTIATEGL; its answers are read at
// their whole width.
class HostInstance {
 public:
  // A refused instantiation leaves id_ null and is not reported here, so each test asserts on id()
  // before it goes on.
  explicit HostInstance(const PluginDriver& driver, FFUInt32 width = 640, FFUInt32 height = 480)
      : driver_(driver), id_(driver.instantiate(width, height)) {}
  // Cleans up when a test ends without removing the instance, also after a failed assertion. The
  // answer is dropped; a test that wants it checked calls deinstantiate().
  ~HostInstance() {
    if (id_) driver_.deinstantiate(id_);
  }
  // A copy would hold the same handle, and both destructors would remove it.
  HostInstance(const HostInstance&) = delete;
  HostInstance& operator=(const HostInstance&) = delete;

  FFInstanceID id() const { return id_; }

  // Removes the instance; the returned handle is stale from now on.
  FFInstanceID deinstantiate() {
    EXPECT_EQ(callWide(FF_DEINSTANTIATEGL, ffNumber(0)), FF_SUCCESS);
    FFInstanceID stale = id_;
    // Keeps the destructor from removing the same handle a second time.
    id_ = nullptr;
    return stale;
  }

  // The record lives on this stack frame, so its address is good only for the duration of the
  // call.
  uint64_t set(FFUInt32 index, float value) {
    SetParameterStruct record{index, floatValue(value)};
    return callWide(FF_SETPARAMETER, ffPointer(&record));
  }
  uint64_t get(FFUInt32 index) { return callWide(FF_GETPARAMETER, ffNumber(index)); }
  std::string display(FFUInt32 index) {
    const void* text =
        driver::addressIn(driver_.call(FF_GETPARAMETERDISPLAY, ffNumber(index), id_));
    return text ? static_cast<const char*>(text) : "<none>";
  }
  // Draws one frame as a source: no input textures, a null texture list, and the framebuffer the
  // host wants the picture in.
  uint64_t frame(GLuint hostFbo) {
    ProcessOpenGLStruct record{0, nullptr, hostFbo};
    return callWide(FF_PROCESSOPENGL, ffPointer(&record));
  }

 private:
  uint64_t callWide(FFUInt32 code, FFMixed input) { return wide(driver_.call(code, input, id_)); }

  // Only a reference, so the driver must outlive the instance. It does in these tests: the
  // instance is a local of the test body and is gone before TearDown resets the driver.
  const PluginDriver& driver_;
  FFInstanceID id_ = nullptr;
};

using ModuleRecords = FFGL1Module;
using ModuleQueries = FFGL1Module;
using ModuleGL = FFGL1Module;

}  // namespace

// ---------------------------------------------------------------------------------------------

// Runs the checks in a process of its own, so that nothing has called into the module yet:
// the test binary re-runs just this test with a marker in its environment.
TEST(ModuleFirstCalls, InfoAnswersBeforeInitialiseAndAQueryMakesThePrototype) {
  // The process that was started normally only launches the copy and returns; everything below
  // runs in the copy alone.
  if (!fresh_process::isFreshCopy()) {
    fresh_process::runFreshCopy();
    return;
  }
  // With RTLD_NOLOAD, dlopen loads nothing and gives a handle only for a module that is already
  // resident, so null proves that the calls below are the first ones.
  ASSERT_EQ(dlopen(kModulePath, RTLD_NOW | RTLD_NOLOAD), nullptr) << "module already loaded";
  // Loaded by hand: the driver would start with the handshake.
  void* module = dlopen(kModulePath, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(module, nullptr) << dlerror();
  auto plugMain = reinterpret_cast<FF_Main_FuncPtr>(dlsym(module, "plugMain"));
  ASSERT_NE(plugMain, nullptr);
  auto callWide = [&](FFUInt32 code) { return wide(plugMain(code, ffNumber(0), nullptr)); };
  // Both records are asked for ahead of FF_INITIALISE on purpose; moving that call up would leave
  // nothing of what this test is about.
  expectInfoRecord(plugMain(FF_GETINFO, ffNumber(0), nullptr).PointerValue);
  expectExtendedInfoRecord(plugMain(FF_GETEXTENDEDINFO, ffNumber(0), nullptr).PointerValue);
  EXPECT_EQ(callWide(FF_GETNUMPARAMETERS), kParameterCount);  // makes the prototype itself
  EXPECT_EQ(callWide(FF_INITIALISE), FF_SUCCESS);
  // Asked again to show that initialising after the prototype exists does not change the count.
  EXPECT_EQ(callWide(FF_GETNUMPARAMETERS), kParameterCount);
}

TEST_F(ModuleRecords, InfoRecordsReadAsTabled) {
  const FFMixed info = call(FF_GETINFO);
  expectInfoRecord(info.PointerValue);
  EXPECT_EQ(call(FF_GETINFO).PointerValue, info.PointerValue) << "one record for the module";
  expectExtendedInfoRecord(call(FF_GETEXTENDEDINFO).PointerValue);
}

TEST_F(ModuleQueries, FunctionCodesWithoutAnInstance) {
  double hostTime = 1.5;
  ProcessOpenGLStruct frame{0, nullptr, 0};
  SetParameterStruct record{0, floatValue(0.5f)};
  struct Row {
    const char* what;
    FFUInt32 code;
    FFMixed input;
    uint64_t answer;
  };
  // The rows run in this order against one loaded module, so the second FF_INITIALISE really is a
  // repeat. The per-instance rows pass usable inputs, such as a filled record or a real time, so
  // that the missing instance is what is left to refuse.
  const Row rows[] = {
      {"FF_INITIALISE", FF_INITIALISE, ffNumber(0), FF_SUCCESS},
      {"FF_INITIALISE again", FF_INITIALISE, ffNumber(0), FF_SUCCESS},
      {"FF_PROCESSFRAME", FF_PROCESSFRAME, ffNumber(0), kFail},
      {"FF_GETNUMPARAMETERS", FF_GETNUMPARAMETERS, ffNumber(0), kParameterCount},
      {"FF_INSTANTIATE", FF_INSTANTIATE, ffNumber(0), kFail},
      {"FF_DEINSTANTIATE", FF_DEINSTANTIATE, ffNumber(0), kFail},
      {"FF_PROCESSFRAMECOPY", FF_PROCESSFRAMECOPY, ffNumber(0), kFail},
      {"FF_INSTANTIATEGL without a viewport", FF_INSTANTIATEGL, ffPointer(nullptr), kFail},
      {"code 21", 21, ffNumber(0), kFail},
      {"code 22", 22, ffNumber(0), kFail},
      {"code 255", 255, ffNumber(0), kFail},
      {"code 0xFFFFFFFF", 0xFFFFFFFFu, ffNumber(0), kFail},
      // Per-instance codes without an instance.
      {"FF_GETPARAMETERDISPLAY", FF_GETPARAMETERDISPLAY, ffNumber(0), kFail},
      {"FF_SETPARAMETER", FF_SETPARAMETER, ffPointer(&record), kFail},
      {"FF_GETPARAMETER", FF_GETPARAMETER, ffNumber(0), kFail},
      {"FF_GETINPUTSTATUS", FF_GETINPUTSTATUS, ffNumber(0), kFail},
      {"FF_PROCESSOPENGL", FF_PROCESSOPENGL, ffPointer(&frame), kFail},
      {"FF_DEINSTANTIATEGL", FF_DEINSTANTIATEGL, ffNumber(0), kFail},
      {"FF_SETTIME", FF_SETTIME, ffPointer(&hostTime), kFail},
  };
  for (const Row& row : rows) EXPECT_EQ(callWide(row.code, row.input), row.answer) << row.what;
  // The time went in by address; the refused call must not have written to it.
  EXPECT_DOUBLE_EQ(hostTime, 1.5);
}

TEST_F(ModuleQueries, Capabilities) {
  struct Row {
    FFUInt32 capability;
    uint64_t answer;
  };
  // A capability the module lacks, or a number that names none, is answered with 0, which is a
  // plain "no" and not the failure answer.
  const Row rows[] = {
      {FF_CAP_16BITVIDEO, 0},
      {FF_CAP_24BITVIDEO, 0},
      {FF_CAP_32BITVIDEO, 0},
      {FF_CAP_PROCESSFRAMECOPY, 0},
      {FF_CAP_PROCESSOPENGL, 1},
      {FF_CAP_SETTIME, 0},
      {FF_CAP_MINIMUMINPUTFRAMES, 0},
      {FF_CAP_MAXIMUMINPUTFRAMES, 0},
      {FF_CAP_COPYORINPLACE, 0},
      {6, 0},
      {9, 0},
      {12, 0},
      {16, 0},
      {99, 0},
      {0xFFFFFFFFu, 0},
  };
  for (const Row& row : rows)
    EXPECT_EQ(callWide(FF_GETPLUGINCAPS, ffNumber(row.capability)), row.answer)
        << "capability " << row.capability;
}

TEST_F(ModuleQueries, ParameterNamesTypesAndDefaults) {
  ASSERT_EQ(callWide(FF_GETNUMPARAMETERS), kParameterCount);
  for (FFUInt32 index = 0; index < kParameterCount; ++index) {
    const ParameterRow& row = kParameters[index];
    SCOPED_TRACE(row.name);
    // The 16-byte name field: the name, then zeros to the end.
    char expectedName[FF_PARAM_NAME_LENGTH] = {};
    // Copies the letters without a terminator into the zeroed array. The longest name, "particle
    // size", has 13 letters and leaves three zeros; a name must not exceed the field.
    std::memcpy(expectedName, row.name, std::strlen(row.name));
    const void* name = call(FF_GETPARAMETERNAME, ffNumber(index)).PointerValue;
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(std::memcmp(name, expectedName, sizeof expectedName), 0);
    EXPECT_EQ(callWide(FF_GETPARAMETERTYPE, ffNumber(index)), row.type);
    EXPECT_EQ(callWide(FF_GETPARAMETERDEFAULT, ffNumber(index)), row.defaultBits);
  }
  // The first two indices past the end, then the largest signed value and one that would be -1 if
  // the module compared indices as signed.
  for (FFUInt32 index : {kParameterCount, kParameterCount + 1, 0x7FFFFFFFu, 0xFFFFFFFFu}) {
    SCOPED_TRACE(index);
    // The name is answered as an address, so an unknown index gives null here, unlike the type and
    // the default, which give the failure answer.
    EXPECT_EQ(callWide(FF_GETPARAMETERNAME, ffNumber(index)), 0u);
    EXPECT_EQ(callWide(FF_GETPARAMETERTYPE, ffNumber(index)), kFail);
    EXPECT_EQ(callWide(FF_GETPARAMETERDEFAULT, ffNumber(index)), kFail);
  }
}

TEST_F(ModuleGL, FreshInstanceReadsItsDefaultsAndShowsThem) {
  HostInstance instance(driver());
  ASSERT_NE(instance.id(), nullptr);
  for (FFUInt32 index = 0; index < kParameterCount; ++index) {
    const ParameterRow& row = kParameters[index];
    SCOPED_TRACE(row.name);
    const uint64_t value = instance.get(index);
    // Has to come before the cast below, which would cut off a stray upper half and let a wrong
    // answer pass.
    ASSERT_LE(value, 0xFFFFFFFFu) << "a float's bits travel as a number";
    EXPECT_FLOAT_EQ(ffBitsToFloat(static_cast<FFUInt32>(value)), ffBitsToFloat(row.defaultBits));
    EXPECT_EQ(instance.display(index), row.defaultDisplay);
  }
  EXPECT_EQ(instance.get(kParameterCount), kFail);
}

TEST_F(ModuleGL, DisplayTextsFollowTheFields) {
  HostInstance instance(driver());
  ASSERT_NE(instance.id(), nullptr);
  struct Row {
    FFUInt32 index;
    float hostValue;
    const char* text;
  };
  // Applied one after another to the same instance. Rotation shows -90.00 at 0 and 90.00 at 1,
  // with the default 0.5 in the middle at 0.00; the switch at index 5 counts 0.25 as on.
  const Row rows[] = {
      {7, 1.0f, "90.00"}, {7, 0.0f, "-90.00"}, {1, 0.5f, "40.00"}, {5, 0.0f, "0"},
      {5, 0.25f, "1"},    {6, 1.0f, "1"},      {6, 0.0f, "0"},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(instance.set(row.index, row.hostValue), FF_SUCCESS);
    EXPECT_EQ(instance.display(row.index), row.text) << row.index << " = " << row.hostValue;
  }

  // Started only now, so that the text caught comes from this single call. finish() runs while the
  // expectation is evaluated, so a failure message already goes to the real output.
  StdoutCapture capture;
  const FFMixed answer = call(FF_GETPARAMETERDISPLAY, ffNumber(kParameterCount), instance.id());
  EXPECT_EQ(capture.finish(), "No param!");
  EXPECT_EQ(wide(answer), 0u);
}

TEST_F(ModuleGL, PerInstanceCodesWithAnInstance) {
  HostInstance instance(driver());
  ASSERT_NE(instance.id(), nullptr);
  const FFInstanceID id = instance.id();
  const GLuint host = hostFramebuffer().name();

  // Parameter writes.
  SetParameterStruct outOfRange{kParameterCount, floatValue(1.0f)};
  EXPECT_EQ(callWide(FF_SETPARAMETER, ffPointer(nullptr), id), kFail) << "null record";
  EXPECT_EQ(callWide(FF_SETPARAMETER, ffPointer(&outOfRange), id), kFail);
  EXPECT_EQ(instance.set(0, 1.0f), FF_SUCCESS);
  EXPECT_EQ(instance.get(0), ffFloatToBits(1.0f));

  // No inputs.
  for (FFUInt32 input : {0u, 1u, 0xFFFFFFFFu})
    EXPECT_EQ(callWide(FF_GETINPUTSTATUS, ffNumber(input), id), kFail) << input;

  // Host time is taken and ignored; a null address is refused.
  double time = -3.0;
  // A negative time is accepted too, and although the module answers 0 for FF_CAP_SETTIME, the
  // call itself succeeds.
  EXPECT_EQ(callWide(FF_SETTIME, ffPointer(&time), id), FF_SUCCESS);
  EXPECT_EQ(callWide(FF_SETTIME, ffPointer(nullptr), id), kFail);

  // A frame leaves the host's framebuffer bound, its matrix mode current and no GL error.
  EXPECT_EQ(callWide(FF_PROCESSOPENGL, ffPointer(nullptr), id), kFail);
  // glGetError hands out one recorded error per call, so errors from earlier are drained until
  // none is left; otherwise the check after the frames could blame the module for them.
  while (glGetError() != GL_NO_ERROR) {
  }
  // Deliberately not GL_MODELVIEW, the mode a context starts in: a module that just set that one
  // instead of restoring the host's would be noticed.
  glMatrixMode(GL_TEXTURE);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(instance.frame(host), FF_SUCCESS);
  // Neither value is a valid answer, so a query that wrote nothing could not pass for a match.
  GLint bound = -1, mode = -1;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
  glGetIntegerv(GL_MATRIX_MODE, &mode);
  EXPECT_EQ(bound, static_cast<GLint>(host));
  EXPECT_EQ(mode, GL_TEXTURE);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  glMatrixMode(GL_MODELVIEW);

  // Removed explicitly rather than by the destructor, because only this way is the answer to
  // FF_DEINSTANTIATEGL checked.
  instance.deinstantiate();
}
