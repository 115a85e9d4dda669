// A track as the source of the spectra: the window of a frame at t seconds ends at the track's
// sample nearest t, with silence before its start and after its end.
#pragma once

#include "audio/AudioTrack.h"
#include "audio/SampleSource.h"

namespace ffglhost {

class TrackSamples : public SampleSource {
 public:
  explicit TrackSamples(const AudioTrack& track) : track_(track) {}

  int sampleRate() const override { return track_.sampleRate; }
  void copyWindow(double seconds, float* window, size_t count) const override;

 private:
  const AudioTrack& track_;
};

}  // namespace ffglhost
