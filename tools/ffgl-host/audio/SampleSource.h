// Where the spectrum a plugin is fed each frame takes its samples from: a track, at the frame's
// time, or a live input, whose latest samples are the frame's whatever its time.
#pragma once

#include <cstddef>

namespace ffglhost {

class SampleSource {
 public:
  virtual ~SampleSource() = default;

  virtual int sampleRate() const = 0;  // Hz
  // The `count` mono samples heard just before `seconds` of show time, oldest first, into
  // `window`; silence where there are none. Must not allocate: it runs before every frame.
  virtual void copyWindow(double seconds, float* window, size_t count) const = 0;
};

}  // namespace ffglhost
