// A host that drives the plugin through plugMain alone, as a VJ application would, with a clock
// and a random seed the test owns. Several instances can be driven at once.
//
// GL-free: it mixes with <epoxy/gl.h>. The App and window behind an instance are reachable through
// appOf() and windowOf() in translation units that include scene/App.h and bridge/ofFFGLWindow.h.
#pragma once

#include <cstdint>

#include "platform/ffgl/FFGL.h"
#include "support/ShowParameters.h"

class App;
class ofFFGLPlugin;
class ofFFGLWindow;

namespace robustness {

using namespace show_parameters;

// The runtime's millisecond clock and tick count, replaced for as long as an object lives: time
// moves only when the test advances it, and the tick count (the seed of every instantiation) is
// whatever the test says.
class InjectedClock {
 public:
  explicit InjectedClock(uint32_t startMilliseconds = 1000u, uint32_t seed = 20240611u);
  ~InjectedClock();  // the system's clocks again
  InjectedClock(const InjectedClock&) = delete;
  InjectedClock& operator=(const InjectedClock&) = delete;

  static uint32_t now();
  static void advance(uint32_t milliseconds);
  static void setSeed(uint32_t seed);
};

// FF_INSTANTIATEGL with a width x height viewport; null when the call fails.
FFInstanceID instantiate(FFUInt32 width, FFUInt32 height);
// FF_DEINSTANTIATEGL; the call's result.
FFUInt32 deinstantiate(FFInstanceID instance);
// FF_SETPARAMETER with a host value (a float's bits); the call's result.
FFUInt32 setParameter(FFInstanceID instance, FFUInt32 index, float value);
// FF_GETPARAMETER; the float the answer's bits hold.
float getParameter(FFInstanceID instance, FFUInt32 index);
// FF_PROCESSOPENGL with no input texture and hostFbo as the host's framebuffer, then the flush a
// host's presenting of the frame makes; the call's result.
FFUInt32 processFrame(FFInstanceID instance, FFUInt32 hostFbo);

// The objects behind a live instance handle this module handed out.
ofFFGLPlugin& pluginOf(FFInstanceID instance);
App& appOf(FFInstanceID instance);
ofFFGLWindow& windowOf(FFInstanceID instance);

}  // namespace robustness
