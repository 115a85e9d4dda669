// White-box access to the show behind an instance of the FFGL 2 plugin linked into the test
// program: its ofFFGL2Plugin, the App it hosts and the window the App runs in. Valid only for
// live handles that ffgl2::plugMain handed out. The same as support/LinkedShowAccess.h gives
// for the FFGL 1.5 plugin.
//
// GL-free, like the driver: it mixes with <epoxy/gl.h>. Include scene/App.h and
// bridge/ofFFGLWindow.h (or host/ofFFGL2Plugin.h) to use what it answers.
#pragma once

#include <vector>

#include "platform/ffgl/FFGL.h"

class App;
class ofFFGL2Plugin;
class ofFFGLWindow;

namespace linked_ffgl2_show {

// The plugin instance behind a handle; std::invalid_argument for null.
ofFFGL2Plugin& pluginOf(FFInstanceID instance);
// The App the instance hosts.
App& appOf(FFInstanceID instance);
// The window the App runs in; std::logic_error before the instance's GL start.
ofFFGLWindow& windowOf(FFInstanceID instance);

// Writes `bins` into the buffer parameter `parameter` of the instance, bin by bin, as a host writes
// a spectrum before a frame: straight through ffgl2::plugMain, since a driver's check of the GL
// state around each of the 512 calls a frame would take most of a test's time, and a bin's write
// makes no GL call. False at the first write not answered FF_SUCCESS.
bool writeSpectrum(FFInstanceID instance, FFUInt32 parameter, const std::vector<float>& bins);

}  // namespace linked_ffgl2_show
