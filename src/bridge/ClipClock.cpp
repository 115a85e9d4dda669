#include "bridge/ClipClock.h"

#include <algorithm>
#include <cmath>

void ClipClock::take(double seconds) {
  if (!std::isfinite(seconds) || seconds < 0.0) return;
  latest_ = seconds;
  hasReading_ = true;
}

ClipClock::Step ClipClock::nextStep(double ownFrameTime) {
  if (!hasReading_ || !stepping_) {
    // The first valid reading only starts the host's clock: there is nothing to step from yet.
    ordinaryStep_ = limited(ownFrameTime);
    stepping_ = hasReading_;
    previous_ = latest_;
    return {Pace::Own, 0.0};
  }
  const double difference = latest_ - previous_;
  previous_ = latest_;
  if (difference == 0.0) return {Pace::Stands, 0.0};
  // A jump back plays on at the pace the show had, so that it neither stalls nor runs backwards.
  if (difference > 0.0) ordinaryStep_ = std::min(difference, kLongestStep);
  return {Pace::Runs, ordinaryStep_};
}

double ClipClock::limited(double seconds) {
  if (!(seconds > 0.0)) return 0.0;
  return std::min(seconds, kLongestStep);
}
