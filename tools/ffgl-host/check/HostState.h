// The state a host hands a plugin before each call, put back by hand as a host that must go on
// drawing does after a plugin that left it changed, so that each call is judged from the state
// the standard promises: the host's framebuffer bound, its viewport, no error pending, and for
// FFGL 2 every default of the core set.
#pragma once

#include "check/CheckSession.h"

namespace ffglhost {

// The core profile's default state, for the fields of the core set (tools/glstate); the host's
// framebuffer and viewport are left to the caller.
void restoreCoreDefaults();

// The host's side of the state before a call into `framebuffer` at `viewport`; for FFGL 2 the
// defaults too, with the scissor box over the whole framebuffer.
void prepareHostState(Protocol protocol, const headless::Framebuffer& framebuffer,
                      const FFGLViewportStruct& viewport);
// The same for the session's framebuffer, at a viewport of width x height from its corner.
void prepareHostState(CheckSession& session, int width, int height);

}  // namespace ffglhost
