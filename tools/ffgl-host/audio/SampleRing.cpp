/*
 * Derives every slot from the running total of samples appended, taken modulo the capacity, so
 * writer and reader keep no positions of their own; one mutex guards both the total and the slots.
 */
#include "audio/SampleRing.h"

#include <algorithm>

namespace ffglhost {

SampleRing::SampleRing(size_t capacity, int sampleRate)
    : samples_(std::max<size_t>(capacity, 1)), sampleRate_(sampleRate) {}

uint64_t SampleRing::written() const {
  std::lock_guard<std::mutex> hold(lock_);
  return written_;
}

void SampleRing::append(const float* samples, size_t count) {
  std::lock_guard<std::mutex> hold(lock_);
  const size_t size = samples_.size();
  // With a ring of 8, a block of 10 skips its first 2 samples but still counts them.
  if (count > size) {
    samples += count - size;
    written_ += count - size;
    count = size;
  }
  size_t at = static_cast<size_t>(written_ % size);
  for (size_t n = 0; n < count;) {
    const size_t run = std::min(count - n, size - at);
    std::copy(samples + n, samples + n + run, samples_.begin() + static_cast<long>(at));
    n += run;
    at = 0;
  }
  written_ += count;
}

void SampleRing::copyLatest(float* window, size_t count) const {
  std::lock_guard<std::mutex> hold(lock_);
  const size_t size = samples_.size();
  const size_t held = static_cast<size_t>(std::min<uint64_t>(written_, size));
  const size_t silent = count > held ? count - held : 0;
  std::fill(window, window + silent, 0.0f);
  // count - silent is at most written_, so this unsigned subtraction cannot wrap.
  uint64_t from = written_ - (count - silent);
  for (size_t n = silent; n < count; ++n, ++from) window[n] = samples_[from % size];
}

}  // namespace ffglhost
