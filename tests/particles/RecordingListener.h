// A listener that writes down what it hears, for the engine's tests.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "particles/Emitter.h"
#include "particles/Particle.h"

// Counts each listener call and, given a log, appends a line for it; optional hooks then let a
// test act from inside a death or an empty call. Listeners with different names can share one log,
// which shows the order of calls across them.
class RecordingListener : public ParticleListener<Particle> {
 public:
  explicit RecordingListener(std::string name = "", std::vector<std::string>* log = nullptr)
      : name(std::move(name)), log(log) {}

  void particleDied(Particle& particle, Emitter<Particle>& emitter) override {
    // Counted and logged before the hook, so calls that the hook sets off are recorded after this
    // one.
    ++deaths;
    write("died");
    if (onDied) onDied(particle, emitter);
  }
  void particleSpawned(Particle&, Emitter<Particle>&) override {
    ++spawned;
    write("spawned");
  }
  void emitterEmpty(Emitter<Particle>& emitter) override {
    ++empties;
    write("empty");
    if (onEmpty) onEmpty(emitter);
  }
  void rocketBurst(Particle& particle, Emitter<Particle>& emitter, bool twoStage) override {
    ++bursts;
    lastBurstTwoStage = twoStage;
    countAtBurst = emitter.getParticleCount();
    // Compares addresses, so an equal copy of record 0 gives false.
    burstParticleIsRecordZero = &particle == emitter.getParticleData();
    write(twoStage ? "burst 2" : "burst 1");
  }

  int deaths = 0;
  int spawned = 0;
  int empties = 0;
  int bursts = 0;
  bool lastBurstTwoStage = false;
  int countAtBurst = -1;                   // particles live when rocketBurst came
  bool burstParticleIsRecordZero = false;  // rocketBurst was given record 0
  std::function<void(Particle&, Emitter<Particle>&)> onDied;  // runs inside particleDied
  std::function<void(Emitter<Particle>&)> onEmpty;            // runs inside emitterEmpty

 private:
  void write(const char* event) {
    if (log != nullptr) log->push_back(name + " " + event);
  }

  std::string name;
  // Not owned: it must outlive the calls; null turns logging off.
  std::vector<std::string>* log;
};
