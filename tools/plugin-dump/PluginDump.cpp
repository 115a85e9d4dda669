#include "PluginDump.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "driver/Answer.h"

#if defined(_WIN32)
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#endif

namespace plugindump {
namespace {

// The module's path as the tools' command line gives it. On Windows that is in the system's ANSI
// code page, which is how the file is found.
std::filesystem::path systemPath(const std::string& path) {
#if defined(_WIN32)
  const int length =
      MultiByteToWideChar(CP_ACP, 0, path.data(), static_cast<int>(path.size()), nullptr, 0);
  std::wstring wide(static_cast<size_t>(length), L'\0');
  MultiByteToWideChar(CP_ACP, 0, path.data(), static_cast<int>(path.size()), &wide[0], length);
  return wide;
#else
  return path;
#endif
}

// Exactly `size` bytes, quoted: printable ASCII as it is, \0 for zero, \xNN for anything else.
std::string quotedBytes(const char* bytes, size_t size) {
  std::string text = "\"";
  for (size_t i = 0; i < size; ++i) {
    // Where plain char is signed, byte 0xE9 would be negative: it would count as below 0x20 and
    // print as FFFFFFE9 instead of E9.
    const unsigned char c = static_cast<unsigned char>(bytes[i]);
    if (c == 0) {
      text += "\\0";
    } else if (c == '"' || c == '\\') {
      // Escaping the backslash too keeps a backslash followed by the digit 0 in the text apart
      // from a zero byte.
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
  // The missing text has no quotes, so it differs both from an empty text and from one that reads
  // null.
  return text ? quotedBytes(text, std::strlen(text)) : "null";
}

// A text the plugin copied into the host's buffer, quoted, or FF_FAIL when it refused.
std::string copiedText(const std::optional<std::string>& text) {
  return text ? quotedText(text->c_str()) : "FF_FAIL";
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
  // For example, the float nearest 0.1 is written as 0x3DCCCCCD (0.100000001).
  const float value = ffBitsToFloat(bits);
  char text[48];
  if (std::isnan(value))
    std::snprintf(text, sizeof text, "0x%08X (nan)", static_cast<unsigned>(bits));
  else
    std::snprintf(text, sizeof text, "0x%08X (%.9g)", static_cast<unsigned>(bits),
                  static_cast<double>(value));
  return text;
}

// Asked of every module in this order, which is also the order of the lines in the dump. The
// texture origin capability is left out because dumpRecords asks it only where the protocol has
// it.
const FFUInt32 capabilities[] = {FF_CAP_16BITVIDEO,         FF_CAP_24BITVIDEO,
                                 FF_CAP_32BITVIDEO,         FF_CAP_PROCESSFRAMECOPY,
                                 FF_CAP_PROCESSOPENGL,      FF_CAP_SETTIME,
                                 FF_CAP_MINIMUMINPUTFRAMES, FF_CAP_MAXIMUMINPUTFRAMES,
                                 FF_CAP_COPYORINPLACE,      99};

std::string rangeOf(const driver::Plugin& plugin, FFUInt32 index) {
  RangeStruct range{0.0f, 0.0f};
  if (plugin.range(index, range) == FF_FAIL) return "FF_FAIL";
  return floatBits(ffFloatToBits(range.min)) + ".." + floatBits(ffFloatToBits(range.max));
}

// FNV-1a over the pixels as numbers (0xRRGGBBAA), most significant byte first, so that the sum
// is the same whatever the byte order of the machine.
FFUInt32 pixelSum(const std::vector<FFUInt32>& pixels) {
  // Pixel 0x11223344 enters as 11, 22, 33, 44. The product is meant to wrap at 32 bits.
  FFUInt32 sum = 2166136261u;
  for (FFUInt32 pixel : pixels)
    for (int shift : {24, 16, 8, 0}) sum = (sum ^ ((pixel >> shift) & 0xFFu)) * 16777619u;
  return sum;
}

void dumpThumbnail(const driver::Plugin& plugin, std::ostream& out) {
  FFUInt32 width = 0, height = 0;
  const FFUInt32 sized = plugin.thumbnailSize(width, height);
  out << "thumbnail " << hex(sized) << ' ' << width << 'x' << height;
  if (sized == FF_SUCCESS && width > 0 && height > 0 && width <= 4096 && height <= 4096) {
    std::vector<FFUInt32> pixels;
    const FFUInt32 filled = plugin.thumbnailPixels(width, height, pixels);
    out << " pixels " << hex(filled) << " fnv1a=" << hex(pixelSum(pixels));
  }
  out << '\n';
}

void dumpParameter(const driver::Plugin& plugin, FFUInt32 index, Protocol protocol,
                   std::ostream& out) {
  const char* name = plugin.parameterName(index);
  const FFUInt32 type = plugin.parameterType(index).UIntValue;
  const FFMixed defaultValue = plugin.parameterDefault(index);
  // FFGL 1.5 names fill a 16-byte field, FFGL 2 names are terminated texts of any length.
  const std::string shownName = !name ? std::string("null")
                                : protocol.terminatedNames()
                                    ? quotedText(name)
                                    : quotedBytes(name, FF_PARAM_NAME_LENGTH);
  out << "parameter " << index << " name=" << shownName << " type=" << number(type) << " default=";
  if (protocol.travelsAsText(type))
    out << quotedText(static_cast<const char*>(driver::addressIn(defaultValue)));
  else
    out << floatBits(defaultValue.UIntValue);
  if (protocol.has(FF_GET_RANGE))
    out << " range=" << rangeOf(plugin, index) << " group=" << copiedText(plugin.group(index))
        << " usage=" << number(plugin.usage(index).UIntValue)
        << " elements=" << number(plugin.elementCount(index).UIntValue)
        << " visible=" << number(plugin.call(FF_GET_PRAMETER_VISIBILITY, index).UIntValue);
  out << '\n';
}

// The FFGL 1.x handshake, refused by an FFGL 2 plugin, then the plugin's own when it differs.
void dumpHandshake(const driver::Plugin& plugin, Protocol protocol, std::ostream& out) {
  if (protocol.has(FF_INITIALISE)) {
    out << "initialise " << hex(plugin.call(FF_INITIALISE).UIntValue) << '\n';
    return;
  }
  out << "initialise-v1 " << hex(plugin.call(FF_INITIALISE).UIntValue) << '\n';
  out << "initialise-v2 " << hex(plugin.initialise(protocol).UIntValue) << '\n';
  out << "shortname " << quotedText(plugin.shortName()) << '\n';
}

}  // namespace

std::string loadErrorText(const driver::LoadError& error) {
#if defined(_WIN32)
  // 126: the module or a DLL it imports is missing; 193: the module has the wrong bitness.
  if (error.reason() == driver::LoadError::Reason::NotLoadable)
    return "LoadLibrary failed with error " + std::to_string(error.systemCode());
  return "no export named plugMain (error " + std::to_string(error.systemCode()) + ")";
#else
  if (error.reason() == driver::LoadError::Reason::NotLoadable) return error.systemText();
  return "no export named plugMain";
#endif
}

std::unique_ptr<driver::Module> loadModule(const std::string& path, const char* tool) {
  try {
    return std::make_unique<driver::Module>(systemPath(path));
  } catch (const driver::LoadError& error) {
    std::cerr << tool << ": cannot load " << path << ": " << loadErrorText(error) << '\n';
    return nullptr;
  }
}

std::ostream* dumpStream(const std::string& path, std::ofstream& file, const char* tool) {
  if (path.empty()) return &std::cout;
  file.open(path, std::ios::binary);
  if (file) return &file;
  std::cerr << tool << ": cannot write " << path << '\n';
  return nullptr;
}

Records dumpRecords(const driver::Plugin& plugin, std::ostream& out) {
  Records records;
  const PluginInfoStruct* info = plugin.info();
  records.protocol = Protocol::of(info);
  if (info) {
    out << "info api=" << info->APIMajorVersion << '.' << info->APIMinorVersion
        << " id=" << quotedBytes(info->PluginUniqueID, sizeof info->PluginUniqueID)
        << " name=" << quotedBytes(info->PluginName, sizeof info->PluginName)
        << " type=" << info->PluginType << '\n';
  } else {
    out << "info null\n";
  }

  if (const PluginExtendedInfoStruct* extended = plugin.extendedInfo()) {
    out << "extendedinfo version=" << extended->PluginMajorVersion << '.'
        << extended->PluginMinorVersion << " description=" << quotedText(extended->Description)
        << " about=" << quotedText(extended->About)
        << " datasize=" << extended->FreeFrameExtendedDataSize
        << " datablock=" << (extended->FreeFrameExtendedDataBlock ? "set" : "null") << '\n';
  } else {
    out << "extendedinfo null\n";
  }

  dumpHandshake(plugin, records.protocol, out);

  const FFUInt32 count = plugin.parameterCount().UIntValue;
  out << "parameters " << number(count) << '\n';
  // One index past the end shows how the module answers a missing parameter. A count of FF_FAIL
  // is a failure, not a table.
  const FFUInt32 listed = count == FF_FAIL ? 0 : count + 1;
  for (FFUInt32 index = 0; index < listed; ++index)
    dumpParameter(plugin, index, records.protocol, out);

  for (FFUInt32 capability : capabilities)
    out << "capability " << capability << ' ' << hex(plugin.capability(capability)) << '\n';
  if (records.protocol.hasCapability(FF_CAP_TOP_LEFT_TEXTURE_ORIENTATION))
    out << "capability " << FF_CAP_TOP_LEFT_TEXTURE_ORIENTATION << ' '
        << hex(plugin.capability(FF_CAP_TOP_LEFT_TEXTURE_ORIENTATION)) << '\n';
  if (records.protocol.has(FF_GET_THUMBNAIL)) dumpThumbnail(plugin, out);
  records.parameterCount = count == FF_FAIL ? 0 : count;
  return records;
}

void dumpInstantiation(const driver::Instance& instance, std::ostream& out) {
  out << "instantiate " << instance.width() << 'x' << instance.height() << ' '
      << (instance.made() ? "ok" : "failed") << '\n';
}

void dumpInstance(const driver::InstanceHandle& instance, const Records& records,
                  std::ostream& out) {
  for (FFUInt32 index = 0; index < records.parameterCount; ++index) {
    const FFUInt32 value = instance.parameter(index).UIntValue;
    out << "instance parameter " << index << " value=" << floatBits(value)
        << " display=" << quotedText(instance.display(index));
    if (records.protocol.has(FF_GET_PARAM_DISPLAY_NAME))
      out << " displayname=" << copiedText(instance.displayName(index));
    out << '\n';
  }
}

bool dumpEnd(driver::Instance& instance, std::ostream& out) {
  const FFUInt32 result = instance.end();
  out << "deinstantiate " << hex(result) << '\n';
  return result == FF_SUCCESS;
}

void dumpDeinitialise(const driver::Plugin& plugin, std::ostream& out) {
  out << "deinitialise " << hex(plugin.deinitialise().UIntValue) << '\n';
}

}  // namespace plugindump
