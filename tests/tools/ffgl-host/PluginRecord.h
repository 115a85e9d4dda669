// What the audio test plugin (ffglAudioPlugin2) wrote to its FFGL_TEST_RECORD file: one entry per
// frame of what its host had sent before it.
#pragma once

#include <string>
#include <vector>

namespace hosttest {

struct RecordedFrame {
  double time = 0.0;        // host time, seconds
  unsigned sampleRate = 0;  // Hz, 0 before the host sent one
  long binWrites = 0;       // FF_SET_PARAMETER_ELEMENT_VALUE calls since the frame before
  std::vector<float> bins;  // the FFT buffer as it stood
};

// Every frame in the file, in order; empty when there is no file.
std::vector<RecordedFrame> readRecord(const std::string& path);

}  // namespace hosttest
