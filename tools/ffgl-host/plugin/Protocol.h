// The two generations of FFGL a plugin may speak, told apart by its info record, and what a host
// does differently for each: the handshake, the OpenGL context, the units of float values.
#pragma once

#include "platform/egl/HeadlessGL.h"
#include "platform/ffgl2/FFGL2.h"

namespace ffglhost {

enum class Protocol {
  FFGL_1,  // FFGL 1.x: FF_INITIALISE, a compatibility context, floats in 0..1
  FFGL_2,  // FFGL 2.x: FF_INITIALISE_V2, a 4.1 core-profile context, actual values in ranges
};

// FFGL_2 for an info record of API 2 or later, FFGL_1 for any other record or none.
Protocol protocolOf(const PluginInfoStruct* info);

// The handshake code: FF_INITIALISE or FF_INITIALISE_V2.
FFUInt32 initialiseCode(Protocol protocol);

// The context the plugin draws in: compatibility for FFGL 1.x, 4.1 core profile for FFGL 2.
headless::Profile contextProfile(Protocol protocol);

// "FFGL 1.5" or "FFGL 2.1": the standard whose host side ffgl-host plays.
const char* protocolName(Protocol protocol);

}  // namespace ffglhost
