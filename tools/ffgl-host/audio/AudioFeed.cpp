#include "audio/AudioFeed.h"

namespace ffglhost {

AudioFeed::AudioFeed(const ParameterTable& table, const SampleSource& source) : source_(source) {
  for (const ParameterInfo& parameter : table.all())
    if (isFedBuffer(parameter))
      buffers_.push_back({parameter.index, Spectrum(static_cast<int>(parameter.elements))});
}

std::string AudioFeed::description() const {
  if (buffers_.empty()) return "the plugin has no FFT buffer to feed";
  std::string bins;
  for (const Buffer& buffer : buffers_)
    bins += (bins.empty() ? "" : ", ") + std::to_string(buffer.spectrum.bins());
  return "fed to " + std::to_string(buffers_.size()) + " FFT buffer" +
         (buffers_.size() == 1 ? "" : "s") + " (" + bins + " bins)";
}

void AudioFeed::feed(Instance& instance, double seconds) {
  // No sound (render or play without a track or an input): nothing to hand over, as in a host
  // that feeds no audio; a rate of 0 would be no rate at all.
  if (buffers_.empty() || source_.sampleRate() <= 0) return;
  if (rateSentTo_ != instance.id()) {
    instance.setSampleRate(static_cast<FFUInt32>(source_.sampleRate()));
    rateSentTo_ = instance.id();
  }
  for (Buffer& buffer : buffers_) {
    const std::vector<float>& bins = buffer.spectrum.of(source_, seconds);
    for (size_t k = 0; k < bins.size(); ++k)
      instance.setElement(buffer.index, static_cast<FFUInt32>(k), bins[k]);
  }
}

}  // namespace ffglhost
