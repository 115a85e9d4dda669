/*
 * Condenses the state of a show into readings that tests can compare. fingerprint feeds scalars,
 * slots and window values through one Hash in a fixed order, so the result depends on that order
 * as well as on the values. firstNonFinite walks the same pools and turns the first bad record
 * into text, while countParticles adds up the pool sizes. Pools are read only up to their current
 * counts.
 */
#include "support/ShowProbe.h"

#include <cmath>
#include <cstring>
#include <sstream>

#include "bridge/ofFFGLWindow.h"
#include "scene/App.h"

namespace show_probe {
namespace {

// Starts from a fixed state, so equal sequences of add calls give equal values. Each step is
// reversible for a given word: two states that differ stay different as long as the words added
// afterwards are the same.
class Hash {
 public:
  // One mixing step per value of up to eight bytes.
  template <typename T>
  void add(const T& value) {
    static_assert(sizeof(T) <= sizeof(uint64_t), "one word at a time");
    // Zeroed first because memcpy fills only sizeof(T) bytes, so a narrower value leaves no
    // indeterminate bytes. Copying bytes also makes 0.0 and -0.0 different inputs.
    uint64_t word = 0;
    std::memcpy(&word, &value, sizeof(T));
    state_ = (state_ ^ word) * 0x100000001B3ull;
    // Multiplication carries a difference only towards higher bits; this shift brings high bits
    // back down.
    state_ ^= state_ >> 29;
  }
  void add(const Vector3f& v) {
    add(v.x);
    add(v.y);
    add(v.z);
  }
  // Field by field: the gaps inside a record are never written and never read.
  void add(const Particle& p) {
    add(p.position);
    add(p.color);
    add(p.velocity);
    add(p.acceleration);
    add(p.previousPosition);
    add(p.life);
    add(p.age);
    add(p.hue);
    add(p.isSpark);
    add(p.hasTrail);
  }
  uint64_t value() const { return state_; }

 private:
  uint64_t state_ = 14695981039346656037ull;
};

bool finite(float value) { return std::isfinite(value); }
bool finite(double value) { return std::isfinite(value); }
bool finite(const Vector3f& v) { return finite(v.x) && finite(v.y) && finite(v.z); }

std::string describeRecord(const char* pool, int slot, int index, const Particle& p) {
  std::ostringstream text;
  text << "slot " << slot << " " << pool << " " << index << ": position (" << p.position.x << ", "
       << p.position.y << ", " << p.position.z << ") velocity (" << p.velocity.x << ", "
       << p.velocity.y << ", " << p.velocity.z << ") acceleration (" << p.acceleration.x << ", "
       << p.acceleration.y << ", " << p.acceleration.z << ") life " << p.life << " age " << p.age
       << " hue " << p.hue;
  return text.str();
}

bool recordFinite(const Particle& p) {
  return finite(p.position) && finite(p.velocity) && finite(p.acceleration) &&
         finite(p.previousPosition) && finite(p.life) && finite(p.age) && finite(p.hue);
}

}  // namespace

uint64_t fingerprint(App& app, ofFFGLWindow& window) {
  Hash hash;
  hash.add(app.shootTrigger.seen);
  hash.add(app.shootTrigger.value);
  hash.add(app.cameraZ);
  hash.add(app.skyFlash);
  hash.add(app.autoShoot);
  hash.add(app.nextSlot);
  hash.add(app.rotation);
  hash.add(app.orbitSpeed);
  hash.add(app.particleSize);
  hash.add(app.spawnRadius);
  hash.add(app.damping);
  hash.add(app.power);
  hash.add(app.randomness);
  hash.add(app.duration);
  hash.add(app.flashLevel);
  hash.add(app.shootTimer);
  hash.add(app.shootInterval);
  hash.add(app.shootIntervalDrawn);
  hash.add(app.orbitAngle);
  hash.add(app.blink);
  for (Firework& slot : app.slots) {
    hash.add(slot.spawnRadius);
    hash.add(slot.damping);
    hash.add(slot.power);
    hash.add(slot.randomness);
    hash.add(slot.duration);
    hash.add(slot.exploded);
    hash.add(slot.twoStage);
    hash.add(slot.blink);
    // The count goes in before the records, so the boundary between pools matters: two sparks and
    // one trail dot form another sequence than one spark and two trail dots, even if all three
    // records are identical.
    hash.add(slot.getParticleCount());
    for (int i = 0; i < slot.getParticleCount(); ++i) hash.add(slot.getParticleData()[i]);
    hash.add(slot.getTrailCount());
    for (int i = 0; i < slot.getTrailCount(); ++i) hash.add(slot.getTrailData()[i]);
  }
  hash.add(window.getFrameNumber());
  hash.add(window.getFrameRate());
  hash.add(window.getLastFrameTime());
  hash.add(window.getWindowSize().x);
  hash.add(window.getWindowSize().y);
  return hash.value();
}

std::string firstNonFinite(App& app) {
  std::ostringstream text;
  if (!finite(app.flashLevel)) text << "flashLevel = " << app.flashLevel;
  if (!finite(app.orbitAngle)) text << "orbitAngle = " << app.orbitAngle;
  if (!finite(app.shootTimer)) text << "shootTimer = " << app.shootTimer;
  if (!finite(app.shootInterval)) text << "shootInterval = " << app.shootInterval;
  // The pools are scanned only when these four scalars are finite.
  if (!text.str().empty()) return text.str();
  // Slots go in index order, sparks before trail dots, and the first hit ends the scan. Slot and
  // record numbers in the text count from 0.
  for (int s = 0; s < App::kSlotCount; ++s) {
    Firework& slot = app.slots[s];
    for (int i = 0; i < slot.getParticleCount(); ++i) {
      const Particle& p = slot.getParticleData()[i];
      if (!recordFinite(p)) return describeRecord("spark", s, i, p);
    }
    for (int i = 0; i < slot.getTrailCount(); ++i) {
      const Particle& p = slot.getTrailData()[i];
      if (!recordFinite(p)) return describeRecord("trail dot", s, i, p);
    }
  }
  return std::string();
}

ParticleCounts countParticles(App& app) {
  ParticleCounts counts;
  for (Firework& slot : app.slots) {
    counts.sparks += slot.getParticleCount();
    counts.trails += slot.getTrailCount();
  }
  return counts;
}

}  // namespace show_probe
