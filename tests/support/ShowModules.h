// The show's two plugins as one test program links them side by side: the FFGL 1.5 plugin, called
// through ffgl::plugMain and drawn in a compatibility context, and the FFGL 2.1 plugin, called
// through ffgl2::plugMain and drawn in an OpenGL 4.1 core-profile context. A test that must hold
// for both runs over this table.
//
// A program that uses it links sparkfall_plugin (the 1.5 plugin with its export) and
// sparkfall_identity2 (the 2.1 plugin without one), with sparkfall_linked_show_access and
// sparkfall_linked_ffgl2_show_access. GL-free: it mixes with <epoxy/gl.h>.
#pragma once

#include <ostream>
#include <string>

#include "headless/HeadlessGL.h"
#include "support/PluginDriver.h"
#include "support/ShowParameters.h"

class App;
class ofFFGLWindow;

struct ShowModule {
  const char* name;                      // "FFGL15", "FFGL21": how test names call it
  PluginEntry entry;                     // ffgl::plugMain or ffgl2::plugMain
  headless::Profile profile;             // the context its host gives it
  bool actualValues;                     // floats travel as the fields' own values, not as 0..1
  App& (*appOf)(FFInstanceID instance);  // the show behind a live instance
  ofFFGLWindow& (*windowOf)(FFInstanceID instance);  // the window that show runs in
  FFUInt32 parameterCount;                           // parameters it exports

  // What the host sends for a field value: the value itself, or 0..1 across its range.
  float hostValue(show_parameters::Parameter parameter, float value) const {
    return actualValues ? value : show_parameters::normalized(parameter, value);
  }
  // FF_SETPARAMETER of a field value, sent as hostValue says; the call's result.
  FFUInt32 set(const PluginDriver& driver, FFInstanceID instance,
               show_parameters::Parameter parameter, float value) const {
    return driver.setParameter(instance, parameter, hostValue(parameter, value));
  }
  // One launch through "shoot" at the next frame, clicked as the module's hosts click it: an
  // FFGL 1.5 host switches the value over, an FFGL 2 host sends a press and its release. FF_FAIL
  // when a call fails.
  FFUInt32 shoot(const PluginDriver& driver, FFInstanceID instance) const;
};

const ShowModule& ffgl15Show();  // the FFGL 1.5 plugin
const ShowModule& ffgl21Show();  // the FFGL 2.1 plugin

// For gtest's parameter names and messages.
inline std::ostream& operator<<(std::ostream& out, const ShowModule& module) {
  return out << module.name;
}
inline std::string showModuleName(const ShowModule& module) { return module.name; }
