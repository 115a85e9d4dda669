/*
 * Questions an FFGL module through its plugMain and turns the answers into lines of text.
 * dumpRecords comes first: the info record it reads settles the Protocol, which decides what is
 * asked later and how names and defaults are read, and the Records it returns steer dumpInstance.
 * instantiate yields the instance that dumpInstance and then deinstantiate take, and
 * dumpDeinitialise ends the session. Nothing is kept here between calls, so the caller carries the
 * instance and the Records.
 */
#include "PluginDump.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "hostffgl/Answer.h"

namespace plugindump {
namespace {

// For codes whose input is a record: the caller wraps its address with ffPointer and keeps the
// record alive during the call.
FFMixed call(FF_Main_FuncPtr plugMain, FFUInt32 code, FFMixed input,
             FFInstanceID instance = nullptr) {
  return plugMain(code, input, instance);
}

FFMixed call(FF_Main_FuncPtr plugMain, FFUInt32 code, FFUInt32 input = 0,
             FFInstanceID instance = nullptr) {
  return plugMain(code, ffNumber(input), instance);
}

using hostffgl::addressIn;

const char* textOf(FFMixed answer) { return static_cast<const char*>(addressIn(answer)); }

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

// The FFGL 2 texts a module copies into the host's buffer (groups, display names): zeroed, with a
// byte kept back for a terminator.
constexpr FFUInt32 kCopiedTextBytes = 256;

std::string copiedText(FF_Main_FuncPtr plugMain, FFUInt32 code, FFUInt32 index,
                       FFInstanceID instance = nullptr) {
  char buffer[kCopiedTextBytes] = {};
  // The module is told 255 of the 256 bytes, so even a text that fills them all ends at the last
  // zero. A module that reports success but writes nothing gives an empty text.
  GetStringStruct request{index, {buffer, kCopiedTextBytes - 1}};
  if (hostffgl::isFail(call(plugMain, code, ffPointer(&request), instance))) return "FF_FAIL";
  return quotedText(buffer);
}

std::string rangeOf(FF_Main_FuncPtr plugMain, FFUInt32 index) {
  // Starts as 0 to 0, so a module that succeeds without filling the range gives zeros, not
  // leftover stack bytes.
  GetRangeStruct request{index, {0.0f, 0.0f}};
  if (hostffgl::isFail(call(plugMain, FF_GET_RANGE, ffPointer(&request)))) return "FF_FAIL";
  return floatBits(ffFloatToBits(request.range.min)) + ".." +
         floatBits(ffFloatToBits(request.range.max));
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

void dumpThumbnail(FF_Main_FuncPtr plugMain, std::ostream& out) {
  // Two calls share this record: with a null buffer the module only fills in the size, then the
  // same record goes back with a buffer of that size.
  GetThumbnailStruct request{0, 0, nullptr};
  const FFUInt32 sized = call(plugMain, FF_GET_THUMBNAIL, ffPointer(&request)).UIntValue;
  out << "thumbnail " << hex(sized) << ' ' << request.width << 'x' << request.height;
  // The limit of 4096 a side keeps a nonsense size from asking for more than 64 MiB. Outside it,
  // the line ends after the size.
  if (sized == FF_SUCCESS && request.width > 0 && request.height > 0 && request.width <= 4096 &&
      request.height <= 4096) {
    // Widening before the multiplication keeps the product from wrapping. The zero fill makes
    // pixels the module leaves unwritten count the same in every run.
    std::vector<FFUInt32> pixels(static_cast<size_t>(request.width) * request.height, 0u);
    request.rgbaPixelBuffer = pixels.data();
    const FFUInt32 filled = call(plugMain, FF_GET_THUMBNAIL, ffPointer(&request)).UIntValue;
    out << " pixels " << hex(filled) << " fnv1a=" << hex(pixelSum(pixels));
  }
  out << '\n';
}

void dumpParameter(FF_Main_FuncPtr plugMain, FFUInt32 index, Protocol protocol, std::ostream& out) {
  const char* name = textOf(call(plugMain, FF_GETPARAMETERNAME, index));
  const FFUInt32 type = call(plugMain, FF_GETPARAMETERTYPE, index).UIntValue;
  // Kept whole, since only the type tells whether it holds a text pointer or float bits. A failure
  // in the float branch shows as its bit pattern, not as FF_FAIL.
  const FFMixed defaultValue = call(plugMain, FF_GETPARAMETERDEFAULT, index);
  // FFGL 1.5 names fill a 16-byte field, FFGL 2 names are terminated texts of any length.
  const std::string shownName = !name ? std::string("null")
                                : protocol.terminatedNames()
                                    ? quotedText(name)
                                    : quotedBytes(name, FF_PARAM_NAME_LENGTH);
  out << "parameter " << index << " name=" << shownName << " type=" << number(type) << " default=";
  if (protocol.travelsAsText(type))
    out << quotedText(textOf(defaultValue));
  else
    out << floatBits(defaultValue.UIntValue);
  // This one test stands for all five FFGL 2 queries below, so a 1.x line ends after the default.
  if (protocol.has(FF_GET_RANGE))
    out << " range=" << rangeOf(plugMain, index)
        << " group=" << copiedText(plugMain, FF_GET_PARAM_GROUP, index)
        << " usage=" << number(call(plugMain, FF_GET_PARAMETER_USAGE, index).UIntValue)
        << " elements=" << number(call(plugMain, FF_GET_NUM_PARAMETER_ELEMENTS, index).UIntValue)
        << " visible=" << number(call(plugMain, FF_GET_PRAMETER_VISIBILITY, index).UIntValue);
  out << '\n';
}

// The FFGL 1.x handshake, refused by an FFGL 2 plugin, then the plugin's own when it differs.
void dumpHandshake(FF_Main_FuncPtr plugMain, Protocol protocol, std::ostream& out) {
  if (protocol.has(FF_INITIALISE)) {
    out << "initialise " << hex(call(plugMain, FF_INITIALISE).UIntValue) << '\n';
    return;
  }
  out << "initialise-v1 " << hex(call(plugMain, FF_INITIALISE).UIntValue) << '\n';
  // Sent whatever the first handshake answered; both results are only recorded, and neither stops
  // the dump.
  out << "initialise-v2 " << hex(call(plugMain, protocol.initialiseCode()).UIntValue) << '\n';
  const char* shortName = textOf(call(plugMain, FF_GET_PLUGIN_SHORT_NAME));
  out << "shortname " << quotedText(shortName) << '\n';
}

}  // namespace

Records dumpRecords(FF_Main_FuncPtr plugMain, std::ostream& out) {
  Records records;
  const auto* info = static_cast<const PluginInfoStruct*>(addressIn(call(plugMain, FF_GETINFO)));
  // A null info record is passed on as well, so Protocol::of has to settle on a protocol without
  // one.
  records.protocol = Protocol::of(info);
  if (info) {
    // The ID and name are fixed-size fields that may be full without a terminator, so their size
    // bounds the read, not a search for a zero.
    out << "info api=" << info->APIMajorVersion << '.' << info->APIMinorVersion
        << " id=" << quotedBytes(info->PluginUniqueID, sizeof info->PluginUniqueID)
        << " name=" << quotedBytes(info->PluginName, sizeof info->PluginName)
        << " type=" << info->PluginType << '\n';
  } else {
    out << "info null\n";
  }

  const auto* extended =
      static_cast<const PluginExtendedInfoStruct*>(addressIn(call(plugMain, FF_GETEXTENDEDINFO)));
  if (extended) {
    // The data block is shown only as set or null, because its address would change from run to
    // run.
    out << "extendedinfo version=" << extended->PluginMajorVersion << '.'
        << extended->PluginMinorVersion << " description=" << quotedText(extended->Description)
        << " about=" << quotedText(extended->About)
        << " datasize=" << extended->FreeFrameExtendedDataSize
        << " datablock=" << (extended->FreeFrameExtendedDataBlock ? "set" : "null") << '\n';
  } else {
    out << "extendedinfo null\n";
  }

  dumpHandshake(plugMain, records.protocol, out);

  const FFUInt32 count = call(plugMain, FF_GETNUMPARAMETERS).UIntValue;
  out << "parameters " << number(count) << '\n';
  // One index past the end shows how the module answers a missing parameter. A count of FF_FAIL
  // is a failure, not a table.
  const FFUInt32 listed = count == FF_FAIL ? 0 : count + 1;
  // Six parameters give indices 0 to 6, and a module with none is still asked about index 0.
  for (FFUInt32 index = 0; index < listed; ++index)
    dumpParameter(plugMain, index, records.protocol, out);

  for (FFUInt32 capability : capabilities)
    out << "capability " << capability << ' '
        << hex(call(plugMain, FF_GETPLUGINCAPS, capability).UIntValue) << '\n';
  if (records.protocol.hasCapability(FF_CAP_TOP_LEFT_TEXTURE_ORIENTATION))
    out << "capability " << FF_CAP_TOP_LEFT_TEXTURE_ORIENTATION << ' '
        << hex(call(plugMain, FF_GETPLUGINCAPS, FF_CAP_TOP_LEFT_TEXTURE_ORIENTATION).UIntValue)
        << '\n';
  if (records.protocol.has(FF_GET_THUMBNAIL)) dumpThumbnail(plugMain, out);
  // The true count, without the extra index, because dumpInstance asks only for parameters that
  // exist.
  records.parameterCount = count == FF_FAIL ? 0 : count;
  return records;
}

FFInstanceID instantiate(FF_Main_FuncPtr plugMain, FFUInt32 width, FFUInt32 height,
                         std::ostream& out) {
  // Lives only until this function returns, so a module has to copy the size it wants to keep. The
  // caller needs a current GL context by now, as the module may create GL objects in this call.
  FFGLViewportStruct viewport = {0, 0, width, height};
  const FFInstanceID instance =
      hostffgl::instanceIn(call(plugMain, FF_INSTANTIATEGL, ffPointer(&viewport)));
  out << "instantiate " << width << 'x' << height << ' ' << (instance ? "ok" : "failed") << '\n';
  return instance;
}

void dumpInstance(FF_Main_FuncPtr plugMain, FFInstanceID instance, const Records& records,
                  std::ostream& out) {
  // A count of 0, whether reported or left by a failed count, writes no lines.
  for (FFUInt32 index = 0; index < records.parameterCount; ++index) {
    const FFUInt32 value = call(plugMain, FF_GETPARAMETER, index, instance).UIntValue;
    const char* display = textOf(call(plugMain, FF_GETPARAMETERDISPLAY, index, instance));
    out << "instance parameter " << index << " value=" << floatBits(value)
        << " display=" << quotedText(display);
    if (records.protocol.has(FF_GET_PARAM_DISPLAY_NAME))
      out << " displayname=" << copiedText(plugMain, FF_GET_PARAM_DISPLAY_NAME, index, instance);
    out << '\n';
  }
}

bool deinstantiate(FF_Main_FuncPtr plugMain, FFInstanceID instance, std::ostream& out) {
  // The instance must not be used after this call, whatever the answer. The 0 is an unused input
  // that makes room for the instance argument.
  const FFUInt32 result = call(plugMain, FF_DEINSTANTIATEGL, 0, instance).UIntValue;
  out << "deinstantiate " << hex(result) << '\n';
  return result == FF_SUCCESS;
}

void dumpDeinitialise(FF_Main_FuncPtr plugMain, std::ostream& out) {
  // The answer goes into the dump only; unlike deinstantiate, nothing is returned for the caller
  // to act on.
  out << "deinitialise " << hex(call(plugMain, FF_DEINITIALISE).UIntValue) << '\n';
}

}  // namespace plugindump
