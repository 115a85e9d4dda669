#include "bridge/ClipClock.h"

#include <algorithm>
#include <cmath>

void ClipClock::take(double seconds) {
  if (!std::isfinite(seconds) || seconds < 0.0) return;
  latest_ = seconds;
  hasReading_ = true;
  newReading_ = true;
}

ClipClock::Step ClipClock::nextStep(double ownFrameTime) {
  if (!stepping_) {
    // The first valid reading only starts the host's clock: there is nothing to step from yet.
    lastForward_ = limited(ownFrameTime);
    if (newReading_) {
      follow(latest_);
      stepping_ = true;
      newReading_ = false;
    }
    return {Pace::Own, 0.0};
  }
  if (!newReading_) return ownStep(ownFrameTime);
  newReading_ = false;
  return hostStep();
}

ClipClock::Step ClipClock::ownStep(double ownFrameTime) {
  const double step = limited(ownFrameTime);
  ownSince_ += step;
  if (step > 0.0) lastForward_ = step;
  return {Pace::Runs, step};
}

ClipClock::Step ClipClock::hostStep() {
  if (latest_ == followed_) return {Pace::Stands, 0.0};
  if (latest_ < followed_) {
    // A jump back plays on at the pace the show had, so that it neither stalls nor runs backwards.
    follow(latest_);
    return {Pace::Runs, lastForward_};
  }
  // With no own steps since the previous reading this is the plain difference of the two.
  const double step = limited(latest_ - (followed_ + ownSince_));
  follow(latest_);
  if (step > 0.0) lastForward_ = step;
  return {Pace::Runs, step};
}

void ClipClock::follow(double seconds) {
  followed_ = seconds;
  ownSince_ = 0.0;
}

double ClipClock::limited(double seconds) {
  if (!(seconds > 0.0)) return 0.0;
  return std::min(seconds, kLongestStep);
}
