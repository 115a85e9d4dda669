// The spectrum an FFGL 2 host hands a plugin's FFT buffer: the magnitudes of the Hann-windowed
// 2 x bins samples that end at a given sample (samples before the track's start are silence), in
// bins spread linearly from 0 Hz to half the sample rate. A full-scale sine centred on a bin reads
// 1 there. KissFFT does the transform; the buffers are made once.
#pragma once

#include <kiss_fftr.h>

#include <memory>
#include <vector>

namespace ffglhost {

class Spectrum {
 public:
  explicit Spectrum(int bins);

  int bins() const { return bins_; }
  // The magnitudes of the window of samples ending just before `end`, which may lie past either
  // end of the track.
  const std::vector<float>& of(const std::vector<float>& samples, long end);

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
