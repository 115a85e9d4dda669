// The base of every emitter: a pool of particles and the listeners told about them.
#pragma once

#include <vector>

#include "particles/ParticleListener.h"
#include "particles/ParticlePool.h"

// Owns its pool; listeners are held, not owned, each at most once, and cannot unsubscribe,
// so a listener must outlive every update of the emitter.
template <typename Record>
class Emitter {
 public:
  Emitter() = default;
  virtual ~Emitter() = default;

  // Room for n particles; the live ones are discarded. Storage failures throw bad_alloc.
  virtual void setMaxParticles(int n) { particles.allocate(n); }

  // Starts a new emission at (x, y, z), scene units.
  virtual void spawn(float x, float y, float z) = 0;

  // Advances every particle by dtMs milliseconds and fires the events.
  virtual void update(double dtMs) = 0;

  // Subscribes listener (not null) unless it already is.
  void addListener(ParticleListener<Record>* listener) {
    for (ParticleListener<Record>* present : listeners) {
      if (present == listener) return;
    }
    listeners.push_back(listener);
  }

  Record* getParticleData() { return particles.getData(); }      // live records, for the renderer
  int getParticleCount() const { return particles.getCount(); }  // number of live records
  int getParticleCapacity() const { return particles.getCapacity(); }  // records the pool holds

 protected:
  // Each walks the listeners in subscription order, reading the length before every call, so
  // a listener subscribed during a notification hears it too.
  void notifyParticleDied(Record& particle) {
    for (size_t i = 0; i < listeners.size(); ++i) listeners[i]->particleDied(particle, *this);
  }
  void notifyEmitterEmpty() {
    for (size_t i = 0; i < listeners.size(); ++i) listeners[i]->emitterEmpty(*this);
  }
  void notifyRocketBurst(Record& particle, bool twoStage) {
    for (size_t i = 0; i < listeners.size(); ++i) {
      listeners[i]->rocketBurst(particle, *this, twoStage);
    }
  }

  ParticlePool<Record> particles;                    // the emitter's main particles
  std::vector<ParticleListener<Record>*> listeners;  // subscribers in subscription order
};
