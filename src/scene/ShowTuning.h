// How the show tunes its fireworks, written once for the app, the engine's tests and the
// benchmarks: the five values it hands every slot, as a show starts with them, and its answer to
// a dying two-stage spark. The engine knows neither; the scene brings both to it.
#pragma once

#include "particles/Emitter.h"
#include "particles/Firework.h"
#include "particles/Particle.h"

namespace show_tuning {

inline constexpr float kSpawnRadius =
    8.0f;                                   // "spawn radius": a rocket's sideways thrust, units/s^2
inline constexpr float kDamping = 4.0f;     // acceleration decay per second
inline constexpr float kPower = 36.0f;      // "power": strength of a burst, units/s^2
inline constexpr float kRandomness = 0.1f;  // "randomness": spread of spark strengths
inline constexpr float kDuration = 3.1f;    // "duration": scale of spark lifetimes, seconds

// Gives a firework the five values a show starts with.
inline void tune(Firework& firework) {
  firework.spawnRadius = kSpawnRadius;
  firework.damping = kDamping;
  firework.power = kPower;
  firework.randomness = kRandomness;
  firework.duration = kDuration;
}

// A dying two-stage spark (one that trails) bursts again at half the power into a second stage
// of ordinary sparks that do not burst again; any other death is just a death. Clearing
// twoStage first is what keeps the new sparks from bursting.
inline void answerDeath(Particle& particle, Firework& firework, float power) {
  if (!(particle.isSpark && particle.hasTrail)) return;
  firework.twoStage = false;
  firework.explode(particle, Firework::kSecondStageSparks, power * 0.5f);
}

// The same answer at the firework's own power, for a listener of fireworks that are not a
// show's slots (the engine's tests and benchmarks); the emitter must be a Firework.
inline void answerDeath(Particle& particle, Emitter<Particle>& emitter) {
  Firework& firework = static_cast<Firework&>(emitter);
  answerDeath(particle, firework, firework.power);
}

}  // namespace show_tuning
