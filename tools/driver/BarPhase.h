// A steady tempo's position within the bar, as a host sends it with FF_SET_BEATINFO. A header
// alone, so that every host of this tree sends the same phases.
#pragma once

#include <cmath>

#include "platform/ffgl2/BeatsPerBar.h"

namespace driver {

// The position within the bar at `seconds` from the first beat, 0 up to (not including) 1.
inline float barPhaseAt(double seconds, double beatsPerMinute) {
  const double bars = seconds * beatsPerMinute / (60.0 * ffgl2::kBeatsPerBar);
  const float phase = static_cast<float>(bars - std::floor(bars));
  return phase < 1.0f ? phase : 0.0f;  // a phase just below 1 may round up to it as a float
}

}  // namespace driver
