#include "scene/SlotChoice.h"

namespace slot_choice {

int livePoints(Firework& firework, int enough) {
  const int count = firework.getParticleCount();
  int points = count;
  const Particle* records = firework.getParticleData();
  // A trailing spark bursts again when it dies (the show answers its death with a second stage).
  for (int i = 0; i < count && points < enough; ++i) {
    if (records[i].isSpark && records[i].hasTrail) points += Firework::kSecondStageSparks;
  }
  return points;
}

int choose(Firework* slots, int count, int turn, int pointsDrawn) {
  for (int k = 0; k < count; ++k) {
    const int slot = (turn + k) % count;
    if (slots[slot].getParticleCount() == 0) return slot;
  }
  // Fewer than this many points may go: points < pointsDrawn / kMostCutPart.
  const int limit = pointsDrawn > 0 ? (pointsDrawn - 1) / kMostCutPart + 1 : 0;
  int chosen = -1, fewest = limit;
  for (int k = 0; k < count; ++k) {
    const int slot = (turn + k) % count;
    if (slots[slot].isClimbing()) continue;
    const int points = livePoints(slots[slot], fewest);
    if (points < fewest) {
      chosen = slot;
      fewest = points;
    }
  }
  return chosen;
}

}  // namespace slot_choice
