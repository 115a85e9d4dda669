// The facts a host asks of the protocol: which generation an info record names, which codes each
// standard has and names, and what each code reads.
#include <gtest/gtest.h>

#include <cstring>

#include "driver/Protocol.h"

namespace {

using driver::Protocol;

// Clears the whole record first, so the fields a test does not set are zero and not leftovers of
// the stack.
PluginInfoStruct infoOfApi(FFUInt32 major, FFUInt32 minor) {
  PluginInfoStruct info;
  std::memset(&info, 0, sizeof info);
  info.APIMajorVersion = major;
  info.APIMinorVersion = minor;
  return info;
}

TEST(HostProtocol, TheInfoRecordsMajorVersionPicksTheGeneration) {
  struct Row {
    FFUInt32 major, minor;
    Protocol expected;
  };
  const Row rows[] = {
      {0, 0, Protocol::FFGL_1},           {1, 500, Protocol::FFGL_1}, {1, 600, Protocol::FFGL_1},
      {2, 0, Protocol::FFGL_2},           {2, 1, Protocol::FFGL_2},   {3, 0, Protocol::FFGL_2},
      {0xFFFFFFFFu, 0, Protocol::FFGL_2},
  };
  for (const Row& row : rows) {
    const PluginInfoStruct info = infoOfApi(row.major, row.minor);
    EXPECT_EQ(Protocol::of(&info), row.expected) << row.major << "." << row.minor;
  }
  // A plugin that gives no record is treated as the older generation.
  EXPECT_EQ(Protocol::of(nullptr), Protocol::FFGL_1) << "no record";
}

// Having a code and naming it are separate questions. FFGL 2 answers false for FF_INITIALISE yet
// still names it, while FFGL 1 neither has nor names FF_INITIALISE_V2.
TEST(HostProtocol, EachStandardHasItsCodesAndNamesTheOnesItKnows) {
  struct Row {
    Protocol protocol;
    FFUInt32 code;
    bool has;
    const char* name;  // null: unknown to that standard
  };
  const Row rows[] = {
      {Protocol::FFGL_1, FF_INITIALISE, true, "FF_INITIALISE"},
      {Protocol::FFGL_1, FF_SETTIME, true, "FF_SETTIME"},
      {Protocol::FFGL_1, FF_CONNECT, false, nullptr},  // came with 1.6
      {Protocol::FFGL_1, FF_INITIALISE_V2, false, nullptr},
      {Protocol::FFGL_1, FF_GET_PARAM_DISPLAY_NAME, false, nullptr},
      // FFGL 2 dropped the 1.x handshake and the CPU frames, but still names them.
      {Protocol::FFGL_2, FF_INITIALISE, false, "FF_INITIALISE"},
      {Protocol::FFGL_2, FF_PROCESSFRAME, false, "FF_PROCESSFRAME"},
      {Protocol::FFGL_2, FF_INSTANTIATE, false, "FF_INSTANTIATE"},
      {Protocol::FFGL_2, FF_DEINSTANTIATE, false, "FF_DEINSTANTIATE"},
      {Protocol::FFGL_2, FF_PROCESSFRAMECOPY, false, "FF_PROCESSFRAMECOPY"},
      {Protocol::FFGL_2, FF_GETINFO, true, "FF_GETINFO"},
      {Protocol::FFGL_2, FF_RESIZE, true, "FF_RESIZE"},
      {Protocol::FFGL_2, FF_INITIALISE_V2, true, "FF_INITIALISE_V2"},
      {Protocol::FFGL_2, FF_GET_PRAMETER_VISIBILITY, true, "FF_GET_PRAMETER_VISIBILITY"},
      {Protocol::FFGL_2, FF_GET_PARAM_DISPLAY_NAME, true, "FF_GET_PARAM_DISPLAY_NAME"},
      {Protocol::FFGL_2, 24, false, nullptr},  // 24 to 30 are unassigned
      {Protocol::FFGL_2, 30, false, nullptr},
      {Protocol::FFGL_2, driver::kFirstFreeCode, false, nullptr},
      {Protocol::FFGL_2, 0xFFFFFFFFu, false, nullptr},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.protocol.name()) + ", code " + std::to_string(row.code));
    EXPECT_EQ(row.protocol.has(row.code), row.has);
    // A null name in the row demands a null pointer, not an empty text.
    if (row.name)
      EXPECT_STREQ(row.protocol.nameOf(row.code), row.name);
    else
      EXPECT_EQ(row.protocol.nameOf(row.code), nullptr);
  }
}

