// What a show did in each frame, read around the frame from its slots and their events: rockets
// launched and burst, lit points a launch removed, and whether a launch would have found a slot.
// Subscribes to every slot of the App (which allocates, once, when it is made).
#pragma once

#include "particles/ParticleListener.h"
#include "scene/App.h"

// One frame of a show.
struct FrameEvents {
  int launches = 0;        // rockets launched
  int bursts = 0;          // rockets that burst (second stages are not counted)
  int pointsBefore = 0;    // points the frame before drew
  int mostCut = 0;         // the most live points one launch removed from its slot
  bool slotFree = true;    // before the frame, a launch would have found a slot to take
  int climbingBefore = 0;  // rockets climbing before the frame
};

class ShowWatch : public ParticleListener<Particle> {
 public:
  explicit ShowWatch(App& app);

  void before();        // just before a frame
  FrameEvents after();  // just after it

  void particleDied(Particle&, Emitter<Particle>&) override {}
  void particleSpawned(Particle&, Emitter<Particle>&) override {}
  void emitterEmpty(Emitter<Particle>&) override {}
  void rocketBurst(Particle&, Emitter<Particle>&, bool) override { ++bursts_; }

 private:
  App& app_;
  FrameEvents frame_;
  int bursts_ = 0;
  int turn_ = 0;
  int count_[App::kSlotCount] = {};
  bool climbing_[App::kSlotCount] = {};
  double age_[App::kSlotCount] = {};
};
