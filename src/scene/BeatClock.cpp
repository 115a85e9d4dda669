#include "scene/BeatClock.h"

#include <cmath>

namespace {

// A position in beats brought into one bar, 0 up to kBeatsPerBar; a non-finite one is 0.
double withinBar(double beats) {
  if (!std::isfinite(beats)) return 0.0;
  const double bar = BeatClock::kBeatsPerBar;
  const double position = std::fmod(beats, bar);
  return position < 0.0 ? position + bar : position;
}

}  // namespace

void BeatClock::follow(float beatsPerMinute, float barPhase) {
  beatsPerMinute_ = beatsPerMinute;
  hostPosition_ = withinBar(static_cast<double>(barPhase) * kBeatsPerBar);
  hostFresh_ = true;
}

void BeatClock::advance(double frameTime) {
  beatBegan_ = false;
  if (!(beatsPerMinute_ > 0.0f)) return;  // no tempo from the host yet
  const double previous = position_;
  // The host's latest position wins; between its messages the clock runs on at its tempo.
  if (hostFresh_)
    position_ = hostPosition_;
  else
    position_ = withinBar(position_ + frameTime * beatsPerMinute_ / 60.0);
  hostFresh_ = false;
  if (!started_) {
    started_ = true;  // the first position only starts the clock
    return;
  }
  double ahead = position_ - previous;
  if (ahead < -0.5 * kBeatsPerBar) ahead += kBeatsPerBar;  // across the bar line
  const double beats = ahead > 0.0 ? std::floor(previous + ahead) - std::floor(previous) : 0.0;
  beatBegan_ = beats > 0.0;
  beatsBegun_ += static_cast<long long>(beats);
}

double BeatClock::secondsToNextBeat() const {
  if (!(beatsPerMinute_ > 0.0f)) return 0.0;
  return (std::floor(position_) + 1.0 - position_) * 60.0 / beatsPerMinute_;
}
