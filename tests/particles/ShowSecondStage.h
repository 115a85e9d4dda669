// How the show answers a death, for the engine's tests that run a firework as the show does.
#pragma once

#include "particles/Emitter.h"
#include "particles/Firework.h"
#include "particles/Particle.h"

// A dying two-stage spark (one that trails) bursts again, at half the firework's power, into a
// second stage of ordinary sparks that do not burst again; any other death is just a death.
inline void burstSecondStageAsTheShow(Particle& particle, Emitter<Particle>& emitter) {
  if (!(particle.isSpark && particle.hasTrail)) return;
  Firework& firework = static_cast<Firework&>(emitter);
  firework.twoStage = false;
  firework.explode(particle, Firework::kSecondStageSparks, firework.power * 0.5f);
}
