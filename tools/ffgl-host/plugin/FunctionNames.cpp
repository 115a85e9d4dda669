/*
 * Turns the numeric codes exchanged with a plugin into names for messages. Names of functions and
 * parameter types depend on the protocol, while those of capabilities do not. A code without a
 * name still gives printable text, so callers need not test for null.
 */
#include "plugin/FunctionNames.h"

#include <cstdio>

namespace ffglhost {

// The Linux crash handler calls this inside a signal, so it must not allocate or lock.
const char* functionName(FFUInt32 code, Protocol protocol) {
  const char* name = protocol.nameOf(code);
  return name ? name : "an unknown function code";
}

const char* capabilityName(FFUInt32 code) {
  switch (code) {
    case FF_CAP_16BITVIDEO:
      return "FF_CAP_16BITVIDEO";
    case FF_CAP_24BITVIDEO:
      return "FF_CAP_24BITVIDEO";
    case FF_CAP_32BITVIDEO:
      return "FF_CAP_32BITVIDEO";
    case FF_CAP_PROCESSFRAMECOPY:
      return "FF_CAP_PROCESSFRAMECOPY";
    case FF_CAP_PROCESSOPENGL:
      return "FF_CAP_PROCESSOPENGL";
    case FF_CAP_SETTIME:
      return "FF_CAP_SETTIME";
    case FF_CAP_MINIMUMINPUTFRAMES:
      return "FF_CAP_MINIMUMINPUTFRAMES";
    case FF_CAP_MAXIMUMINPUTFRAMES:
      return "FF_CAP_MAXIMUMINPUTFRAMES";
    case FF_CAP_COPYORINPLACE:
      return "FF_CAP_COPYORINPLACE";
    case FF_CAP_TOP_LEFT_TEXTURE_ORIENTATION:
      return "FF_CAP_TOP_LEFT_TEXTURE_ORIENTATION";
    default:
      return "an unknown capability";
  }
}

namespace {

// The names of the types FFGL 2 added; "" for any other type.
const char* laterTypeName(FFUInt32 type) {
  switch (type) {
    case FF_TYPE_OPTION:
      return "option";
    case FF_TYPE_BUFFER:
      return "buffer";
    case FF_TYPE_INTEGER:
      return "integer";
    case FF_TYPE_FILE:
      return "file";
    case FF_TYPE_HUE:
      return "hue";
    case FF_TYPE_SATURATION:
      return "saturation";
    case FF_TYPE_BRIGHTNESS:
      return "brightness";
    case FF_TYPE_ALPHA:
      return "alpha";
    default:
      return "";
  }
}

}  // namespace

std::string parameterTypeName(FFUInt32 type, Protocol protocol) {
  // The FFGL 2 names are tried only if the plugin's protocol has the type; otherwise the code goes
  // on to the switch below and, if unlisted there, is shown as a number.
  if (protocol.hasParameterType(type) && *laterTypeName(type)) return laterTypeName(type);
  switch (type) {
    case FF_TYPE_BOOLEAN:
      return "switch";
    case FF_TYPE_EVENT:
      return "event";
    case FF_TYPE_RED:
      return "red";
    case FF_TYPE_GREEN:
      return "green";
    case FF_TYPE_BLUE:
      return "blue";
    case FF_TYPE_XPOS:
      return "x position";
    case FF_TYPE_YPOS:
      return "y position";
    case FF_TYPE_STANDARD:
      return "float";
    case FF_TYPE_TEXT:
      return "text";
    default:
      return "type " + std::to_string(type);
  }
}

std::string hex(uint64_t value) {
  // The longest result is 0x, 16 digits and the terminator, 19 bytes; 255 gives 0xFF.
  char text[24];
  std::snprintf(text, sizeof text, "0x%llX", static_cast<unsigned long long>(value));
  return text;
}

}  // namespace ffglhost
