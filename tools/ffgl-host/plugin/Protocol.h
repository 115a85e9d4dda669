// The generation of FFGL a plugin speaks (hostffgl::Protocol), and the headless context ffgl-host
// makes for it.
#pragma once

#include "headless/HeadlessGL.h"
#include "hostffgl/Protocol.h"

namespace ffglhost {

using hostffgl::Protocol;

// The context the plugin draws in: compatibility for FFGL 1.x, 4.1 core profile for FFGL 2.
headless::Profile contextProfile(Protocol protocol);

}  // namespace ffglhost
