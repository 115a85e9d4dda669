// The level play's panel shows: the root mean square of the samples a source holds for a frame
// (a track's 1024 before the frame's time, a live input's latest 1024), in dB of full scale.
#pragma once

#include <vector>

#include "audio/SampleSource.h"

namespace ffglhost {

constexpr double kQuietestDb = -120.0;  // what silence reads

class LevelMeter {
 public:
  LevelMeter() : window_(kWindow) {}

  // The level of the window the source holds for `seconds` of show time, dB of full scale.
  double of(const SampleSource& source, double seconds);

 private:
  static constexpr size_t kWindow = 1024;  // samples: 23 ms at 44.1 kHz
  std::vector<float> window_;
};

}  // namespace ffglhost
