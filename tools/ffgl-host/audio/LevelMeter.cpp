/*
 * Sums the squares in double over a reused window; the 1e-6 floor keeps log10 finite, so silence
 * reads -120 dB.
 */
#include "audio/LevelMeter.h"

#include <algorithm>
#include <cmath>

namespace ffglhost {

double LevelMeter::of(const SampleSource& source, double seconds) {
  source.copyWindow(seconds, window_.data(), window_.size());
  double sum = 0.0;
  for (float sample : window_) sum += double(sample) * sample;
  const double rms = std::sqrt(sum / double(window_.size()));
  return std::max(kQuietestDb, 20.0 * std::log10(std::max(rms, 1e-6)));
}

}  // namespace ffglhost
