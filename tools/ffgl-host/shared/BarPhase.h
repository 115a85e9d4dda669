// A steady tempo's position within the bar, as a host sends it with FF_SET_BEATINFO. A header
// alone, so that win-render, built for Windows, sends the same phases as ffgl-host.
#pragma once

#include <cmath>

namespace bar_phase {

constexpr int kBeatsPerBar = 4;  // the bar FF_SET_BEATINFO's phase spans

// The position within the bar at `seconds` from the first beat, 0 up to (not including) 1.
inline float at(double seconds, double beatsPerMinute) {
  const double bars = seconds * beatsPerMinute / (60.0 * kBeatsPerBar);
  const float phase = static_cast<float>(bars - std::floor(bars));
  return phase < 1.0f ? phase : 0.0f;  // a phase just below 1 may round up to it as a float
}

}  // namespace bar_phase
