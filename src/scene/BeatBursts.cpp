#include "scene/BeatBursts.h"

#include <cmath>

namespace beat_bursts {

namespace {

// Beats further ahead than this are not aimed at: only a tempo too fast for the clock to count
// (beyond a bar per update) asks for them.
constexpr double kMostBeatsAhead = 1e6;

// How far a flight lies outside the span; 0 within it.
double outside(double flight) {
  return flight < kEarliest ? kEarliest - flight : flight > kLatest ? flight - kLatest : 0.0;
}

}  // namespace

Aim aim(const BeatClock& clock, double drawnLife, double firstStep) {
  const double bpm = clock.beatsPerMinute();
  if (!clock.hasStarted() || !(bpm > 0.0) || !std::isfinite(bpm)) return {};
  const double beat = 60.0 / bpm;
  const double first = firstStep + clock.secondsToNextBeat();  // flight at the next beat
  const auto flightAt = [&](double ahead) { return first + ahead * beat; };
  // The beat nearest the drawn life; then, outside the span, its neighbour towards the span when
  // that is nearer to it.
  double ahead = std::round((drawnLife - first) / beat);
  ahead = ahead < 0.0 ? 0.0 : ahead > kMostBeatsAhead ? kMostBeatsAhead : ahead;
  if (outside(flightAt(ahead)) > 0.0) {
    const double neighbour = flightAt(ahead) < kEarliest ? ahead + 1.0 : ahead - 1.0;
    if (neighbour >= 0.0 && outside(flightAt(neighbour)) < outside(flightAt(ahead)))
      ahead = neighbour;
  }
  Aim aimed;
  aimed.beat = clock.beatsBegun() + 1 + static_cast<long long>(ahead);
  aimed.life = flightAt(ahead) + kLifeMargin;
  return aimed;
}

}  // namespace beat_bursts
