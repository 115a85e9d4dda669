// What an FFGL 2 host hands a plugin of its sound before each frame: every bin of each of the
// plugin's FFT buffers (parameters of type buffer with usage FFT), from the spectrum of the audio
// that ends at the frame's time (a track's) or of the latest audio (a live input's), with the
// sample rate; the driver's frame step sends them (FF_SET_SAMPLERATE once per instance, then
// FF_SET_PARAMETER_ELEMENT_VALUE for each bin). A plugin without such a buffer gets nothing.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "audio/FedBuffers.h"
#include "audio/SampleSource.h"
#include "audio/Spectrum.h"
#include "driver/FrameInputs.h"
#include "plugin/ParameterTable.h"

namespace ffglhost {

class AudioFeed {
 public:
  AudioFeed(const ParameterTable& table, const SampleSource& source);

  bool feedsAnything() const { return !buffers_.empty(); }
  // For the summary: "fed to 1 FFT buffer (512 bins)", or that the plugin has none.
  std::string description() const;
  // The spectrum the source holds for `seconds` of show time, for every FFT buffer; none when
  // there is nothing to hand over: no buffer, or no sound (a rate of 0 would be no rate at all),
  // as in a host that feeds no audio. What it points at holds until the next call.
  std::optional<driver::Audio> at(double seconds);

 private:
  struct Buffer {
    FFUInt32 index;
    Spectrum spectrum;
  };

  const SampleSource& source_;
  std::vector<Buffer> buffers_;
  std::vector<driver::Bins> bins_;  // each buffer's bins of the latest frame
};

}  // namespace ffglhost
