// Where a launch goes so that it cuts no lit burst short. A launch clears the particles of the
// slot it takes; it takes the slot in turn when that firework has ended (as a show that launches
// at the usual rates always finds), else the next ended one in turn, else the one with the fewest
// live points when they are under 1 / kMostCutPart of the points the frame before drew, else none:
// the launch is let go. A climbing rocket is never taken: it is a burst about to be lit.
#pragma once

#include "particles/Firework.h"

namespace slot_choice {

// A launch removes less than this part of the points the frame before drew: 1/20, 5 %.
inline constexpr int kMostCutPart = 20;

// The points a firework shows, and the second stages its trailing sparks are still to make;
// counts only up to `enough`, past which it answers at least that.
int livePoints(Firework& firework, int enough);

// The index of the slot for a launch among count slots whose turn is `turn`, after a frame that
// drew pointsDrawn points; -1 when the launch is to be let go.
int choose(Firework* slots, int count, int turn, int pointsDrawn);

}  // namespace slot_choice
