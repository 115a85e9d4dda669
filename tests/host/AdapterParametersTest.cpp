// The adapter's parameter side: what it exports to the host, how host values reach the app's
// fields and come back, the display texts, and the answers for what does not exist. None of it
// needs a GL context.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "host/ProbeApp.h"

namespace {

using Index = ProbeApp::Index;

// Switches and events are read back as raw bits, so the tests compare the bit pattern of the float
// instead of its value.
constexpr FFUInt32 kOneBits = 0x3F800000u;  // 1.0f
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// The 16 bytes of a name field: the first 16 characters, zero bytes after a shorter name.
std::string nameField(const char* name) {
  // Starts out as all zero bytes, so a shorter name is padded without further work. A name of 16
  // characters or more fills the field completely and leaves no terminator.
  std::string field(FF_PARAM_NAME_LENGTH, '\0');
  std::memcpy(&field[0], name, std::min(std::strlen(name), field.size()));
  return field;
}

TEST(AdapterExport, EveryDeclaredParameterBecomesADefinitionInOrder) {
  ProbedPlugin probe;
  // Float defaults are the field's initial value mapped into 0..1. For the spawn radius, 8 in the
  // range 2..25 gives (8 - 2) / 23 = 6/23. A field that starts outside its range is limited to the
  // nearer end.
  const struct {
    Index index;
    const char* name;
    FFUInt32 type;
    float defaultValue;  // unused for text definitions
    const char* defaultText;
  } expected[] = {
      {ProbeApp::kSpawnRadius, "spawn radius", FF_TYPE_STANDARD, static_cast<float>(6.0 / 23.0),
       nullptr},
      {ProbeApp::kPower, "power", FF_TYPE_STANDARD, 0.5f, nullptr},
      {ProbeApp::kRotation, "rotation", FF_TYPE_STANDARD, 0.5f, nullptr},
      {ProbeApp::kOverdrive, "overdrive", FF_TYPE_STANDARD, 1.0f, nullptr},    // 3 in 0..1
      {ProbeApp::kUnderdrive, "underdrive", FF_TYPE_STANDARD, 0.0f, nullptr},  // -2 in 0..1
      {ProbeApp::kAutoShoot, "auto shoot", FF_TYPE_BOOLEAN, 1.0f, nullptr},
      {ProbeApp::kShoot, "shoot", FF_TYPE_EVENT, 0.0f, nullptr},
      {ProbeApp::kLabel, "label", FF_TYPE_TEXT, 0.0f, "sparks"},
      {ProbeApp::kTitle, "title", FF_TYPE_TEXT, 0.0f, "title"},
      {ProbeApp::kLongName, "a name longer than sixteen", FF_TYPE_BOOLEAN, 0.0f, nullptr},
      {ProbeApp::kSixteen, "sixteen chars!!!", FF_TYPE_STANDARD, 0.25f, nullptr},
  };
  ASSERT_EQ(probe->GetNumParams(), static_cast<FFUInt32>(ProbeApp::kCount));
  for (const auto& e : expected) {
    SCOPED_TRACE(e.name);
    const char* name = probe->GetParamName(e.index);
    ASSERT_NE(name, nullptr);
    // The length is passed explicitly because a 16 character name has no zero byte to stop at.
    EXPECT_EQ(std::string(name, FF_PARAM_NAME_LENGTH), nameField(e.name));
    EXPECT_EQ(probe->GetParamType(e.index), e.type);
    const FFMixed defaultValue = probe->GetParamDefault(e.index);
    // The default is a union whose meaning follows from the type: a pointer for text, the float's
    // bits for the rest.
    if (e.defaultText)
      EXPECT_STREQ(static_cast<const char*>(defaultValue.PointerValue), e.defaultText);
    else
      EXPECT_EQ(defaultValue.UIntValue, ffFloatToBits(e.defaultValue));
  }
  // kCount is one past the last declared index. The name answers null while the type, which has no
  // null, answers FF_FAIL.
  EXPECT_EQ(probe->GetParamName(ProbeApp::kCount), nullptr);
  EXPECT_EQ(probe->GetParamType(ProbeApp::kCount), FF_FAIL);
  EXPECT_EQ(probe->GetMinInputs(), 0);
  EXPECT_EQ(probe->GetMaxInputs(), 0);
  EXPECT_EQ(probe->getInputStatus(0), FF_FAIL);
}

TEST(AdapterExport, TextDefaultIsAPrivateCopyOfTheTextAtConstruction) {
  ProbedPlugin probe;
  const char* defaultText =
      static_cast<const char*>(probe->GetParamDefault(ProbeApp::kLabel).PointerValue);
  // Different addresses show that the default does not point into the app's string, whose buffer
  // may move or change on a later write.
  EXPECT_NE(defaultText, probe.app->label.c_str());

  const SetParameterStruct write = textValue(ProbeApp::kLabel, "changed");
  ASSERT_EQ(probe->setParameter(&write), FF_SUCCESS);
  EXPECT_STREQ(static_cast<const char*>(probe->GetParamDefault(ProbeApp::kLabel).PointerValue),
               "sparks");
}

// The adapter takes its definitions once, at construction. A later declaration raises the app's
// own count by one but leaves the host's count and names as they were.
TEST(AdapterExport, ADeclarationAfterConstructionIsNotExported) {
  ProbedPlugin probe;
  probe.app->declareLate();
  EXPECT_EQ(probe.app->getNumParameters(), ProbeApp::kCount + 1);
  EXPECT_EQ(probe->GetNumParams(), static_cast<FFUInt32>(ProbeApp::kCount));
  EXPECT_EQ(probe->GetParamName(ProbeApp::kCount), nullptr);
}

TEST(AdapterConversion, FloatWriteMapsZeroToOneOntoTheRangeWithoutLimit) {
  const struct {
    Index index;
    float host;
    float field;
    const char* display;
  } cases[] = {
      {ProbeApp::kRotation, 1.0f, 90.0f, "90.00"},
      {ProbeApp::kRotation, 0.0f, -90.0f, "-90.00"},
      {ProbeApp::kRotation, 1.5f, 180.0f, "180.00"},
      {ProbeApp::kRotation, 0.5f, 0.0f, "0.00"},
      {ProbeApp::kRotation, -0.5f, -180.0f, "-180.00"},
      {ProbeApp::kPower, 0.5f, 40.0f, "40.00"},
      {ProbeApp::kPower, 0.0f, 10.0f, "10.00"},
      {ProbeApp::kSpawnRadius, 0.25f, 7.75f, "7.75"},
      {ProbeApp::kSpawnRadius, 1.0f, 25.0f, "25.00"},
  };
  ProbedPlugin probe;
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "index " << c.index << " host " << c.host);
    const SetParameterStruct write = floatValue(c.index, c.host);
    EXPECT_EQ(probe->setParameter(&write), FF_SUCCESS);
    // Plain equality works because the chosen inputs and results are exactly representable as
    // floats.
    EXPECT_EQ(probe.app->getParameterAt(c.index)->getFloat(), c.field);
    EXPECT_STREQ(probe->getParameterDisplay(c.index), c.display);
  }
}

