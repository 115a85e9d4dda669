// The callbacks through which an emitter reports what happens to its particles.
#pragma once

template <typename Record>
class Emitter;

// A subscriber to emitters; the emitter calls these synchronously from its update, passing
// itself as its base type.
template <typename Record>
class ParticleListener {
 public:
  virtual ~ParticleListener() = default;

  // A particle outlived its lifetime; it is still in its slot during the call. The listener
  // may append particles to the emitter (they join the running update).
  virtual void particleDied(Record& particle, Emitter<Record>& emitter) = 0;

  // Part of the interface for emitters that report births; no emitter of ours calls it.
  virtual void particleSpawned(Record& particle, Emitter<Record>& emitter) = 0;

  // The emitter has no live particles left; fired at the end of every such update.
  virtual void emitterEmpty(Emitter<Record>& emitter) = 0;

  // A rocket (still live) has just burst; twoStage tells which kind of burst it made.
  virtual void rocketBurst(Record& particle, Emitter<Record>& emitter, bool twoStage) = 0;
};
