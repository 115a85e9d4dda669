// The latest samples of a live input: a capture thread appends what the audio server delivers,
// the frame loop copies the newest window out. A fixed ring (nothing is allocated after it is
// made); each append and each copy holds a lock for the copy alone, so a window never mixes two
// passes of the writer over the same slots.
#pragma once

#include <cstdint>
#include <mutex>
#include <vector>

#include "audio/SampleSource.h"

namespace ffglhost {

class SampleRing : public SampleSource {
 public:
  SampleRing(size_t capacity, int sampleRate);  // capacity in samples, at least 1

  size_t capacity() const { return samples_.size(); }
  uint64_t written() const;  // samples appended since it was made
  // Appends `count` samples; of a block longer than the ring only its end is kept.
  void append(const float* samples, size_t count);
  // The latest `count` samples, oldest first; silence before the first one appended and beyond
  // the capacity.
  void copyLatest(float* window, size_t count) const;

  int sampleRate() const override { return sampleRate_; }
  // A live input has no past to seek: every frame gets the latest window.
  void copyWindow(double, float* window, size_t count) const override { copyLatest(window, count); }

 private:
  mutable std::mutex lock_;
  std::vector<float> samples_;
  uint64_t written_ = 0;
  int sampleRate_;
};

}  // namespace ffglhost