TEST(AdapterConversion, FloatReadsBackWhatWasWrittenWithinFloatRounding) {
  ProbedPlugin probe;
  for (Index index :
       {ProbeApp::kSpawnRadius, ProbeApp::kPower, ProbeApp::kRotation, ProbeApp::kSixteen}) {
    // 1.25 lies outside 0..1 and has to survive the trip as well, so neither direction may limit
    // it. Values such as 0.1 and 1/3 bring in the rounding that the tolerant comparison allows
    // for.
    for (float host : {0.0f, 0.1f, 1.0f / 3.0f, 0.5f, 0.77f, 1.0f, 1.25f}) {
      const SetParameterStruct write = floatValue(index, host);
      ASSERT_EQ(probe->setParameter(&write), FF_SUCCESS);
      EXPECT_FLOAT_EQ(ffBitsToFloat(probe->getParameter(index).UIntValue), host)
          << "index " << index;
    }
  }
}

TEST(AdapterConversion, FreshInstanceAnswersTheFieldsAsTheyWereDeclared) {
  ProbedPlugin probe;
  EXPECT_FLOAT_EQ(ffBitsToFloat(probe->getParameter(ProbeApp::kSpawnRadius).UIntValue),
                  6.0f / 23.0f);
  EXPECT_STREQ(probe->getParameterDisplay(ProbeApp::kSpawnRadius), "8.00");
  // Reads are not limited to 0..1, although the exported default was.
  EXPECT_EQ(ffBitsToFloat(probe->getParameter(ProbeApp::kOverdrive).UIntValue), 3.0f);
  EXPECT_EQ(ffBitsToFloat(probe->getParameter(ProbeApp::kUnderdrive).UIntValue), -2.0f);
  EXPECT_STREQ(probe->getParameterDisplay(ProbeApp::kUnderdrive), "-2.00");
}

TEST(AdapterConversion, DisplayShowsTheFieldsOwnValueWithTwoDecimals) {
  ProbedPlugin probe;
  const struct {
    float field;
    const char* display;
  } cases[] = {{8.0f, "8.00"}, {-9.5f, "-9.50"}, {90.0f, "90.00"}, {0.004f, "0.00"}};
  for (const auto& c : cases) {
    // Assigned directly, past setParameter, to show that the display reads the field at the time
    // of the call and does not keep the last value the host wrote.
    probe.app->rotation = c.field;
    EXPECT_STREQ(probe->getParameterDisplay(ProbeApp::kRotation), c.display);
  }
}