// Strictly rising codes also rule out duplicates, so a lookup by code can have one result only.
TEST(HostProtocol, TheTableRunsInCodeOrderAndEveryEntryIsFoundByItsCode) {
  FFUInt32 previous = 0;
  bool first = true;
  for (const driver::FunctionCode& entry : driver::allCodes()) {
    // The flag spares the first entry the comparison, as its code may be 0 and then is not greater
    // than the starting value.
    EXPECT_TRUE(first || entry.code > previous) << entry.name;
    // Compares addresses: the lookup must return the table's own entry, not an equal one from
    // elsewhere.
    EXPECT_EQ(driver::findCode(entry.code), &entry) << entry.name;
    EXPECT_TRUE(entry.since <= driver::kFFGL21) << entry.name;
    previous = entry.code;
    first = false;
  }
}

// A record is read only through a code the plugin's standard has: to an FFGL 1.5 plugin FF_RESIZE
// is an unknown code whose value is nothing.
TEST(HostProtocol, RecordsAreReadOnlyThroughTheStandardsOwnCodes) {
  struct Row {
    Protocol protocol;
    FFUInt32 code;
    // 0 when the code reads no record, either because its input is a number or nothing, or because
    // the standard lacks the code.
    size_t size;
    // Whether the record itself contains pointers, as FF_PROCESSOPENGL's does and the viewport's
    // does not.
    bool addresses;
  };
  // Some codes stand under both standards on purpose: FF_RESIZE reads a viewport in FFGL 2 and has
  // size 0 in FFGL 1, and FF_GET_THUMBNAIL changes in the same way.
  const Row rows[] = {
      {Protocol::FFGL_1, FF_SETPARAMETER, sizeof(SetParameterStruct), false},
      {Protocol::FFGL_1, FF_PROCESSOPENGL, sizeof(ProcessOpenGLStruct), true},
      {Protocol::FFGL_1, FF_INSTANTIATEGL, sizeof(FFGLViewportStruct), false},
      {Protocol::FFGL_1, FF_SETTIME, sizeof(double), false},
      {Protocol::FFGL_1, FF_RESIZE, 0, false},
      {Protocol::FFGL_1, FF_GET_THUMBNAIL, 0, false},
      {Protocol::FFGL_1, FF_GETPARAMETER, 0, false},
      {Protocol::FFGL_2, FF_RESIZE, sizeof(FFGLViewportStruct), false},
      {Protocol::FFGL_2, FF_SET_BEATINFO, sizeof(SetBeatinfoStruct), false},
      {Protocol::FFGL_2, FF_SET_HOSTINFO, sizeof(SetHostinfoStruct), true},
      {Protocol::FFGL_2, FF_GET_THUMBNAIL, sizeof(GetThumbnailStruct), true},
      {Protocol::FFGL_2, FF_GET_PARAM_GROUP, sizeof(GetStringStruct), true},
      {Protocol::FFGL_2, FF_SET_SAMPLERATE, 0, false},  // a number
      {Protocol::FFGL_2, FF_PROCESSFRAME, 0, false},    // dropped
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.protocol.name()) + ", code " + std::to_string(row.code));
    EXPECT_EQ(row.protocol.recordSize(row.code), row.size);
    // Ties the two answers together, so a caller may use either to decide whether to follow the
    // address.
    EXPECT_EQ(row.protocol.readsRecord(row.code), row.size > 0);
    EXPECT_EQ(row.protocol.recordHoldsAddresses(row.code), row.addresses);
  }
}

}  // namespace
