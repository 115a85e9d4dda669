// The spectrum an FFGL 2 host hands a plugin's FFT buffer: the magnitudes of the Hann-windowed
// 2 x bins samples a source holds for a frame (a track's that end at the frame's time, a live
// input's latest), in bins spread linearly from 0 Hz to half the sample rate. A full-scale sine
// centred on a bin reads 1 there. KissFFT does the transform; the buffers are made once.
#pragma once

#include <kiss_fftr.h>

#include <memory>
#include <vector>

#include "audio/SampleSource.h"

namespace ffglhost {

class Spectrum {
 public:
  explicit Spectrum(int bins);

  int bins() const { return bins_; }
  // The magnitudes of the window the source holds for the frame at `seconds` of show time.
  const std::vector<float>& of(const SampleSource& source, double seconds);

 private:
  struct FftFree {
    void operator()(kiss_fftr_cfg cfg) const { kiss_fftr_free(cfg); }
  };

  int bins_;
  std::unique_ptr<kiss_fftr_state, FftFree> fft_;
  std::vector<float> window_;
  float toMagnitude_ = 0.0f;
  std::vector<float> windowed_;
  std::vector<kiss_fft_cpx> transform_;
  std::vector<float> magnitudes_;
};

}  // namespace ffglhost
