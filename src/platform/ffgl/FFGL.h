// The FreeFrame GL 1.5 standard as a host and a plugin see it: function codes, constants,
// records and the entry point's signature.
//
// Addresses travel as 64-bit hosts expect: FFMixed is a union of a 32-bit number and a pointer,
// so on 32-bit targets every declaration here is exactly the 32-bit 1.5 ABI, and on 64-bit
// targets records that carry addresses widen their pointer fields with natural alignment.
#pragma once

#include <cstdint>
#include <cstring>

#if defined(_WIN32) && !defined(_WIN64)
#define FF_CALL __stdcall
#else
#define FF_CALL
#endif

#if defined(_WIN32)
#define FF_EXPORT __declspec(dllexport)
#else
#define FF_EXPORT __attribute__((visibility("default")))
#endif

typedef uint32_t FFUInt32;
typedef FFUInt32 FFResult;

// A number, a float's bit pattern or an address. Numbers travel in UIntValue with every other
// bit of the union zero; build them with ffNumber() so the upper half is never stale.
union FFMixed {
  FFUInt32 UIntValue;
  void* PointerValue;
};

typedef void* FFInstanceID;

inline FFMixed ffNumber(FFUInt32 value) {
  FFMixed mixed;
  mixed.PointerValue = nullptr;
  mixed.UIntValue = value;
  return mixed;
}

inline FFMixed ffPointer(const void* address) {
  FFMixed mixed;
  mixed.PointerValue = const_cast<void*>(address);
  return mixed;
}

// Results
constexpr FFUInt32 FF_SUCCESS = 0;
constexpr FFUInt32 FF_FAIL = 0xFFFFFFFFu;
constexpr FFUInt32 FF_TRUE = 1;
constexpr FFUInt32 FF_FALSE = 0;

// Plugin types
constexpr FFUInt32 FF_EFFECT = 0;
constexpr FFUInt32 FF_SOURCE = 1;

// Parameter types
constexpr FFUInt32 FF_TYPE_BOOLEAN = 0;
constexpr FFUInt32 FF_TYPE_EVENT = 1;
constexpr FFUInt32 FF_TYPE_RED = 2;
constexpr FFUInt32 FF_TYPE_GREEN = 3;
constexpr FFUInt32 FF_TYPE_BLUE = 4;
constexpr FFUInt32 FF_TYPE_XPOS = 5;
constexpr FFUInt32 FF_TYPE_YPOS = 6;
constexpr FFUInt32 FF_TYPE_STANDARD = 10;
constexpr FFUInt32 FF_TYPE_TEXT = 100;

// Function codes
constexpr FFUInt32 FF_GETINFO = 0;
constexpr FFUInt32 FF_INITIALISE = 1;
constexpr FFUInt32 FF_DEINITIALISE = 2;
constexpr FFUInt32 FF_PROCESSFRAME = 3;
constexpr FFUInt32 FF_GETNUMPARAMETERS = 4;
constexpr FFUInt32 FF_GETPARAMETERNAME = 5;
constexpr FFUInt32 FF_GETPARAMETERDEFAULT = 6;
constexpr FFUInt32 FF_GETPARAMETERDISPLAY = 7;
constexpr FFUInt32 FF_SETPARAMETER = 8;
constexpr FFUInt32 FF_GETPARAMETER = 9;
constexpr FFUInt32 FF_GETPLUGINCAPS = 10;
constexpr FFUInt32 FF_INSTANTIATE = 11;
constexpr FFUInt32 FF_DEINSTANTIATE = 12;
constexpr FFUInt32 FF_GETEXTENDEDINFO = 13;
constexpr FFUInt32 FF_PROCESSFRAMECOPY = 14;
constexpr FFUInt32 FF_GETPARAMETERTYPE = 15;
constexpr FFUInt32 FF_GETINPUTSTATUS = 16;
constexpr FFUInt32 FF_PROCESSOPENGL = 17;
constexpr FFUInt32 FF_INSTANTIATEGL = 18;
constexpr FFUInt32 FF_DEINSTANTIATEGL = 19;
constexpr FFUInt32 FF_SETTIME = 20;

// Capabilities asked through FF_GETPLUGINCAPS
constexpr FFUInt32 FF_CAP_16BITVIDEO = 0;
constexpr FFUInt32 FF_CAP_24BITVIDEO = 1;
constexpr FFUInt32 FF_CAP_32BITVIDEO = 2;
constexpr FFUInt32 FF_CAP_PROCESSFRAMECOPY = 3;
constexpr FFUInt32 FF_CAP_PROCESSOPENGL = 4;
constexpr FFUInt32 FF_CAP_SETTIME = 5;
constexpr FFUInt32 FF_CAP_MINIMUMINPUTFRAMES = 10;
constexpr FFUInt32 FF_CAP_MAXIMUMINPUTFRAMES = 11;
constexpr FFUInt32 FF_CAP_COPYORINPLACE = 15;

constexpr FFUInt32 FF_PARAM_NAME_LENGTH = 16;  // bytes of a parameter or plugin name field

struct PluginInfoStruct {
  FFUInt32 APIMajorVersion;
  FFUInt32 APIMinorVersion;
  char PluginUniqueID[4];  // four characters, no terminator
  char PluginName[16];     // zero-filled; a 16-character name has no terminator
  FFUInt32 PluginType;     // FF_EFFECT or FF_SOURCE
};

struct PluginExtendedInfoStruct {
  FFUInt32 PluginMajorVersion;
  FFUInt32 PluginMinorVersion;
  char* Description;  // zero-terminated text
  char* About;        // zero-terminated text
  FFUInt32 FreeFrameExtendedDataSize;
  void* FreeFrameExtendedDataBlock;
};

struct SetParameterStruct {
  FFUInt32 ParameterNumber;
  FFMixed NewParameterValue;  // a float's bit pattern, or the address of a text
};

struct FFGLViewportStruct {
  FFUInt32 x;
  FFUInt32 y;
  FFUInt32 width;
  FFUInt32 height;
};

struct FFGLTextureStruct {
  FFUInt32 Width;
  FFUInt32 Height;
  FFUInt32 HardwareWidth;
  FFUInt32 HardwareHeight;
  FFUInt32 Handle;  // GL texture name
};

struct ProcessOpenGLStruct {
  FFUInt32 numInputTextures;
  FFGLTextureStruct** inputTextures;
  FFUInt32 HostFBO;  // framebuffer object the host has bound, 0 for its window
};

static_assert(sizeof(PluginInfoStruct) == 32, "PluginInfoStruct is 32 bytes on every platform");
static_assert(sizeof(FFMixed) == sizeof(void*), "FFMixed is as wide as an address");

typedef FFMixed(FF_CALL* FF_Main_FuncPtr)(FFUInt32 functionCode, FFMixed inputValue,
                                          FFInstanceID instanceID);

// The one conversion between a float and the 32-bit word that carries its bit pattern.
inline FFUInt32 ffFloatToBits(float value) {
  FFUInt32 bits;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

inline float ffBitsToFloat(FFUInt32 bits) {
  float value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}