// The test is a comparison with zero, not with a threshold or the raw bits. Negative zero has a
// bit set yet equals zero and switches off; NaN compares unequal to zero and switches on.
TEST(AdapterConversion, SwitchAndEventWritesTurnOnForAnyValueButZero) {
  const struct {
    float host;
    bool on;
  } cases[] = {{1.0f, true},   {0.25f, true}, {0.0f, false}, {0.5f, true},
               {-0.0f, false}, {-1.0f, true}, {kNaN, true},  {0.0f, false}};
  ProbedPlugin probe;
  for (Index index : {ProbeApp::kAutoShoot, ProbeApp::kShoot}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(testing::Message() << "index " << index << " host " << c.host);
      const SetParameterStruct write = floatValue(index, c.host);
      EXPECT_EQ(probe->setParameter(&write), FF_SUCCESS);
      EXPECT_EQ(probe.app->getParameterAt(index)->getBool(), c.on);
      // Whatever value switched it on, the host reads back exactly 1.0 or 0, so 0.25 returns as
      // 1.0.
      EXPECT_EQ(probe->getParameter(index).UIntValue, c.on ? kOneBits : 0u);
      EXPECT_STREQ(probe->getParameterDisplay(index), c.on ? "1" : "0");
    }
  }
}

TEST(AdapterConversion, TextWritesReachTheFieldAndReadsAnswerTheFieldsOwnText) {
  ProbedPlugin probe;
  const SetParameterStruct label = textValue(ProbeApp::kLabel, "a new label");
  EXPECT_EQ(probe->setParameter(&label), FF_SUCCESS);
  EXPECT_EQ(probe.app->label, "a new label");
  // Addresses are compared, not texts: the host receives the field's own storage. For a
  // std::string that pointer holds only until the string next changes.
  EXPECT_EQ(probe->getParameter(ProbeApp::kLabel).PointerValue, probe.app->label.c_str());
  EXPECT_EQ(probe->getParameterDisplay(ProbeApp::kLabel), probe.app->label.c_str());

  // The char array keeps what fits in its eight bytes.
  const SetParameterStruct title = textValue(ProbeApp::kTitle, "much too long a title");
  EXPECT_EQ(probe->setParameter(&title), FF_SUCCESS);
  // Seven characters and the terminating zero fill the eight bytes, so the cut falls in the middle
  // of a word.
  EXPECT_STREQ(probe.app->title, "much to");
  EXPECT_EQ(probe->getParameter(ProbeApp::kTitle).PointerValue, probe.app->title);
  EXPECT_EQ(probe->getParameterDisplay(ProbeApp::kTitle), probe.app->title);
}

TEST(AdapterConversion, EveryDisplayIsWrittenIntoTheInstancesOneBuffer) {
  ProbedPlugin first, second;
  // The pointer is kept across the next call, which replaces the number with "1" in the same
  // place. A display text must therefore be used or copied before the next one is requested;
  // another instance has its own buffer.
  char* text = first->getParameterDisplay(ProbeApp::kSpawnRadius);
  EXPECT_EQ(first->getParameterDisplay(ProbeApp::kAutoShoot), text);
  EXPECT_STREQ(text, "1");
  EXPECT_NE(second->getParameterDisplay(ProbeApp::kSpawnRadius), text);
}

TEST(AdapterFailure, AnIndexWithoutARecordFailsAndTheDisplaySaysSoOnce) {
  ProbedPlugin probe;
  // The first index past the end, and the largest one, which would become -1 and slip past an
  // upper bound check if it were treated as signed.
  for (FFUInt32 index : {static_cast<FFUInt32>(ProbeApp::kCount), 0xFFFFFFFFu}) {
    SCOPED_TRACE(index);
    const SetParameterStruct write = floatValue(index, 0.5f);
    EXPECT_EQ(probe->setParameter(&write), FF_FAIL);
    // One capture spans both reads, so the expected output allows a single message for the pair.
    testing::internal::CaptureStdout();
    EXPECT_EQ(probe->getParameter(index).UIntValue, FF_FAIL);
    EXPECT_EQ(probe->getParameterDisplay(index), nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "No param!");
  }
  EXPECT_TRUE(probe.app->changed.empty());
}

TEST(AdapterFailure, NullWritesFailWithoutNotifying) {
  ProbedPlugin probe;
  EXPECT_EQ(probe->setParameter(nullptr), FF_FAIL);
  // Covers both kinds of text storage, the string and the char array; each must keep its old text
  // when the write fails.
  for (Index index : {ProbeApp::kLabel, ProbeApp::kTitle}) {
    const SetParameterStruct write = textValue(index, nullptr);
    EXPECT_EQ(probe->setParameter(&write), FF_FAIL);
  }
  EXPECT_EQ(probe.app->label, "sparks");
  EXPECT_STREQ(probe.app->title, "title");
  EXPECT_TRUE(probe.app->changed.empty());
}

