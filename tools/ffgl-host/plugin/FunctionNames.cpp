#include "plugin/FunctionNames.h"

#include <cstdio>

namespace ffglhost {

const char* functionName(FFUInt32 code, Protocol protocol) {
  static const char* const names[] = {"FF_GETINFO",
                                      "FF_INITIALISE",
                                      "FF_DEINITIALISE",
                                      "FF_PROCESSFRAME",
                                      "FF_GETNUMPARAMETERS",
                                      "FF_GETPARAMETERNAME",
                                      "FF_GETPARAMETERDEFAULT",
                                      "FF_GETPARAMETERDISPLAY",
                                      "FF_SETPARAMETER",
                                      "FF_GETPARAMETER",
                                      "FF_GETPLUGINCAPS",
                                      "FF_INSTANTIATE",
                                      "FF_DEINSTANTIATE",
                                      "FF_GETEXTENDEDINFO",
                                      "FF_PROCESSFRAMECOPY",
                                      "FF_GETPARAMETERTYPE",
                                      "FF_GETINPUTSTATUS",
                                      "FF_PROCESSOPENGL",
                                      "FF_INSTANTIATEGL",
                                      "FF_DEINSTANTIATEGL",
                                      "FF_SETTIME"};
  // Codes 21 to 51 as FFGL 2 names them; 24 to 30 are unused.
  static const char* const laterNames[] = {"FF_CONNECT",
                                           "FF_DISCONNECT",
                                           "FF_RESIZE",
                                           nullptr,
                                           nullptr,
                                           nullptr,
                                           nullptr,
                                           nullptr,
                                           nullptr,
                                           nullptr,
                                           "FF_GET_NUM_PARAMETER_ELEMENTS",
                                           "FF_GET_PARAMETER_USAGE",
                                           "FF_GET_PLUGIN_SHORT_NAME",
                                           "FF_INITIALISE_V2",
                                           "FF_GET_PARAMETER_ELEMENT_NAME",
                                           "FF_GET_PARAMETER_ELEMENT_VALUE",
                                           "FF_SET_PARAMETER_ELEMENT_VALUE",
                                           "FF_SET_BEATINFO",
                                           "FF_SET_HOSTINFO",
                                           "FF_SET_SAMPLERATE",
                                           "FF_GET_RANGE",
                                           "FF_GET_THUMBNAIL",
                                           "FF_GET_NUM_FILE_PARAMETER_EXTENSIONS",
                                           "FF_GET_FILE_PARAMETER_EXTENSION",
                                           "FF_GET_PRAMETER_VISIBILITY",
                                           "FF_GET_PARAMETER_EVENTS",
                                           "FF_GET_NUM_ELEMENT_SEPARATORS",
                                           "FF_GET_SEPARATOR_ELEMENT_INDEX",
                                           "FF_ENABLE_PLUGIN_CAP",
                                           "FF_GET_PARAM_GROUP",
                                           "FF_GET_PARAM_DISPLAY_NAME"};
  constexpr FFUInt32 kFirstLater = FF_CONNECT;
  if (code < sizeof names / sizeof names[0]) return names[code];
  if (protocol == Protocol::FFGL_2 && code >= kFirstLater &&
      code - kFirstLater < sizeof laterNames / sizeof laterNames[0] &&
      laterNames[code - kFirstLater])
    return laterNames[code - kFirstLater];
  return "an unknown function code";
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
  if (protocol == Protocol::FFGL_2 && *laterTypeName(type)) return laterTypeName(type);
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
  char text[24];
  std::snprintf(text, sizeof text, "0x%llX", static_cast<unsigned long long>(value));
  return text;
}

}  // namespace ffglhost
