#include "PluginDump.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

namespace plugindump {
namespace {

FFMixed call(FF_Main_FuncPtr plugMain, FFUInt32 code, FFMixed input,
             FFInstanceID instance = nullptr) {
  return plugMain(code, input, instance);
}

FFMixed call(FF_Main_FuncPtr plugMain, FFUInt32 code, FFUInt32 input = 0,
             FFInstanceID instance = nullptr) {
  return plugMain(code, ffNumber(input), instance);
}

// Exactly `size` bytes, quoted: printable ASCII as it is, \0 for zero, \xNN for anything else.
std::string quotedBytes(const char* bytes, size_t size) {
  std::string text = "\"";
  for (size_t i = 0; i < size; ++i) {
    const unsigned char c = static_cast<unsigned char>(bytes[i]);
    if (c == 0) {
      text += "\\0";
    } else if (c == '"' || c == '\\') {
      text += '\\';
      text += static_cast<char>(c);
    } else if (c >= 0x20 && c < 0x7F) {
      text += static_cast<char>(c);
    } else {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\x%02X", c);
      text += escape;
    }
  }
  return text + "\"";
}

// A zero-terminated text, quoted, or null.
std::string quotedText(const char* text) {
  return text ? quotedBytes(text, std::strlen(text)) : "null";
}

// A number, or FF_FAIL by name.
std::string number(FFUInt32 value) {
  return value == FF_FAIL ? std::string("FF_FAIL") : std::to_string(value);
}

std::string hex(FFUInt32 value) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(value));
  return text;
}

// A float's bit pattern, and the value itself with enough digits to tell any two floats apart.
// C runtimes spell the sign of a NaN differently, so NaNs are written by their bits alone.
std::string floatBits(FFUInt32 bits) {
  const float value = ffBitsToFloat(bits);
  char text[48];
  if (std::isnan(value))
    std::snprintf(text, sizeof text, "0x%08X (nan)", static_cast<unsigned>(bits));
  else
    std::snprintf(text, sizeof text, "0x%08X (%.9g)", static_cast<unsigned>(bits),
                  static_cast<double>(value));
  return text;
}

const FFUInt32 capabilities[] = {FF_CAP_16BITVIDEO,         FF_CAP_24BITVIDEO,
                                 FF_CAP_32BITVIDEO,         FF_CAP_PROCESSFRAMECOPY,
                                 FF_CAP_PROCESSOPENGL,      FF_CAP_SETTIME,
                                 FF_CAP_MINIMUMINPUTFRAMES, FF_CAP_MAXIMUMINPUTFRAMES,
                                 FF_CAP_COPYORINPLACE,      99};

}  // namespace

FFUInt32 dumpRecords(FF_Main_FuncPtr plugMain, std::ostream& out) {
  const auto* info = static_cast<const PluginInfoStruct*>(call(plugMain, FF_GETINFO).PointerValue);
  if (info) {
    out << "info api=" << info->APIMajorVersion << '.' << info->APIMinorVersion
        << " id=" << quotedBytes(info->PluginUniqueID, sizeof info->PluginUniqueID)
        << " name=" << quotedBytes(info->PluginName, sizeof info->PluginName)
        << " type=" << info->PluginType << '\n';
  } else {
    out << "info null\n";
  }

  const auto* extended =
      static_cast<const PluginExtendedInfoStruct*>(call(plugMain, FF_GETEXTENDEDINFO).PointerValue);
  if (extended) {
    out << "extendedinfo version=" << extended->PluginMajorVersion << '.'
        << extended->PluginMinorVersion << " description=" << quotedText(extended->Description)
        << " about=" << quotedText(extended->About)
        << " datasize=" << extended->FreeFrameExtendedDataSize
        << " datablock=" << (extended->FreeFrameExtendedDataBlock ? "set" : "null") << '\n';
  } else {
    out << "extendedinfo null\n";
  }

  out << "initialise " << hex(call(plugMain, FF_INITIALISE).UIntValue) << '\n';

  const FFUInt32 count = call(plugMain, FF_GETNUMPARAMETERS).UIntValue;
  out << "parameters " << number(count) << '\n';
  // One index past the end shows how the module answers a missing parameter. A count of FF_FAIL
  // is a failure, not a table.
  const FFUInt32 listed = count == FF_FAIL ? 0 : count + 1;
  for (FFUInt32 index = 0; index < listed; ++index) {
    const char* name =
        static_cast<const char*>(call(plugMain, FF_GETPARAMETERNAME, index).PointerValue);
    const FFUInt32 type = call(plugMain, FF_GETPARAMETERTYPE, index).UIntValue;
    const FFMixed defaultValue = call(plugMain, FF_GETPARAMETERDEFAULT, index);
    out << "parameter " << index
        << " name=" << (name ? quotedBytes(name, FF_PARAM_NAME_LENGTH) : std::string("null"))
        << " type=" << number(type) << " default=";
    if (type == FF_TYPE_TEXT)
      out << quotedText(static_cast<const char*>(defaultValue.PointerValue));
    else
      out << floatBits(defaultValue.UIntValue);
    out << '\n';
  }

  for (FFUInt32 capability : capabilities)
    out << "capability " << capability << ' '
        << hex(call(plugMain, FF_GETPLUGINCAPS, capability).UIntValue) << '\n';
  return count == FF_FAIL ? 0 : count;
}

FFInstanceID instantiate(FF_Main_FuncPtr plugMain, FFUInt32 width, FFUInt32 height,
                         std::ostream& out) {
  FFGLViewportStruct viewport = {0, 0, width, height};
  const FFMixed result = call(plugMain, FF_INSTANTIATEGL, ffPointer(&viewport));
  // An instance is an address; FF_FAIL in the low word of a 64-bit result is no instance.
  const bool failed = !result.PointerValue || result.UIntValue == FF_FAIL;
  out << "instantiate " << width << 'x' << height << ' ' << (failed ? "failed" : "ok") << '\n';
  return failed ? nullptr : result.PointerValue;
}

void dumpInstance(FF_Main_FuncPtr plugMain, FFInstanceID instance, FFUInt32 parameterCount,
                  std::ostream& out) {
  for (FFUInt32 index = 0; index < parameterCount; ++index) {
    const FFUInt32 value = call(plugMain, FF_GETPARAMETER, index, instance).UIntValue;
    const char* display = static_cast<const char*>(
        call(plugMain, FF_GETPARAMETERDISPLAY, index, instance).PointerValue);
    out << "instance parameter " << index << " value=" << floatBits(value)
        << " display=" << quotedText(display) << '\n';
  }
}

bool deinstantiate(FF_Main_FuncPtr plugMain, FFInstanceID instance, std::ostream& out) {
  const FFUInt32 result = call(plugMain, FF_DEINSTANTIATEGL, 0, instance).UIntValue;
  out << "deinstantiate " << hex(result) << '\n';
  return result == FF_SUCCESS;
}

void dumpDeinitialise(FF_Main_FuncPtr plugMain, std::ostream& out) {
  out << "deinitialise " << hex(call(plugMain, FF_DEINITIALISE).UIntValue) << '\n';
}

}  // namespace plugindump