TEST(AdapterFailure, ARecordOfAnUnknownKindIsNeitherExportedNorServed) {
  struct OddKindApp : ProbeApp {
    // Runs after the ProbeApp constructor has declared its parameters and before the adapter is
    // given the app, so the adapter meets the odd kind at construction.
    OddKindApp() { getParameterAt(kPower)->kind = 9; }
  };
  ProbedPlugin probe(std::make_unique<OddKindApp>());
  // One definition fewer, but the indices are not closed up: power leaves a gap and rotation keeps
  // its own index. Counts and indices therefore need not match.
  EXPECT_EQ(probe->GetNumParams(), static_cast<FFUInt32>(ProbeApp::kCount - 1));
  EXPECT_EQ(probe->GetParamName(ProbeApp::kPower), nullptr);
  EXPECT_NE(probe->GetParamName(ProbeApp::kRotation), nullptr);  // later indices keep theirs

  const SetParameterStruct write = floatValue(ProbeApp::kPower, 0.5f);
  EXPECT_EQ(probe->setParameter(&write), FF_FAIL);
  // The field still holds its declared 40, so the failing write stopped before touching it.
  EXPECT_EQ(probe.app->power, 40.0f);
  testing::internal::CaptureStdout();
  EXPECT_EQ(probe->getParameter(ProbeApp::kPower).UIntValue, FF_FAIL);
  EXPECT_EQ(probe->getParameterDisplay(ProbeApp::kPower), nullptr);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_TRUE(probe.app->changed.empty());
}

TEST(AdapterNotification, EverySuccessfulWriteNotifiesOnceWithItsRecord) {
  ProbedPlugin probe;
  ProbeApp& app = *probe.app;
  // Six writes, of which two must fail: the index without a record and the null text. That leaves
  // four notifications, in the order of the writes.
  const SetParameterStruct writes[] = {
      floatValue(ProbeApp::kRotation, 1.0f), floatValue(ProbeApp::kShoot, 1.0f),
      floatValue(ProbeApp::kCount, 1.0f),  // no record: no notification
      floatValue(ProbeApp::kShoot, 0.0f),    textValue(ProbeApp::kLabel, nullptr),
      textValue(ProbeApp::kTitle, "t"),
  };
  std::vector<bool> shootSeen;
  // Records the field as the app finds it during the notification, which shows the order of write
  // and call, not just the final value.
  app.onChanged = [&] { shootSeen.push_back(app.shoot); };
  // Results are ignored here because the mix of successes and failures is judged by the
  // notifications alone.
  for (const auto& write : writes) probe->setParameter(&write);

  EXPECT_EQ(app.changed,
            (std::vector<const AppParameter*>{
                app.getParameterAt(ProbeApp::kRotation), app.getParameterAt(ProbeApp::kShoot),
                app.getParameterAt(ProbeApp::kShoot), app.getParameterAt(ProbeApp::kTitle)}));
  // The field is written before the app hears of it.
  EXPECT_EQ(shootSeen, (std::vector<bool>{false, true, false, false}));
}

}  // namespace

// Buffers and options exist for FFGL 2 hosts only: an FFGL 1.5 host is not shown them, and its
// writes and reads of their indices fail.
TEST(AdapterFailure, BuffersAndOptionsAreNotShownToFFGL15Hosts) {
  struct AudioApp : ProbeApp {
    AudioApp() {
      // Declared after everything in ProbeApp, so the buffer gets index kCount and the option
      // kCount + 1, and the earlier parameters keep their places.
      addBufferParameter("audio", bins, 4, true);
      addOptionParameter("band", &band, {"all", "low"});
    }
    float bins[4] = {};
    int band = 0;
  };
  ProbedPlugin probe(std::make_unique<AudioApp>());
  // Unchanged by the two extra declarations, unlike the app's own list, which has grown.
  EXPECT_EQ(probe->GetNumParams(), static_cast<FFUInt32>(ProbeApp::kCount));
  // Both indices do have a record in the app, so the failures below come from the kind of
  // parameter and not from an index out of range.
  for (FFUInt32 index : {FFUInt32{ProbeApp::kCount}, FFUInt32{ProbeApp::kCount} + 1}) {
    SCOPED_TRACE(index);
    EXPECT_EQ(probe->GetParamName(index), nullptr);
    const SetParameterStruct write = floatValue(index, 1.0f);
    EXPECT_EQ(probe->setParameter(&write), FF_FAIL);
    EXPECT_EQ(probe->getParameter(index).UIntValue, FF_FAIL);
  }
  // A rejected write must not be reported to the app either.
  EXPECT_TRUE(probe.app->changed.empty());
}
