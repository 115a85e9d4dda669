// Bursts on the host's beat: the beat a rocket launched now aims its burst at, and the life that
// lets the beat burst it. The show bursts an aimed rocket in the update in which its beat
// begins, so the burst lands on the beat to the frame; the life, a little longer, bursts it only
// if the beat does not come (the host stopped its tempo, or slowed it down).
#pragma once

#include "scene/BeatClock.h"

namespace beat_bursts {

inline constexpr double kEarliest = 0.75;  // seconds of flight: the earliest aimed burst
inline constexpr double kLatest = 1.75;    // seconds of flight: the latest aimed burst
// Seconds the life runs past the aimed beat.
inline constexpr double kLifeMargin = 0.1;

// Where a rocket's burst is aimed.
struct Aim {
  long long beat = -1;  // the clock's beatsBegun() at which it bursts; -1: not aimed
  double life = 0.0;    // seconds of flight the rocket gets
};

// For a rocket launched after the clock's latest advance that flies firstStep seconds in the
// update it is launched in, and that drew drawnLife seconds: the beat nearest drawnLife of flight
// among those from kEarliest to kLatest, or when none falls there, the beat nearest that span.
// Not aimed without a tempo from the host.
Aim aim(const BeatClock& clock, double drawnLife, double firstStep);

}  // namespace beat_bursts
