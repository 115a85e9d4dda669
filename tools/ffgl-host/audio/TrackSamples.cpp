/*
 * Tests each index against the track's bounds: at 48000 Hz, 0.01 s and 1024 samples, the window
 * starts at -544 and opens with 544 zeros.
 */
#include "audio/TrackSamples.h"

#include <cmath>

namespace ffglhost {

void TrackSamples::copyWindow(double seconds, float* window, size_t count) const {
  const long end = std::lround(seconds * track_.sampleRate);
  const long size = static_cast<long>(track_.samples.size());
  const long first = end - static_cast<long>(count);
  for (size_t n = 0; n < count; ++n) {
    const long at = first + static_cast<long>(n);
    window[n] = at >= 0 && at < size ? track_.samples[static_cast<size_t>(at)] : 0.0f;
  }
}

}  // namespace ffglhost
