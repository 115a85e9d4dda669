#include "plugin/FunctionNames.h"

#include <cstdio>

namespace ffglhost {

const char* functionName(FFUInt32 code) {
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
  if (code < sizeof names / sizeof names[0]) return names[code];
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
    default:
      return "an unknown capability";
  }
}

std::string parameterTypeName(FFUInt32 type) {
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
