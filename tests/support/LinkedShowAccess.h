// White-box access to the show behind an instance of the FFGL 1.5 plugin linked into the test
// program: its ofFFGLPlugin, the App it hosts and the window the App runs in. Valid only for live
// handles that the linked plugin's entry handed out.
//
// GL-free, like the driver: it mixes with <epoxy/gl.h>. Include scene/App.h and
// bridge/ofFFGLWindow.h (or host/ofFFGLPlugin.h) to use what it answers.
#pragma once

#include "platform/ffgl/FFGL.h"

class App;
class ofFFGLPlugin;
class ofFFGLWindow;

namespace linked_show {

// The plugin instance behind a handle; std::invalid_argument for null.
ofFFGLPlugin& pluginOf(FFInstanceID instance);
// The App the instance hosts.
App& appOf(FFInstanceID instance);
// The window the App runs in; std::logic_error before the instance's GL start.
ofFFGLWindow& windowOf(FFInstanceID instance);

}  // namespace linked_show
