/*
 * Copies the source's samples into a reused buffer, weights, transforms and scales them; the
 * reference returned is to a member that the next call overwrites.
 */
#include "audio/Spectrum.h"

#include <cmath>

namespace ffglhost {
namespace {

constexpr double kPi = 3.14159265358979323846;

std::vector<float> hannWindow(int size) {
  std::vector<float> window(static_cast<size_t>(size));
  // Dividing by size, not size - 1, gives the periodic window: size 4 yields 0, 0.5, 1, 0.5, a sum
  // of 2.
  for (int n = 0; n < size; ++n)
    window[n] = static_cast<float>(0.5 - 0.5 * std::cos(2.0 * kPi * n / size));
  return window;
}

}  // namespace

Spectrum::Spectrum(int bins)
    : bins_(bins),
      fft_(kiss_fftr_alloc(2 * bins, 0, nullptr, nullptr)),
      window_(hannWindow(2 * bins)),
      windowed_(static_cast<size_t>(2 * bins)),
      transform_(static_cast<size_t>(bins) + 1),
      magnitudes_(static_cast<size_t>(bins)) {
  double windowSum = 0.0;
  for (float w : window_) windowSum += w;
  // A sine of amplitude 1 centred on a bin gives |X| = windowSum / 2 there.
  toMagnitude_ = static_cast<float>(2.0 / windowSum);
}

const std::vector<float>& Spectrum::of(const SampleSource& source, double seconds) {
  source.copyWindow(seconds, windowed_.data(), windowed_.size());
  for (size_t n = 0; n < windowed_.size(); ++n) windowed_[n] *= window_[n];
  kiss_fftr(fft_.get(), windowed_.data(), transform_.data());
  // The transform holds bins + 1 values; the last one, at half the sample rate, is left out.
  for (int k = 0; k < bins_; ++k)
    magnitudes_[k] = std::hypot(transform_[k].r, transform_[k].i) * toMagnitude_;
  return magnitudes_;
}

}  // namespace ffglhost
