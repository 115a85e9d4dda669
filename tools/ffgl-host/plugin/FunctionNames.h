// Names of the FFGL 1.5 function codes, capabilities and parameter types, for messages.
#pragma once

#include <string>

#include "platform/ffgl/FFGL.h"

namespace ffglhost {

const char* functionName(FFUInt32 code);       // "FF_PROCESSOPENGL", or "function code N" text
const char* capabilityName(FFUInt32 code);     // "FF_CAP_SETTIME", or "capability N"
std::string parameterTypeName(FFUInt32 type);  // "float", "switch", "event", "text", "red", ...
std::string hex(uint64_t value);               // "0xFFFFFFFF"

}  // namespace ffglhost
