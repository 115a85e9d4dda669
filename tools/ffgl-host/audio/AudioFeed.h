// What an FFGL 2 host does with a track before each frame: the sample rate (FF_SET_SAMPLERATE)
// once per instance, then every bin of each of the plugin's FFT buffers (parameters of type
// buffer with usage FFT) with FF_SET_PARAMETER_ELEMENT_VALUE, from the spectrum of the audio
// that ends at the frame's time (a track's) or of the latest audio (a live input's). A plugin
// without such a buffer gets nothing.
#pragma once

#include <string>
#include <vector>

#include "audio/FedBuffers.h"
#include "audio/SampleSource.h"
#include "audio/Spectrum.h"
#include "plugin/Instance.h"
#include "plugin/ParameterTable.h"

namespace ffglhost {

class AudioFeed {
 public:
  AudioFeed(const ParameterTable& table, const SampleSource& source);

  bool feedsAnything() const { return !buffers_.empty(); }
  // For the summary: "fed to 1 FFT buffer (512 bins)", or that the plugin has none.
  std::string description() const;
  // Sends the spectrum the source holds for `seconds` of show time to every FFT buffer of the
  // instance.
  void feed(Instance& instance, double seconds);

 private:
  struct Buffer {
    FFUInt32 index;
    Spectrum spectrum;
  };

  const SampleSource& source_;
  std::vector<Buffer> buffers_;
  FFInstanceID rateSentTo_ = nullptr;
};

}  // namespace ffglhost
