// Parameter records bound to an app's fields: declaration, enumeration, typed reads and writes,
// the normalised value and the character-array limit.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>

#include "bridge/ofFFGLApp.h"

namespace {

// Opens the declaration operations to the tests, which play the derived app's constructor.
class DeclaringApp : public ofFFGLApp {
 public:
  using ofFFGLApp::addBoolParameter;
  using ofFFGLApp::addCharArrayParameter;
  using ofFFGLApp::addEventParameter;
  using ofFFGLApp::addFloatParameter;
  using ofFFGLApp::addStringParameter;
};

// The normalised value is (field - min) / (max - min), so with the range 2 to 25 a field of 8
// gives 6/23. Values outside the range are not clamped: 30 gives 28/23 and -3 gives -5/23.
TEST(AppParameter, NormalisedValueFollowsTheFieldAndIsNotLimitedToTheRange) {
  float field = 0.0f;
  DeclaringApp app;
  app.addFloatParameter("spawn radius", &field, 2.0f, 25.0f);
  const AppParameter& parameter = *app.getParameterAt(0);

  const struct {
    float field;
    float normalised;
  } cases[] = {
      {8.0f, static_cast<float>(6.0 / 23.0)},
      {2.0f, 0.0f},
      {25.0f, 1.0f},
      {30.0f, static_cast<float>(28.0 / 23.0)},
      {-3.0f, static_cast<float>(-5.0 / 23.0)},
  };
  for (const auto& c : cases) {
    // The field is assigned directly, not through setFloat, so the record has to read it through
    // its address at the time of the call; a value stored at declaration would fail here.
    field = c.field;
    // The comparison is exact: the expected quotients are worked out in double and rounded once to
    // float, so a result that differs in its last bit fails.
    EXPECT_EQ(parameter.getNormalizedValue(), c.normalised) << "field " << c.field;
  }
}

TEST(AppParameter, DeclarationsAppendFilledRecordsInOrder) {
  float f = 0.0f;
  bool b = false, e = false;
  std::string s;
  char a[4] = {};
  DeclaringApp app;
  std::string name = "level";
  app.addFloatParameter(name, &f, -3.0f, 7.0f);
  // The record must hold its own copy of the name: the caller's string changes here, yet record 0
  // is still expected to be called "level".
  name = "changed after declaring";
  app.addBoolParameter("switch", &b);
  app.addStringParameter("label", &s);
  app.addCharArrayParameter("title", a);
  app.addEventParameter("trigger", &e);

  const struct {
    const char* name;
    int kind;
    const void* address;
    float min, max;
  } expected[] = {
      {"level", PARAM_FLOAT, &f, -3.0f, 7.0f},  {"switch", PARAM_BOOL, &b, 0.0f, 1.0f},
      {"label", PARAM_STRING, &s, 0.0f, 1.0f},  {"title", PARAM_CHAR_ARRAY, a, 0.0f, 1.0f},
      {"trigger", PARAM_EVENT, &e, 0.0f, 1.0f},
  };
  // An assertion rather than an expectation, because the loop below dereferences the record at
  // indices 0 to 4.
  ASSERT_EQ(app.getNumParameters(), 5);
  for (int i = 0; i < 5; ++i) {
    const AppParameter& p = *app.getParameterAt(i);
    EXPECT_EQ(p.getName(), expected[i].name) << i;
    EXPECT_EQ(p.getKind(), expected[i].kind) << i;
    EXPECT_EQ(p.address, expected[i].address) << i;
    EXPECT_EQ(p.getMin(), expected[i].min) << i;
    EXPECT_EQ(p.getMax(), expected[i].max) << i;
  }
  // The call passes only the array, so its size of 4 has to come from the argument's type; a plain
  // char pointer would carry no size.
  EXPECT_EQ(app.getParameterAt(3)->capacity, sizeof a);
}

TEST(AppParameter, IndexAtOrBeyondTheCountOrNegativeHasNoRecord) {
  float f = 0.0f;
  DeclaringApp app;
  EXPECT_EQ(app.getParameterAt(0), nullptr);
  app.addFloatParameter("one", &f, 0.0f, 1.0f);
  app.addFloatParameter("two", &f, 0.0f, 1.0f);
  EXPECT_NE(app.getParameterAt(1), nullptr);
  // With two records, 2 is the first index past the end. The extreme values catch a bounds check
  // that fails on negative or very large indices.
  for (int index : {2, 3, -1, INT_MIN, INT_MAX})
    EXPECT_EQ(app.getParameterAt(index), nullptr) << index;
}

// Every record is given a write of every type; only the write of its own type reaches a field.
TEST(AppParameter, ReadsAndWritesOfAnotherKindAreIgnored) {
  // Five kinds share three types of access: an event reads and writes as a bool, and a char array
  // as text, like a string.
  const struct {
    const char* kind;
    int index;
    bool floatAccess, boolAccess, textAccess;
  } cases[] = {
      {"float", 0, true, false, false},  {"bool", 1, false, true, false},
      {"string", 2, false, false, true}, {"char array", 3, false, false, true},
      {"event", 4, false, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    // The starting values differ from the 0, false and null that a refused read returns, and from
    // the values written below, so a stray read or write shows.
    float f = 5.0f;
    bool b = true, e = true;
    std::string s = "text";
    char a[8] = "array";
    DeclaringApp app;
    app.addFloatParameter("float", &f, 0.0f, 10.0f);
    app.addBoolParameter("bool", &b);
    app.addStringParameter("string", &s);
    app.addCharArrayParameter("char array", a);
    app.addEventParameter("event", &e);
    // The table's index relies on the order of the five declarations above.
    AppParameter& p = *app.getParameterAt(c.index);

    EXPECT_EQ(p.getFloat(), c.floatAccess ? 5.0f : 0.0f);
    EXPECT_EQ(p.getBool(), c.boolAccess);
    if (c.textAccess)
      EXPECT_NE(p.getString(), nullptr);
    else
      EXPECT_EQ(p.getString(), nullptr);

    p.setFloat(42.0f);
    p.setBool(false);
    p.setString("new");
    EXPECT_EQ(f, c.floatAccess ? 42.0f : 5.0f);
    EXPECT_EQ(b, c.index != 1);
    EXPECT_EQ(e, c.index != 4);
    EXPECT_EQ(s, c.index == 2 ? "new" : "text");
    EXPECT_STREQ(a, c.index == 3 ? "new" : "array");
  }
}

TEST(AppParameter, TextReadsAnswerTheFieldsOwnCharacters) {
  std::string s = "label";
  char a[8] = "title";
  DeclaringApp app;
  app.addStringParameter("string", &s);
  app.addCharArrayParameter("char array", a);
  // Both sides are char pointers, so this compares addresses, not text: a returned copy would
  // fail. As with c_str(), changing the string can invalidate the pointer.
  EXPECT_EQ(app.getParameterAt(0)->getString(), s.c_str());
  EXPECT_EQ(app.getParameterAt(1)->getString(), a);
}

TEST(AppParameter, TwoDeclarationsOfOneFieldAreTwoParametersThatSeeEachOthersWrites) {
  float shared = 1.0f;
  DeclaringApp app;
  app.addFloatParameter("narrow", &shared, 0.0f, 2.0f);
  app.addFloatParameter("wide", &shared, 0.0f, 20.0f);
  ASSERT_EQ(app.getNumParameters(), 2);
  AppParameter& narrow = *app.getParameterAt(0);
  AppParameter& wide = *app.getParameterAt(1);

  narrow.setFloat(2.0f);
  EXPECT_EQ(wide.getFloat(), 2.0f);
  // The two records share the value but not the range: 2 is 2/20 = 0.1 here, and 0.5 is 0.5/2 =
  // 0.25 in the narrow one.
  EXPECT_EQ(wide.getNormalizedValue(), 0.1f);
  wide.setFloat(0.5f);
  EXPECT_EQ(narrow.getFloat(), 0.5f);
  EXPECT_EQ(narrow.getNormalizedValue(), 0.25f);
}

// A host text can be of any length; the array keeps what fits, always terminated, and the bytes
// after it are never touched.
TEST(AppParameter, CharArrayWriteIsCutToTheArrayAndTerminated) {
  const struct {
    const char* text;
    const char* stored;
  } cases[] = {
      {"", ""},
      {"short", "short"},
      {"1234567", "1234567"},   // capacity - 1 characters: fits with its terminator
      {"12345678", "1234567"},  // exactly the capacity: one character is cut
      {"a much longer text than the array holds", "a much "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // Char members have no padding between them, so a write one byte past the array lands in the
    // guard.
    struct {
      char array[8];
      char guard[8];
    } memory;
    // No terminator is left in the array beforehand, so the text comparison depends on setString
    // writing one, even for the empty text.
    std::memset(memory.array, 'x', sizeof memory.array);
    std::memset(memory.guard, 0x5A, sizeof memory.guard);
    DeclaringApp app;
    app.addCharArrayParameter("title", memory.array);

    app.getParameterAt(0)->setString(c.text);

    EXPECT_STREQ(memory.array, c.stored);
    for (char g : memory.guard) EXPECT_EQ(g, 0x5A);
  }
}

TEST(AppParameter, StringWriteCopiesTheText) {
  std::string field = "before";
  DeclaringApp app;
  app.addStringParameter("label", &field);
  char text[] = "a host text";
  app.getParameterAt(0)->setString(text);
  // The caller's buffer changes after the write; a field that still referred to it would now begin
  // with a capital.
  text[0] = 'A';
  EXPECT_EQ(field, "a host text");
}

}  // namespace
