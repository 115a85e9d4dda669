/*
 * Cuts a track into one windowed block per host frame and turns each into scaled FFT magnitudes.
 * spectraOf and firstFrameHearing both place frames with sampleAt, so they round frame times
 * alike. Sample rate and fps must be positive for their loops to end.
 */
#include "support/SpectrumFrames.h"

#include <kiss_fftr.h>

#include <cmath>
#include <memory>

namespace spectrum_frames {

namespace {

constexpr double kPi = 3.14159265358979323846;

long sampleAt(double seconds, int sampleRate) { return std::lround(seconds * sampleRate); }

std::vector<float> hannWindow(int size) {
  std::vector<float> window(static_cast<size_t>(size));
  for (int n = 0; n < size; ++n) {
    // Dividing by size, not size - 1, makes the window periodic: 1024 points sum to 512, so
    // toMagnitude becomes 1/256.
    window[n] = static_cast<float>(0.5 - 0.5 * std::cos(2.0 * kPi * n / size));
  }
  return window;
}

struct FftFree {
  void operator()(kiss_fftr_cfg cfg) const { kiss_fftr_free(cfg); }
};

}  // namespace

std::vector<std::vector<float>> spectraOf(const std::vector<float>& samples, int sampleRate,
                                          double fps, int bins) {
  const int size = 2 * bins;
  const std::unique_ptr<kiss_fftr_state, FftFree> fft(kiss_fftr_alloc(size, 0, nullptr, nullptr));
  const std::vector<float> window = hannWindow(size);
  double windowSum = 0.0;
  for (float w : window) windowSum += w;
  // A sine of amplitude 1 centred on a bin gives |X| = windowSum / 2 there.
  const float toMagnitude = static_cast<float>(2.0 / windowSum);

  std::vector<float> windowed(static_cast<size_t>(size));
  // A real FFT of 2 * bins samples yields bins + 1 values; the last, at half the sample rate, is
  // not copied out.
  std::vector<kiss_fft_cpx> transform(static_cast<size_t>(bins) + 1);
  std::vector<std::vector<float>> spectra;
  const long last = static_cast<long>(samples.size());
  for (int frame = 0;; ++frame) {
    const long end = sampleAt(frame / fps, sampleRate);
    if (end > last) break;
    for (int n = 0; n < size; ++n) {
      // At 44.1 kHz and 60 fps, frame 1 ends at 735: with 1024 samples, the first 289 places are
      // silence.
      const long at = end - size + n;
      windowed[n] = at >= 0 ? samples[at] * window[n] : 0.0f;
    }
    kiss_fftr(fft.get(), windowed.data(), transform.data());
    std::vector<float> magnitudes(static_cast<size_t>(bins));
    for (int k = 0; k < bins; ++k) {
      magnitudes[k] = std::hypot(transform[k].r, transform[k].i) * toMagnitude;
    }
    spectra.push_back(std::move(magnitudes));
  }
  return spectra;
}

int firstFrameHearing(double seconds, int sampleRate, double fps) {
  const long sample = sampleAt(seconds, sampleRate);
  // A window excludes its end sample, hence <=: sample 735 is first heard in frame 2, not 1.
  int frame = 0;
  while (sampleAt(frame / fps, sampleRate) <= sample) ++frame;
  return frame;
}

}  // namespace spectrum_frames
