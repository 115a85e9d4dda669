// One rocket and everything that comes of it: climb, burst, sparks, trail dots.
#pragma once

#include "particles/Emitter.h"
#include "particles/Particle.h"
#include "particles/ParticlePool.h"
#include "particles/UpdatePath.h"
#include "particles/Vector3f.h"
#include "particles/VertexDestination.h"

// Subtracted from every particle's acceleration in each physics step: a pull of 6.05 scene
// units per second squared towards -y.
inline constexpr Vector3f gravity{0.0f, 6.05f, 0.0f};

// The rocket and its sparks live in `particles` (the rocket always in record 0 until it dies);
// the trail dots in a second pool of twice the capacity. Random numbers are drawn with
// ofRandom in the order the steps below name them, so a seeded show replays exactly.
//
// States: idle (no particles), climbing (not exploded, rocket in record 0), burst (exploded,
// sparks live). The trail pool drains on its own in every state.
class Firework : public Emitter<Particle> {
 public:
  static constexpr int kSingleStageSparks = 2000;  // sparks of a single-stage burst
  static constexpr int kTwoStageSparks = 10;       // trailing sparks of a two-stage burst
  // Sparks of a second stage: what an owner that answers a trailing spark's death with explode
  // makes of it (the show does, at half the power).
  static constexpr int kSecondStageSparks = 70;
  // The life spawn draws for a rocket lies from the first to the second, seconds.
  static constexpr float kLeastRocketLife = 1.0f;
  static constexpr float kMostRocketLife = 1.5f;

  Firework() = default;
  ~Firework() override = default;

  // Room for n sparks and 2n trail dots; both pools lose their live records.
  void setMaxParticles(int n) override;

  // Launches a rocket at (x, y, z), discarding live sparks (trail dots fade out as usual).
  // Without capacity the firework stays idle.
  void spawn(float x, float y, float z) override;

  // Advances everything by dtMs milliseconds: the rocket climbs and bursts, sparks fade and
  // die (particleDied before each leaves its slot), trail dots age; emitterEmpty when both
  // pools are empty afterwards. Writes the vertices of the records it leaves live where
  // setVertexDestination named before it, and none without.
  void update(double dtMs) override;

  // Names where the next update writes the vertex of each record it leaves live, as it steps
  // the record (records that burst appends without a step, as it appends them): the update
  // after it writes none unless it is named again. setMaxParticles forgets it.
  void setVertexDestination(const VertexDestination& destination) { nextVertices = destination; }

  // Writes up to count sparks (cut to the free room) at source's position, inheriting half its
  // velocity and its hue truncated to whole degrees; they trail when twoStage is set.
  void explode(Particle& source, int count, float power);

  // Whether a rocket is climbing: launched and not burst yet.
  bool isClimbing() const { return !exploded && particles.getCount() > 0; }
  // Seconds the climbing rocket has flown; 0 when none climbs.
  double rocketAge() const { return isClimbing() ? particles.getParticle(0)->age : 0.0; }
  // Seconds after its launch at which the climbing rocket bursts at the latest; 0 when none.
  double rocketLife() const { return isClimbing() ? particles.getParticle(0)->life : 0.0; }

  // Makes the next update burst the climbing rocket after its step, where it has reached then,
  // into the sparks its own burst would make (the same draws in the same order), their strength
  // scaled by powerScale. Nothing when no rocket climbs; a spawn forgets it.
  void requestBurst(float powerScale = 1.0f);

  // Gives the climbing rocket a life of `seconds` after its launch, in place of the one spawn
  // drew, and keeps it from bursting before that life ends when it stops rising: it bursts when
  // the life ends, or earlier on requestBurst. Nothing when no rocket climbs.
  void setRocketLife(double seconds);

  // Appends a particle of age 0 and the given life in seconds; colour, hue and flags are left
  // to the caller. Null when the pool is full.
  Particle* addParticle(Vector3f position, Vector3f velocity, Vector3f acceleration, float life);

  // Adds one trail dot copied from source: 0.2 s life, 0.3 of its velocity, no acceleration.
  // Not made when the trail pool is full.
  void emitTrail(Particle& source);

  // One semi-implicit Euler step of dt seconds; acceleration decays by damping per second.
  void stepParticle(Particle& p, double dt, double damping);

  Particle* getTrailData() { return trails.getData(); }    // live trail dots, for the renderer
  int getTrailCount() const { return trails.getCount(); }  // number of live trail dots
  int getTrailCapacity() const { return trails.getCapacity(); }  // trail dots the pool holds

  // Makes update walk the records the given way (every way gives the same bits); false, with
  // the path unchanged, when it is not available. A firework starts on fastestUpdatePath().
  bool setUpdatePath(UpdatePath path);
  UpdatePath getUpdatePath() const { return updatePath; }  // the way update walks the records

  float spawnRadius = 3.0f;  // horizontal size of a rocket's initial acceleration, units/s^2
  float damping = 0.1f;      // acceleration decay per second; rockets use a tenth of it
  float power = 70.0f;       // strength of a rocket's burst, units/s^2
  float randomness = 1.0f;   // spread of spark strengths
  float duration = 3.0f;     // scale of spark lifetimes, seconds
  bool exploded = false;     // the rocket has burst; set by explode, cleared by spawn
  bool twoStage = true;      // the coming burst is two-stage; drawn by spawn
  bool blink = true;         // sparks flicker; set by the owner

 protected:
  ParticlePool<Particle> trails;  // trail dots; capacity twice that of particles

 private:
  bool burstsAtRocketStep(const Particle& rocket) const;

  UpdatePath updatePath = fastestUpdatePath();  // the way update walks the records
  VertexDestination nextVertices;               // where the next update writes vertices
  bool burstRequested = false;                  // the next rocket step bursts the rocket
  float requestedPowerScale = 1.0f;             // the requested burst's strength over `power`
  bool lifeHeld = false;  // the rocket bursts at the end of its life only, or on request
};
