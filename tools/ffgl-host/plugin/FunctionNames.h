// Names of the FFGL function codes, capabilities and parameter types, for messages. Codes and
// types that FFGL 2 added are named only for a plugin that speaks it: to an FFGL 1.5 plugin they
// are unknown.
#pragma once

#include <string>

#include "plugin/Driver.h"

namespace ffglhost {

// "FF_PROCESSOPENGL", or "an unknown function code". Reads constant tables only, so a signal
// handler may call it.
const char* functionName(FFUInt32 code, Protocol protocol = Protocol::FFGL_1);
const char* capabilityName(FFUInt32 code);  // "FF_CAP_SETTIME", or "an unknown capability"
// "float", "switch", "event", "text", "red", ...; FFGL 2 adds "integer", "option", "file", ...
std::string parameterTypeName(FFUInt32 type, Protocol protocol = Protocol::FFGL_1);
std::string hex(uint64_t value);  // "0xFFFFFFFF"

}  // namespace ffglhost
