// The FreeFrame GL 2.1 standard as a host and a plugin see it: the function codes, constants and
// records beyond FFGL 1.5, and the optional log export's signature.
//
// The records both versions share (FFMixed, PluginInfoStruct, PluginExtendedInfoStruct,
// SetParameterStruct, FFGLViewportStruct, FFGLTextureStruct, ProcessOpenGLStruct) and the codes
// 0-20 keep their 1.5 names and layouts and come from platform/ffgl/FFGL.h.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/ffgl/FFGL.h"

typedef uint64_t FFUInt64;

// Plugin types beyond 1.5
constexpr FFUInt32 FF_MIXER = 2;

// Function codes beyond 1.5. Codes 1, 3, 11, 12 and 14 of the 1.5 standard are gone (they fail),
// 24-30 are unused and 52 is the next free code.
constexpr FFUInt32 FF_CONNECT = 21;
constexpr FFUInt32 FF_DISCONNECT = 22;
constexpr FFUInt32 FF_RESIZE = 23;
constexpr FFUInt32 FF_GET_NUM_PARAMETER_ELEMENTS = 31;
constexpr FFUInt32 FF_GET_PARAMETER_USAGE = 32;
constexpr FFUInt32 FF_GET_PLUGIN_SHORT_NAME = 33;
constexpr FFUInt32 FF_INITIALISE_V2 = 34;
constexpr FFUInt32 FF_GET_PARAMETER_ELEMENT_NAME = 35;
constexpr FFUInt32 FF_GET_PARAMETER_ELEMENT_VALUE = 36;
constexpr FFUInt32 FF_SET_PARAMETER_ELEMENT_VALUE = 37;
constexpr FFUInt32 FF_SET_BEATINFO = 38;
constexpr FFUInt32 FF_SET_HOSTINFO = 39;
constexpr FFUInt32 FF_SET_SAMPLERATE = 40;
constexpr FFUInt32 FF_GET_RANGE = 41;
constexpr FFUInt32 FF_GET_THUMBNAIL = 42;
constexpr FFUInt32 FF_GET_NUM_FILE_PARAMETER_EXTENSIONS = 43;
constexpr FFUInt32 FF_GET_FILE_PARAMETER_EXTENSION = 44;
constexpr FFUInt32 FF_GET_PRAMETER_VISIBILITY = 45;  // sic: the standard's spelling
constexpr FFUInt32 FF_GET_PARAMETER_EVENTS = 46;
constexpr FFUInt32 FF_GET_NUM_ELEMENT_SEPARATORS = 47;
constexpr FFUInt32 FF_GET_SEPARATOR_ELEMENT_INDEX = 48;
constexpr FFUInt32 FF_ENABLE_PLUGIN_CAP = 49;
constexpr FFUInt32 FF_GET_PARAM_GROUP = 50;
constexpr FFUInt32 FF_GET_PARAM_DISPLAY_NAME = 51;

// Capabilities beyond 1.5; 0-4 and 15 are gone and answer 0.
constexpr FFUInt32 FF_CAP_TOP_LEFT_TEXTURE_ORIENTATION = 16;

// Parameter types beyond 1.5
constexpr FFUInt32 FF_TYPE_OPTION = 11;
constexpr FFUInt32 FF_TYPE_BUFFER = 12;
constexpr FFUInt32 FF_TYPE_INTEGER = 13;
constexpr FFUInt32 FF_TYPE_FILE = 14;
constexpr FFUInt32 FF_TYPE_HUE = 200;
constexpr FFUInt32 FF_TYPE_SATURATION = 201;
constexpr FFUInt32 FF_TYPE_BRIGHTNESS = 202;
constexpr FFUInt32 FF_TYPE_ALPHA = 203;

// Parameter usage (FF_GET_PARAMETER_USAGE)
constexpr FFUInt32 FF_USAGE_STANDARD = 0;
constexpr FFUInt32 FF_USAGE_FFT = 1;

// Input status (FF_GETINPUTSTATUS)
constexpr FFUInt32 FF_INPUT_NOTINUSE = 0;
constexpr FFUInt32 FF_INPUT_INUSE = 1;

// Parameter event flags (ParamEventStruct::eventFlags)
constexpr FFUInt64 FF_EVENT_FLAG_VISIBILITY = 0x1;
constexpr FFUInt64 FF_EVENT_FLAG_DISPLAY_NAME = 0x2;
constexpr FFUInt64 FF_EVENT_FLAG_VALUE = 0x4;
constexpr FFUInt64 FF_EVENT_FLAG_ELEMENTS = 0x8;

struct SetBeatinfoStruct {
  float bpm;       // beats per minute
  float barPhase;  // position within the current bar, 0..1
};

struct SetHostinfoStruct {
  const char* name;     // the host's name; owned by the host, valid during the call
  const char* version;  // the host's version text; likewise
};

struct RangeStruct {
  float min;
  float max;
};

struct GetRangeStruct {
  FFUInt32 parameterNumber;  // in
  RangeStruct range;         // out: the parameter's actual-value range
};

struct StringBufferStruct {
  char* address;        // the host's buffer
  FFUInt32 maxToWrite;  // bytes the plugin may write there
};

