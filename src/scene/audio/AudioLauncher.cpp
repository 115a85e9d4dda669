#include "scene/audio/AudioLauncher.h"

#include <iterator>

namespace {

// One element of "audio band": its name and where the detector listens for it.
struct BandChoice {
  const char* name;
  AudioBand band;
};
constexpr BandChoice kBandChoices[] = {
    {"all", AudioBand::ALL},
    {"low", AudioBand::LOW},
    {"mid", AudioBand::MID},
    {"high", AudioBand::HIGH},
};
constexpr int kBandCount = static_cast<int>(std::size(kBandChoices));

}  // namespace

AudioLauncher::AudioLauncher() : detector_(kBins, kMinGap) {}

std::vector<std::string> AudioLauncher::bandNames() {
  std::vector<std::string> names;
  for (const BandChoice& choice : kBandChoices) names.emplace_back(choice.name);
  return names;
}

void AudioLauncher::hear(double frameTime) {
  launchesNow_ = false;
  sinceSpectrum_ += frameTime;
  sinceLaunch_ += frameTime;
  if (!spectrumWritten_) return;
  spectrumWritten_ = false;
  const bool onset =
      detector_.process(bins, kBins, sampleRate, sinceSpectrum_, sensitivity, chosenBand());
  sinceSpectrum_ = 0.0;
  if (onset && launchOnAudio) {
    launchesNow_ = true;
    sinceLaunch_ = 0.0;
    launched_ = true;
  }
}

bool AudioLauncher::isLeading() const {
  return launchOnAudio && launched_ && sinceLaunch_ < kHandBack;
}

AudioBand AudioLauncher::chosenBand() const {
  return band >= 0 && band < kBandCount ? kBandChoices[band].band : AudioBand::ALL;
}
