/*
 * Describes the FFGL function codes in one constant table, a row for each assigned code, and
 * answers questions from it. A row pairs a code with its name, whether the call is made on an
 * instance, the size of its input record, whether that record holds addresses, an FFGL version and
 * whether the code is kept or dropped. findCode looks up a single row and allCodes hands out the
 * whole table; both point into the same static rows, so nothing is copied and no order of calls is
 * needed.
 */
#include "driver/CodeTable.h"

namespace driver {
namespace {

// No type has size 0, so this cannot be mistaken for a record's size. It also stands in rows whose
// input is a plain number, such as FF_GETPARAMETER.
constexpr size_t kNone = 0;
// The named constants keep the rows readable, but each pair is plain bool and the compiler accepts
// one in another's column. The order in a row is instance or global third, addresses or plain
// fifth, kept or dropped last.
constexpr bool kInstance = true;
constexpr bool kGlobal = false;
// Marks a record that holds addresses, so its bytes alone are not the whole input. Each row marked
// so also gives a record size.
constexpr bool kAddresses = true;
constexpr bool kPlain = false;
// The dropped rows are FF_INITIALISE, FF_PROCESSFRAME, FF_INSTANTIATE, FF_DEINSTANTIATE and
// FF_PROCESSFRAMECOPY; all others are kept.
constexpr bool kKept = true;
constexpr bool kDropped = false;

// In code order. The CPU-frame codes read frames and video records that a GL host never sends;
// they are listed without a record.
constexpr FunctionCode kCodes[] = {
    {FF_GETINFO, "FF_GETINFO", kGlobal, kNone, kPlain, kFFGL15, kKept},
    {FF_INITIALISE, "FF_INITIALISE", kGlobal, kNone, kPlain, kFFGL15, kDropped},
    {FF_DEINITIALISE, "FF_DEINITIALISE", kGlobal, kNone, kPlain, kFFGL15, kKept},
    {FF_PROCESSFRAME, "FF_PROCESSFRAME", kInstance, kNone, kPlain, kFFGL15, kDropped},
    {FF_GETNUMPARAMETERS, "FF_GETNUMPARAMETERS", kGlobal, kNone, kPlain, kFFGL15, kKept},
    {FF_GETPARAMETERNAME, "FF_GETPARAMETERNAME", kGlobal, kNone, kPlain, kFFGL15, kKept},
    {FF_GETPARAMETERDEFAULT, "FF_GETPARAMETERDEFAULT", kGlobal, kNone, kPlain, kFFGL15, kKept},
    {FF_GETPARAMETERDISPLAY, "FF_GETPARAMETERDISPLAY", kInstance, kNone, kPlain, kFFGL15, kKept},
    {FF_SETPARAMETER, "FF_SETPARAMETER", kInstance, sizeof(SetParameterStruct), kPlain, kFFGL15,
     kKept},
    {FF_GETPARAMETER, "FF_GETPARAMETER", kInstance, kNone, kPlain, kFFGL15, kKept},
    {FF_GETPLUGINCAPS, "FF_GETPLUGINCAPS", kGlobal, kNone, kPlain, kFFGL15, kKept},
    {FF_INSTANTIATE, "FF_INSTANTIATE", kGlobal, kNone, kPlain, kFFGL15, kDropped},
    {FF_DEINSTANTIATE, "FF_DEINSTANTIATE", kInstance, kNone, kPlain, kFFGL15, kDropped},
    {FF_GETEXTENDEDINFO, "FF_GETEXTENDEDINFO", kGlobal, kNone, kPlain, kFFGL15, kKept},
    {FF_PROCESSFRAMECOPY, "FF_PROCESSFRAMECOPY", kInstance, kNone, kPlain, kFFGL15, kDropped},
    {FF_GETPARAMETERTYPE, "FF_GETPARAMETERTYPE", kGlobal, kNone, kPlain, kFFGL15, kKept},
    {FF_GETINPUTSTATUS, "FF_GETINPUTSTATUS", kInstance, kNone, kPlain, kFFGL15, kKept},
    {FF_PROCESSOPENGL, "FF_PROCESSOPENGL", kInstance, sizeof(ProcessOpenGLStruct), kAddresses,
     kFFGL15, kKept},
    {FF_INSTANTIATEGL, "FF_INSTANTIATEGL", kGlobal, sizeof(FFGLViewportStruct), kPlain, kFFGL15,
     kKept},
    {FF_DEINSTANTIATEGL, "FF_DEINSTANTIATEGL", kInstance, kNone, kPlain, kFFGL15, kKept},
    {FF_SETTIME, "FF_SETTIME", kInstance, sizeof(double), kPlain, kFFGL15, kKept},
    {FF_CONNECT, "FF_CONNECT", kInstance, kNone, kPlain, kFFGL16, kKept},
    {FF_DISCONNECT, "FF_DISCONNECT", kInstance, kNone, kPlain, kFFGL16, kKept},
    {FF_RESIZE, "FF_RESIZE", kInstance, sizeof(FFGLViewportStruct), kPlain, kFFGL16, kKept},
    // 24 to 30 are unassigned.
    {FF_GET_NUM_PARAMETER_ELEMENTS, "FF_GET_NUM_PARAMETER_ELEMENTS", kGlobal, kNone, kPlain,
     kFFGL16, kKept},
    {FF_GET_PARAMETER_USAGE, "FF_GET_PARAMETER_USAGE", kGlobal, kNone, kPlain, kFFGL16, kKept},
    {FF_GET_PLUGIN_SHORT_NAME, "FF_GET_PLUGIN_SHORT_NAME", kGlobal, kNone, kPlain, kFFGL16, kKept},
    {FF_INITIALISE_V2, "FF_INITIALISE_V2", kGlobal, kNone, kPlain, kFFGL20, kKept},
    {FF_GET_PARAMETER_ELEMENT_NAME, "FF_GET_PARAMETER_ELEMENT_NAME", kGlobal,
     sizeof(GetParameterElementNameStruct), kPlain, kFFGL20, kKept},
    {FF_GET_PARAMETER_ELEMENT_VALUE, "FF_GET_PARAMETER_ELEMENT_VALUE", kGlobal,
     sizeof(GetParameterElementValueStruct), kPlain, kFFGL20, kKept},
    {FF_SET_PARAMETER_ELEMENT_VALUE, "FF_SET_PARAMETER_ELEMENT_VALUE", kInstance,
     sizeof(SetParameterElementValueStruct), kPlain, kFFGL20, kKept},
    {FF_SET_BEATINFO, "FF_SET_BEATINFO", kInstance, sizeof(SetBeatinfoStruct), kPlain, kFFGL20,
     kKept},
    {FF_SET_HOSTINFO, "FF_SET_HOSTINFO", kInstance, sizeof(SetHostinfoStruct), kAddresses, kFFGL20,
     kKept},
    {FF_SET_SAMPLERATE, "FF_SET_SAMPLERATE", kInstance, kNone, kPlain, kFFGL20, kKept},
    {FF_GET_RANGE, "FF_GET_RANGE", kGlobal, sizeof(GetRangeStruct), kPlain, kFFGL20, kKept},
    {FF_GET_THUMBNAIL, "FF_GET_THUMBNAIL", kGlobal, sizeof(GetThumbnailStruct), kAddresses, kFFGL20,
     kKept},
    {FF_GET_NUM_FILE_PARAMETER_EXTENSIONS, "FF_GET_NUM_FILE_PARAMETER_EXTENSIONS", kGlobal, kNone,
     kPlain, kFFGL20, kKept},
    {FF_GET_FILE_PARAMETER_EXTENSION, "FF_GET_FILE_PARAMETER_EXTENSION", kGlobal,
     sizeof(GetFileParameterExtensionStruct), kPlain, kFFGL20, kKept},
    {FF_GET_PRAMETER_VISIBILITY, "FF_GET_PRAMETER_VISIBILITY", kGlobal, kNone, kPlain, kFFGL20,
     kKept},
    {FF_GET_PARAMETER_EVENTS, "FF_GET_PARAMETER_EVENTS", kInstance, sizeof(GetParamEventsStruct),
     kAddresses, kFFGL20, kKept},
    {FF_GET_NUM_ELEMENT_SEPARATORS, "FF_GET_NUM_ELEMENT_SEPARATORS", kGlobal, kNone, kPlain,
     kFFGL20, kKept},
    {FF_GET_SEPARATOR_ELEMENT_INDEX, "FF_GET_SEPARATOR_ELEMENT_INDEX", kGlobal,
     sizeof(GetSeparatorElementIndexStruct), kPlain, kFFGL20, kKept},
    {FF_ENABLE_PLUGIN_CAP, "FF_ENABLE_PLUGIN_CAP", kInstance, kNone, kPlain, kFFGL20, kKept},
    {FF_GET_PARAM_GROUP, "FF_GET_PARAM_GROUP", kGlobal, sizeof(GetStringStruct), kAddresses,
     kFFGL20, kKept},
    {FF_GET_PARAM_DISPLAY_NAME, "FF_GET_PARAM_DISPLAY_NAME", kInstance, sizeof(GetStringStruct),
     kAddresses, kFFGL20, kKept},
};

// Fails the build when a new last code moves kFirstFreeCode and gets no row here. It reads the
// last row alone, so the order of the rows above is kept by hand. The table must stay constexpr to
// be read at compile time.
static_assert(kCodes[sizeof kCodes / sizeof kCodes[0] - 1].code + 1 == kFirstFreeCode,
              "the table ends with the last assigned code");

}  // namespace

// Searches by value because a code is not its row's index: 24 to 30 have no rows, so
// FF_INITIALISE_V2, code 34, sits at index 27. Returns null for those unassigned codes and for any
// from kFirstFreeCode up.
const FunctionCode* findCode(FFUInt32 code) {
  // Must be a reference: the address returned is that of the table's row, which lasts as long as
  // the program, where a copy would end with the loop.
  for (const FunctionCode& entry : kCodes)
    if (entry.code == code) return &entry;
  return nullptr;
}

// The count is the number of rows, which is smaller than kFirstFreeCode because of the unassigned
// codes. Walk the rows by this count and read each one's code, rather than taking the index for
// it.
FunctionCodeList allCodes() { return {kCodes, sizeof kCodes / sizeof kCodes[0]}; }

}  // namespace driver
