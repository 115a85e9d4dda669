// The driver's layers above loading, over a stand-in plugMain that notes every call: the start
// each FFGL version asks for, the watch around every call, the instance's end, and the frame step,
// which sends each input a frame carries, leaves out each one it does not, and makes every call
// of the frame whatever the ones before answered.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "driver/Instance.h"
#include "driver/Session.h"

namespace {

// One call as the stand-in saw it.
struct Seen {
  FFUInt32 code;
  FFInstanceID instance;
  double time = 0.0;         // FF_SETTIME
  SetBeatinfoStruct beat{};  // FF_SET_BEATINFO
  FFUInt32 number = 0;       // the rate, a bin's parameter, a frame's framebuffer
  FFUInt32 element = 0;      // a bin's element
  float value = 0.0f;        // a bin's value
};

struct StandIn {
  FFUInt32 apiMajorVersion = 2;
  bool answersInfo = true;
  // FF_FAIL serves as "none" because it is 0xFFFFFFFF, a value no function code has.
  FFUInt32 refusedCode = FF_FAIL;  // a code answered FF_FAIL; none by default
  std::vector<Seen> calls;
};
// Global because a plugMain entry is a plain function: it gets a code, an input and an instance,
// and no pointer through which a test could pass its own state.
StandIn standIn;
int liveInstance = 0;  // its address is the one instance the stand-in makes

// Copies out what the input points to while the call is still running, since the record belongs to
// the caller and may be gone afterwards. The code decides how the input is read: a number such as
// the sample rate must not be followed as an address. Codes not listed here leave the defaults of
// Seen.
void note(Seen& seen, FFUInt32 code, FFMixed input) {
  const void* record = input.PointerValue;
  if (code == FF_SETTIME) seen.time = *static_cast<const double*>(record);
  if (code == FF_SET_BEATINFO) seen.beat = *static_cast<const SetBeatinfoStruct*>(record);
  if (code == FF_SET_SAMPLERATE) seen.number = input.UIntValue;
  if (code == FF_PROCESSOPENGL)
    seen.number = static_cast<const ProcessOpenGLStruct*>(record)->HostFBO;
  if (code == FF_SET_PARAMETER_ELEMENT_VALUE) {
    const auto* bin = static_cast<const SetParameterElementValueStruct*>(record);
    seen.number = bin->ParameterNumber;
    seen.element = bin->ElementNumber;
    // A parameter's value travels as the bits of a float inside an unsigned field, so it is turned
    // back bit by bit, not converted as a number.
    seen.value = ffBitsToFloat(bin->NewParameterValue.UIntValue);
  }
}

// Logs the call before it decides on an answer, so a refused call is in the log like any other.
// The refusal comes ahead of the special answers, which is how refusing FF_INSTANTIATEGL yields no
// instance.
FFMixed FF_CALL standInEntry(FFUInt32 code, FFMixed input, FFInstanceID instance) {
  // Static because its address is handed to the caller and must outlive this call.
  static PluginInfoStruct info{};
  Seen seen{code, instance};
  note(seen, code, input);
  standIn.calls.push_back(seen);
  if (code == standIn.refusedCode) return ffNumber(FF_FAIL);
  if (code == FF_GETINFO) {
    info.APIMajorVersion = standIn.apiMajorVersion;
    return standIn.answersInfo ? ffPointer(&info) : ffNumber(FF_FAIL);
  }
  if (code == FF_INSTANTIATEGL) return ffPointer(&liveInstance);
  return ffNumber(FF_SUCCESS);
}

// The order of the calls alone, for comparing a whole sequence at once.
std::vector<FFUInt32> codesSeen() {
  std::vector<FFUInt32> codes;
  for (const Seen& seen : standIn.calls) codes.push_back(seen.code);
  return codes;
}

// ---------------------------------------------------------------------------------------------
// The start

struct StartCase {
  const char* name;
  FFUInt32 apiMajorVersion;
  bool answersInfo;
  FFUInt32 refusedCode;
  driver::Session::Start start;
  std::vector<FFUInt32> codes;  // from the start to the session's end
};

class SessionStart : public ::testing::TestWithParam<StartCase> {};

// Checks the complete sequence of calls, so a handshake of the wrong version, or an
// FF_DEINITIALISE after a start that failed, shows up as a difference in the list.
TEST_P(SessionStart, SendsTheHandshakeOfTheVersionAndEndsOnlyWhatStarted) {
  standIn = StandIn();
  standIn.apiMajorVersion = GetParam().apiMajorVersion;
  standIn.answersInfo = GetParam().answersInfo;
  standIn.refusedCode = GetParam().refusedCode;
  const driver::Plugin plugin(&standInEntry);
  {
    // The session ends with this block, and its closing call must be in the log before the codes
    // are compared below.
    const driver::Session session(plugin);
    EXPECT_EQ(session.start(), GetParam().start);
    EXPECT_EQ(session.protocol().generation(),
              GetParam().apiMajorVersion >= 2 && GetParam().answersInfo ? driver::Protocol::FFGL_2
                                                                        : driver::Protocol::FFGL_1);
  }
  EXPECT_EQ(codesSeen(), GetParam().codes);
}

INSTANTIATE_TEST_SUITE_P(
    Starts, SessionStart,
    ::testing::Values(
        StartCase{"FFGL15",
                  1,
                  true,
                  FF_FAIL,
                  driver::Session::Start::Started,
                  {FF_GETINFO, FF_INITIALISE, FF_DEINITIALISE}},
        StartCase{"FFGL21",
                  2,
                  true,
                  FF_FAIL,
                  driver::Session::Start::Started,
                  {FF_GETINFO, FF_INITIALISE_V2, FF_DEINITIALISE}},
        StartCase{"NoInfoRecord", 2, false, FF_FAIL, driver::Session::Start::NoInfo, {FF_GETINFO}},
        StartCase{"RefusedHandshake",
                  2,
                  true,
                  FF_INITIALISE_V2,
                  driver::Session::Start::Refused,
                  {FF_GETINFO, FF_INITIALISE_V2}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------
// The watch

// Notes each call it makes and the FFGL version the plugin was known to speak at the time.
struct NotingWatch : driver::CallWatch {
  std::vector<FFUInt32> codes;
  std::vector<FFUInt32> versions;
  // Takes the version before passing the call on, so the FF_GETINFO that reveals the version is
  // itself noted with 0. The call must be forwarded, or the plugin would never get it.
  FFMixed call(const driver::Plugin& plugin, driver::Entry entry, FFUInt32 code, FFMixed input,
               FFInstanceID instance) override {
    codes.push_back(code);
    versions.push_back(plugin.apiMajorVersion());
    return entry(code, input, instance);
  }
};

TEST(CallWatch, EveryCallOfThePluginAndItsInstancesGoesThroughIt) {
  standIn = StandIn();
  NotingWatch watch;
  const driver::Plugin plugin(&standInEntry, &watch);
  {
    const driver::Session session(plugin);
    driver::Instance instance(plugin, 8, 6);
    instance.setFloat(0, 0.5f);
    instance.frame({1.0, driver::Beat{120.0f, 0.25f}, std::nullopt}, {7});
  }
  EXPECT_EQ(watch.codes, codesSeen());
  const std::vector<FFUInt32> versions(watch.codes.size() - 1, 2u);
  EXPECT_EQ(watch.versions.front(), 0u) << "no version is known before the info record";
  EXPECT_EQ(std::vector<FFUInt32>(watch.versions.begin() + 1, watch.versions.end()), versions);
}

// ---------------------------------------------------------------------------------------------
// The instance

TEST(DriverInstance, EndsOnceAndAnInstanceNotMadeNever) {
  standIn = StandIn();
  // No session is opened here, so the log holds nothing but the calls of the two instances.
  const driver::Plugin plugin(&standInEntry);
  {
    driver::Instance instance(plugin, 8, 6);
    ASSERT_TRUE(instance.made());
    EXPECT_EQ(instance.end(), FF_SUCCESS);
    // The second end answers FF_FAIL by itself, without asking the plugin: the codes below hold a
    // single FF_DEINSTANTIATEGL, although the destructor runs after this too.
    EXPECT_EQ(instance.end(), FF_FAIL) << "ended before";
  }
  standIn.refusedCode = FF_INSTANTIATEGL;
  {
    driver::Instance refused(plugin, 8, 6);
    EXPECT_FALSE(refused.made());
    EXPECT_EQ(refused.answer().UIntValue, FF_FAIL);
  }
  // The first two codes belong to the instance that was made and ended, the last to the refused
  // one, which has nothing to end.
  const std::vector<FFUInt32> codes = {FF_INSTANTIATEGL, FF_DEINSTANTIATEGL, FF_INSTANTIATEGL};
  EXPECT_EQ(codesSeen(), codes);
}

// ---------------------------------------------------------------------------------------------
// The frame step

const float kLow[3] = {0.5f, 0.25f, 0.0f};
const float kHigh[2] = {1.0f, 0.75f};
// Parameter 12 has three bins and parameter 14 has two, so a frame with both makes 3 + 2 = 5 bin
// calls.
const driver::Bins kBins[2] = {{12, kLow, 3}, {14, kHigh, 2}};
const driver::Audio kAudio{44100, kBins, 2};
constexpr FFUInt32 kFramebuffer = 9;

// The frame's calls to the stand-in, and its answers to them.
struct StepFixture : ::testing::Test {
  StepFixture() { standIn = StandIn(); }
  // Empties the log first, so it holds this frame's calls alone. The instance stays the same from
  // step to step and keeps what it remembers, such as the last sample rate.
  driver::FrameAnswers step(const driver::FrameInputs& inputs) {
    standIn.calls.clear();
    return instance.frame(inputs, {kFramebuffer});
  }
  // Declared before the instance, which is built on it and must be destroyed first.
  driver::Plugin plugin{&standInEntry};
  driver::Instance instance{plugin, 8, 6};
};

struct FrameCase {
  const char* name;
  driver::FrameInputs inputs;
  std::vector<FFUInt32> codes;
};

// Takes WithParamInterface rather than TestWithParam, which would bring in a second
// ::testing::Test base beside the fixture's.
class FrameStep : public StepFixture, public ::testing::WithParamInterface<FrameCase> {};

constexpr FFUInt32 kBin = FF_SET_PARAMETER_ELEMENT_VALUE;

TEST_P(FrameStep, SendsTheInputsTheFrameCarriesInOrderAndThenDraws) {
  const driver::FrameAnswers answers = step(GetParam().inputs);
  EXPECT_EQ(codesSeen(), GetParam().codes);
  // An answer is present exactly when its input was sent, so a missing input can be told from a
  // refused one.
  EXPECT_EQ(answers.time.has_value(), GetParam().inputs.time.has_value());
  EXPECT_EQ(answers.beat.has_value(), GetParam().inputs.beat.has_value());
  EXPECT_EQ(answers.draw, FF_SUCCESS);
  for (const Seen& seen : standIn.calls) EXPECT_EQ(seen.instance, &liveInstance) << seen.code;
  // The draw comes last, and for FF_PROCESSOPENGL the noted number is the framebuffer.
  EXPECT_EQ(standIn.calls.back().number, kFramebuffer);
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, FrameStep,
    ::testing::Values(
        FrameCase{"Nothing", {}, {FF_PROCESSOPENGL}},
        FrameCase{"TimeOnly", {2.5, std::nullopt, std::nullopt}, {FF_SETTIME, FF_PROCESSOPENGL}},
        FrameCase{"TempoOnly",
                  {std::nullopt, driver::Beat{128.0f, 0.5f}, std::nullopt},
                  {FF_SET_BEATINFO, FF_PROCESSOPENGL}},
        FrameCase{"AudioOnly",
                  {std::nullopt, std::nullopt, kAudio},
                  {FF_SET_SAMPLERATE, kBin, kBin, kBin, kBin, kBin, FF_PROCESSOPENGL}},
        FrameCase{"Everything",
                  {2.5, driver::Beat{128.0f, 0.5f}, kAudio},
                  {FF_SETTIME, FF_SET_BEATINFO, FF_SET_SAMPLERATE, kBin, kBin, kBin, kBin, kBin,
                   FF_PROCESSOPENGL}}),
    [](const auto& info) { return std::string(info.param.name); });

using FrameStepSends = StepFixture;

// The log's places are fixed: 0 the time, 1 the beat, 2 the rate, 3 to 7 the five bins and 8 the
// draw, nine calls in all.
TEST_F(FrameStepSends, EachInputsValues) {
  step({2.5, driver::Beat{128.0f, 0.5f}, kAudio});
  ASSERT_EQ(standIn.calls.size(), 9u);
  EXPECT_EQ(standIn.calls[0].time, 2.5);
  EXPECT_EQ(standIn.calls[1].beat.bpm, 128.0f);
  EXPECT_EQ(standIn.calls[1].beat.barPhase, 0.5f);
  EXPECT_EQ(standIn.calls[2].number, 44100u);
  struct Bin {
    FFUInt32 parameter, element;
    float value;
  };
  // Elements count from 0 again for each parameter.
  const Bin bins[5] = {{12, 0, 0.5f}, {12, 1, 0.25f}, {12, 2, 0.0f}, {14, 0, 1.0f}, {14, 1, 0.75f}};
  for (int k = 0; k < 5; ++k) {
    EXPECT_EQ(standIn.calls[3 + k].number, bins[k].parameter) << k;
    EXPECT_EQ(standIn.calls[3 + k].element, bins[k].element) << k;
    EXPECT_EQ(standIn.calls[3 + k].value, bins[k].value) << k;
  }
}

// A host may send its clock now and then, and its sound only while it plays: each frame sends what
// it carries, and the sample rate goes again only when it changes.
TEST_F(FrameStepSends, WhatEachFrameCarries) {
  // Only the first of the two bin sets, hence three bin calls in the last frame, and a rate unlike
  // the 44100 sent before it.
  const driver::Audio at48k{48000, kBins, 1};
  // All frames go to one instance, so their order matters: the third sends 44100, the fourth finds
  // it unchanged and sends bins only, and the fifth sends 48000.
  const std::vector<driver::FrameInputs> frames = {{0.0, std::nullopt, std::nullopt},
                                                   {},
                                                   {0.5, std::nullopt, kAudio},
                                                   {std::nullopt, std::nullopt, kAudio},
                                                   {std::nullopt, std::nullopt, at48k}};
  const std::vector<std::vector<FFUInt32>> expected = {
      {FF_SETTIME, FF_PROCESSOPENGL},
      {FF_PROCESSOPENGL},
      {FF_SETTIME, FF_SET_SAMPLERATE, kBin, kBin, kBin, kBin, kBin, FF_PROCESSOPENGL},
      {kBin, kBin, kBin, kBin, kBin, FF_PROCESSOPENGL},
      {FF_SET_SAMPLERATE, kBin, kBin, kBin, FF_PROCESSOPENGL}};
  for (size_t n = 0; n < frames.size(); ++n) {
    step(frames[n]);
    EXPECT_EQ(codesSeen(), expected[n]) << "frame " << n;
  }
}

TEST_F(FrameStepSends, EveryCallWhenOneIsRefusedAndTheAnswersSayWhich) {
  // The time is the first call of the frame, so a step that stopped at a refusal would lose both
  // the beat and the draw.
  standIn.refusedCode = FF_SETTIME;
  const driver::FrameAnswers answers = step({1.0, driver::Beat{120.0f, 0.0f}, std::nullopt});
  const std::vector<FFUInt32> codes = {FF_SETTIME, FF_SET_BEATINFO, FF_PROCESSOPENGL};
  EXPECT_EQ(codesSeen(), codes);
  // Comparing an optional with a value also fails when it is empty, so this checks that the call
  // was answered at all.
  EXPECT_EQ(answers.time, FF_FAIL);
  EXPECT_EQ(answers.beat, FF_SUCCESS);
  EXPECT_EQ(answers.draw, FF_SUCCESS);
}

}  // namespace
