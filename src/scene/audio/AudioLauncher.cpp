/*
 * Times the onsets the detector finds and turns them into launch and burst answers. Each hear
 * advances three timers, then passes a newly written spectrum to the detector. An onset updates
 * the pace whether or not a switch is on, and the queries read the timers and kept intervals.
 */
#include "scene/audio/AudioLauncher.h"

#include <algorithm>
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
  // Cleared on each call, so an answer lasts for one update even when no new spectrum follows.
  launchesNow_ = false;
  burstsNow_ = false;
  sinceSpectrum_ += frameTime;
  sinceAnswer_ += frameTime;
  sinceOnset_ += frameTime;
  if (!spectrumWritten_) return;
  spectrumWritten_ = false;
  const bool onset =
      detector_.process(bins, kBins, sampleRate, sinceSpectrum_, sensitivity, chosenBand());
  sinceSpectrum_ = 0.0;
  if (!onset) return;
  keepPace();
  strength_ = detector_.lastRiseOverThreshold(chosenBand());
  launchesNow_ = launchOnAudio;
  burstsNow_ = burstOnAudio;
  if (launchOnAudio || burstOnAudio) {
    sinceAnswer_ = 0.0;
    answered_ = true;
  }
}

// Reads sinceOnset_ before resetting it; the first onset has no interval and only starts the
// timer. A mean of 0.5 s and a new interval of 0.6 s give 0.5 + 0.3 * 0.1 = 0.53 s.
void AudioLauncher::keepPace() {
  // An interval past kHandBack is a pause, not the music's pace.
  if (heardOnset_ && sinceOnset_ < kHandBack)
    interval_ = interval_ > 0.0 ? interval_ + kPaceWeight * (sinceOnset_ - interval_) : sinceOnset_;
  // The long intervals keep the pauses too (up to kLongestPause): music that pauses often may
  // well pause after the next onset.
  if (heardOnset_) {
    intervals_[nextInterval_] = sinceOnset_ < kLongestPause ? sinceOnset_ : kLongestPause;
    nextInterval_ = (nextInterval_ + 1) % kIntervalsKept;
    if (intervalsKept_ < kIntervalsKept) ++intervalsKept_;
  }
  heardOnset_ = true;
  sinceOnset_ = 0.0;
}

bool AudioLauncher::isLeading() const {
  // sinceAnswer_ starts at 0, so without answered_ the launcher would lead before its first
  // answer.
  return (launchOnAudio || burstOnAudio) && answered_ && sinceAnswer_ < kHandBack;
}

double AudioLauncher::longInterval() const {
  if (intervalsKept_ < kLeastIntervalsKept) return kLongestPause;
  double sorted[kIntervalsKept];
  std::copy(intervals_, intervals_ + intervalsKept_, sorted);
  std::sort(sorted, sorted + intervalsKept_);
  // Seven eighths of the count, rounded up, less one for the index: 16 intervals give index 13,
  // and 4 give index 3, the longest.
  return sorted[(7 * intervalsKept_ + 7) / 8 - 1];
}

bool AudioLauncher::onsetsComing() const {
  // At an interval of 0.5 s the wait is 1.25 s; above 0.8 s kHandBack ends it sooner.
  return heardOnset_ && interval_ > 0.0 && sinceOnset_ < kHandBack &&
         sinceOnset_ < kIntervalsMissed * interval_;
}

AudioBand AudioLauncher::chosenBand() const {
  return band >= 0 && band < kBandCount ? kBandChoices[band].band : AudioBand::ALL;
}