struct GetStringStruct {
  FFUInt32 parameterNumber;
  StringBufferStruct stringBuffer;  // filled without a terminator; the host zeroes it first
};

struct GetThumbnailStruct {
  FFUInt32 width;         // out, in pixels
  FFUInt32 height;        // out, in pixels
  void* rgbaPixelBuffer;  // null to ask for the size; else width x height u32 0xRRGGBBAA
};

struct GetParameterElementNameStruct {
  FFUInt32 ParameterNumber;
  FFUInt32 ElementNumber;
};

struct GetParameterElementValueStruct {
  FFUInt32 ParameterNumber;
  FFUInt32 ElementNumber;
};

struct GetFileParameterExtensionStruct {
  FFUInt32 ParameterNumber;
  FFUInt32 ExtensionNumber;
};

struct GetSeparatorElementIndexStruct {
  FFUInt32 ParameterNumber;
  FFUInt32 SeparatorIndex;
};

struct SetParameterElementValueStruct {
  FFUInt32 ParameterNumber;
  FFUInt32 ElementNumber;
  FFMixed NewParameterValue;
};

struct ParamEventStruct {
  FFUInt32 ParameterNumber;
  FFUInt64 eventFlags;  // FF_EVENT_FLAG_... ORed
};

struct GetParamEventsStruct {
  FFUInt32 numEvents;        // in: capacity of events; out: entries written (or pending)
  ParamEventStruct* events;  // null to ask for the number pending
};

// The host's log: takes one zero-terminated line.
typedef void(FF_CALL* PFNLog)(const char* text);

// Layouts of the records as 64-bit hosts build them.
#if UINTPTR_MAX == UINT64_MAX
static_assert(sizeof(PluginExtendedInfoStruct) == 40 &&
                  offsetof(PluginExtendedInfoStruct, Description) == 8 &&
                  offsetof(PluginExtendedInfoStruct, About) == 16 &&
                  offsetof(PluginExtendedInfoStruct, FreeFrameExtendedDataSize) == 24 &&
                  offsetof(PluginExtendedInfoStruct, FreeFrameExtendedDataBlock) == 32,
              "PluginExtendedInfoStruct: 64-bit layout");
static_assert(sizeof(SetParameterStruct) == 16 &&
                  offsetof(SetParameterStruct, NewParameterValue) == 8,
              "SetParameterStruct: 64-bit layout");
static_assert(sizeof(SetHostinfoStruct) == 16 && offsetof(SetHostinfoStruct, version) == 8,
              "SetHostinfoStruct: 64-bit layout");
static_assert(sizeof(StringBufferStruct) == 16 && offsetof(StringBufferStruct, maxToWrite) == 8,
              "StringBufferStruct: 64-bit layout");
static_assert(
    sizeof(GetStringStruct) == 24 &&
        offsetof(GetStringStruct, stringBuffer) + offsetof(StringBufferStruct, address) == 8 &&
        offsetof(GetStringStruct, stringBuffer) + offsetof(StringBufferStruct, maxToWrite) == 16,
    "GetStringStruct: 64-bit layout");
static_assert(sizeof(GetThumbnailStruct) == 16 &&
                  offsetof(GetThumbnailStruct, rgbaPixelBuffer) == 8,
              "GetThumbnailStruct: 64-bit layout");
static_assert(sizeof(ProcessOpenGLStruct) == 24 &&
                  offsetof(ProcessOpenGLStruct, inputTextures) == 8 &&
                  offsetof(ProcessOpenGLStruct, HostFBO) == 16,
              "ProcessOpenGLStruct: 64-bit layout");
static_assert(sizeof(SetParameterElementValueStruct) == 16 &&
                  offsetof(SetParameterElementValueStruct, NewParameterValue) == 8,
              "SetParameterElementValueStruct: 64-bit layout");
static_assert(sizeof(ParamEventStruct) == 16 && offsetof(ParamEventStruct, eventFlags) == 8,
              "ParamEventStruct: 64-bit layout");
static_assert(sizeof(GetParamEventsStruct) == 16 && offsetof(GetParamEventsStruct, events) == 8,
              "GetParamEventsStruct: 64-bit layout");
#endif

// Layouts that are the same on every target.
static_assert(sizeof(SetBeatinfoStruct) == 8 && offsetof(SetBeatinfoStruct, barPhase) == 4,
              "SetBeatinfoStruct layout");
static_assert(sizeof(GetRangeStruct) == 12 &&
                  offsetof(GetRangeStruct, range) + offsetof(RangeStruct, min) == 4 &&
                  offsetof(GetRangeStruct, range) + offsetof(RangeStruct, max) == 8,
              "GetRangeStruct layout");
static_assert(sizeof(FFGLViewportStruct) == 16, "FFGLViewportStruct layout");
static_assert(sizeof(FFGLTextureStruct) == 20, "FFGLTextureStruct layout");
static_assert(sizeof(GetParameterElementNameStruct) == 8 &&
                  sizeof(GetParameterElementValueStruct) == 8 &&
                  sizeof(GetFileParameterExtensionStruct) == 8 &&
                  sizeof(GetSeparatorElementIndexStruct) == 8,
              "two-number argument records");
