// Drives one show instance through plugMain the way a host does, with a clock and a random seed
// the test owns, so every frame of a run is reproducible.
//
// GL-free: it can be included next to <epoxy/gl.h>. The App behind the instance is reachable
// through app() for translation units that include scene/App.h themselves.
#pragma once

#include <cstdint>

#include "platform/ffgl/FFGL.h"
#include "support/ShowParameters.h"

class App;

namespace show_test {

using namespace show_parameters;

// The clock every Show reads: a millisecond counter that moves only when a test advances it.
// Installed as the runtime's millisecond and tick-count sources while a Show lives.
class TestClock {
 public:
  static uint32_t now();
  static void advance(uint32_t milliseconds);
  static void setSeed(uint32_t seed);  // what the tick count answers, i.e. the random seed
};

class Show {
 public:
  // Instantiates through FF_INSTANTIATEGL with a width x height viewport; the GL context is
  // current and hostFbo is the framebuffer the host has bound. Throws when the host call fails.
  Show(int width, int height, FFUInt32 hostFbo, uint32_t seed = 20240611u);
  ~Show();  // FF_DEINSTANTIATEGL; the runtime's clocks go back to the system's
  Show(const Show&) = delete;
  Show& operator=(const Show&) = delete;

  // FF_SETPARAMETER with a host value (0..1 for floats, 0 or 1 for switches).
  void set(Parameter index, float value);
  // Advances the clock by milliseconds, then one FF_PROCESSOPENGL; false when it fails.
  bool frame(uint32_t milliseconds = 16);
  // n frames alternating 17 and 16 ms (about 60 per second).
  void frames(int n);

  App& app();
  FFInstanceID instance() const { return instance_; }

 private:
  FFInstanceID instance_ = nullptr;
  FFUInt32 hostFbo_ = 0;
  int frameIndex_ = 0;
};

}  // namespace show_test
