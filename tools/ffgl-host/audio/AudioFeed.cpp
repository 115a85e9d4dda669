/*
 * Turns the sound of one source into the bins a frame hands to a plugin. The constructor keeps a
 * spectrum for each parameter that isFedBuffer accepts, and each call of at() refills them in that
 * order.
 */
#include "audio/AudioFeed.h"

namespace ffglhost {

AudioFeed::AudioFeed(const ParameterTable& table, const SampleSource& source) : source_(source) {
  for (const ParameterInfo& parameter : table.all())
    if (isFedBuffer(parameter))
      buffers_.push_back({parameter.index, Spectrum(static_cast<int>(parameter.elements))});
  bins_.reserve(buffers_.size());
}

std::string AudioFeed::description() const {
  if (buffers_.empty()) return "the plugin has no FFT buffer to feed";
  std::string bins;
  for (const Buffer& buffer : buffers_)
    bins += (bins.empty() ? "" : ", ") + std::to_string(buffer.spectrum.bins());
  return "fed to " + std::to_string(buffers_.size()) + " FFT buffer" +
         (buffers_.size() == 1 ? "" : "s") + " (" + bins + " bins)";
}

std::optional<driver::Audio> AudioFeed::at(double seconds) {
  if (buffers_.empty() || source_.sampleRate() <= 0) return std::nullopt;
  bins_.clear();
  for (Buffer& buffer : buffers_) {
    const std::vector<float>& magnitudes = buffer.spectrum.of(source_, seconds);
    // Points into the spectrum's own magnitudes without copying them, so the answer is usable only
    // while this feed lives.
    bins_.push_back({buffer.index, magnitudes.data(), magnitudes.size()});
  }
  return driver::Audio{static_cast<FFUInt32>(source_.sampleRate()), bins_.data(), bins_.size()};
}

}  // namespace ffglhost
