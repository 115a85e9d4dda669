#include "particles/Firework.h"

#include <climits>
#include <cmath>

#if defined(__SSE2__) || defined(_M_X64) || (defined(_M_IX86_FP) && _M_IX86_FP >= 2)
#include <emmintrin.h>
#endif

#include "particles/FullValueHue.h"
#include "particles/NumericHelpers.h"
#include "particles/PackedColor.h"
#include "platform/of/ofMath.h"

namespace {

// The physics step with its per-frame factors computed once: dtf is dt rounded to float, k is
// 1 - damping * dt rounded to float (not clamped: a long frame reverses the acceleration).
// The order of the operations is part of the result.
#if defined(__SSE2__) || defined(_M_X64) || (defined(_M_IX86_FP) && _M_IX86_FP >= 2)
// The same single-precision operations, per component in the same order, three components at
// once. Each vector is read as 16 bytes from the record (Particle.h fixes the offsets); the
// fourth lane is the next field and is rewritten with its right value before the step ends:
// the colour lane of the position keeps the old word, velocity's spill into acceleration.x and
// acceleration's into previousPosition.x are overwritten by the stores that follow, and
// previousPosition's lands in the gap at bytes 52..55.
inline void advance(Particle& p, double dt, float dtf, float k) {
  float* const record = &p.position.x;
  float* const velocity = record + 4;           // byte 16
  float* const acceleration = record + 7;       // byte 28
  float* const previousPosition = record + 10;  // byte 40
  const __m128 pull = _mm_setr_ps(gravity.x, gravity.y, gravity.z, 0.0f);
  const __m128 xyz = _mm_castsi128_ps(_mm_setr_epi32(-1, -1, -1, 0));
  const __m128 dtv = _mm_set1_ps(dtf);
  const __m128 oldPosition = _mm_loadu_ps(record);  // with the colour word
  const __m128 a = _mm_loadu_ps(acceleration);
  // 2. velocity from the acceleration net of gravity; 3. position from the new velocity
  const __m128 v = _mm_add_ps(_mm_loadu_ps(velocity), _mm_mul_ps(_mm_sub_ps(a, pull), dtv));
  const __m128 moved = _mm_add_ps(oldPosition, _mm_mul_ps(v, dtv));
  _mm_storeu_ps(record, _mm_or_ps(_mm_and_ps(xyz, moved), _mm_andnot_ps(xyz, oldPosition)));
  _mm_storeu_ps(velocity, v);
  // 4. decay the thrust, never the velocity
  _mm_storeu_ps(acceleration, _mm_mul_ps(a, _mm_set1_ps(k)));
  // 1. remember where the particle was (last, as it also repairs previousPosition.x)
  _mm_storeu_ps(previousPosition, oldPosition);
  // 5. grow older
  p.age += dt;
}
#else
inline void advance(Particle& p, double dt, float dtf, float k) {
  // 1. remember where the particle was
  p.previousPosition = p.position;
  // 2. velocity from the acceleration net of gravity
  p.velocity.x = p.velocity.x + (p.acceleration.x - gravity.x) * dtf;
  p.velocity.y = p.velocity.y + (p.acceleration.y - gravity.y) * dtf;
  p.velocity.z = p.velocity.z + (p.acceleration.z - gravity.z) * dtf;
  // 3. position from the new velocity
  p.position.x = p.position.x + p.velocity.x * dtf;
  p.position.y = p.position.y + p.velocity.y * dtf;
  p.position.z = p.position.z + p.velocity.z * dtf;
  // 4. decay the thrust, never the velocity
  p.acceleration.x *= k;
  p.acceleration.y *= k;
  p.acceleration.z *= k;
  // 5. grow older
  p.age += dt;
}
#endif

inline float decayFactor(double damping, double dt) {
  return static_cast<float>(1.0 - damping * dt);
}

// Whether a spark dies in the coming step of dt: the test update makes after the step (its
// age then is age + dt, the same addition), taken before it. Trailing sparks die at half life.
inline bool diesInStep(const Particle& p, double dt) {
  const double limit = p.hasTrail ? p.life * 0.5 : p.life;
  return limit < p.age + dt;
}

// The colours of the hue last asked for: the records of a pool mostly share a handful of hues
// (a burst's sparks all have their rocket's), so the hue's own work is rarely repeated.
class HueCache {
 public:
  const FullValueHue& of(float hue) {
    // A NaN hue never compares equal and is simply prepared again each time.
    if (!(hue == cachedHue)) {
      cachedHue = hue;
      colors.set(hue);
    }
    return colors;
  }

 private:
  float cachedHue = NAN;
  FullValueHue colors;
};

// A spark's step of the burst phase: the physics, then its colour. flicker is the blink factor
// (1 without blink, which keeps alpha exactly the fade).
inline void stepSpark(Particle& p, double dt, float dtf, float k, float flicker, HueCache& hues) {
  advance(p, dt, dtf, k);
  // fade = 1 - (age / life)^7: near 1 for most of a life, steep at the end
  const float t = static_cast<float>(p.age / p.life);
  const float fade = 1.0f - floatPow(t, 7);
  const float alpha = flicker * fade;
  p.color = hues.of(p.hue).color(1.0 - fade * 0.5, alpha);
}

// Steps the sparks from index `begin` on that outlive this step, in pool order, and answers
// the index of the first that dies (or the count). No listener can run among them, so their
// blink factors (one per record, in order) are drawn in a batch ahead of each block: the same
// draws in the same order, with the generator kept out of the per-record work.
int stepSurvivors(ParticlePool<Particle>& sparks, Firework& firework, int begin, double dt,
                  float dtf, float k, HueCache& hues) {
  constexpr int BLOCK = 64;
  const int count = sparks.getCount();
  int i = begin;
  while (i < count) {
    const int blockEnd = count - i < BLOCK ? count : i + BLOCK;
    int end = i;
    while (end < blockEnd && !diesInStep(*sparks.getParticle(end), dt)) ++end;
    float flickers[BLOCK];
    const bool blink = firework.blink;
    for (int j = i; j < end; ++j) flickers[j - i] = blink ? ofRandom(0.1f, 1.0f) : 1.0f;
    for (int j = i; j < end; ++j) {
      Particle& p = *sparks.getParticle(j);
      stepSpark(p, dt, dtf, k, flickers[j - i], hues);
      // A record that stays is in its final slot (only later slots are refilled), so its
      // dot comes in the same order and with the same contents as in a pass after the loop.
      if (p.hasTrail) firework.emitTrail(p);
    }
    i = end;
    if (end < blockEnd) break;
  }
  return i;
}

}  // namespace

void Firework::setMaxParticles(int n) {
  particles.allocate(n);
  // A trail capacity beyond int fails like any request too large for the size type.
  trails.allocate(n > INT_MAX / 2 ? -1 : 2 * n);
}

Particle* Firework::addParticle(Vector3f position, Vector3f velocity, Vector3f acceleration,
                                float life) {
  Particle* p = particles.add(Particle());
  if (p == nullptr) return nullptr;
  p->previousPosition = position;
  p->position = position;
  p->acceleration = acceleration;
  p->velocity = velocity;
  p->life = life;
  p->age = 0.0;
  return p;
}

void Firework::spawn(float x, float y, float z) {
  // 1. the last show of this firework vanishes; its trail dots fade out on their own
  particles.clear();
  // 2.-5. draws in this order: burst kind, direction, upward thrust, life
  twoStage = ofRandom(0.0f, 100.0f) > 50.0f;
  const float theta = ofRandom(0.0f, 6.2831855f);
  const float thrustX = spawnRadius * floatCos(theta);
  const float thrustY = ofRandom(20.0f, 30.0f);
  const float thrustZ = spawnRadius * floatSin(theta);
  const float life = ofRandom(1.0f, 1.5f);
  // 6. the rocket, at rest
  Particle* rocket = addParticle(Vector3f(x, y, z), Vector3f(0.0f, 0.0f, 0.0f),
                                 Vector3f(thrustX, thrustY, thrustZ), life);
  if (rocket == nullptr) return;
  rocket->isSpark = false;
  rocket->hasTrail = true;
  // 7. about 70 % warm hues (311..431, wrapped to 311..360 and 0..71), else blues and violets
  float hue;
  if (ofRandom(0.0f, 100.0f) > 30.0f) {
    hue = wrapAngle(ofRandom(311.0f, 431.0f), 360.0f);
  } else {
    hue = wrapAngle(ofRandom(200.0f, 270.0f), 360.0f);
  }
  rocket->hue = hue;
  rocket->color = hsvaToColor(hue, 1.0, 1.0, 1.0);
  exploded = false;
}

void Firework::stepParticle(Particle& p, double dt, double damping) {
  advance(p, dt, static_cast<float>(dt), decayFactor(damping, dt));
}

void Firework::explode(Particle& source, int count, float power) {
  // The source may be a record of this pool: take what the sparks inherit first.
  const Vector3f origin = source.position;
  const Vector3f inherited = source.velocity * 0.5f;
  const int hue = static_cast<int>(source.hue);
  const uint32_t color = hsvaToColor(hue, 1.0, 1.0, 1.0);
  exploded = true;

  const int begin = particles.getCount();
  const int room = particles.getCapacity() - begin;
  const int end = begin + (count < 0 ? 0 : count > room ? room : count);
  for (int i = begin; i < end; ++i) {
    Particle& spark = *particles.getParticle(i);
    spark.position = origin;
    spark.previousPosition = origin;
    // A direction in the cube, drawn z first, then y, then x.
    const float dz = ofRandom(-1.0f, 1.0f);
    const float dy = ofRandom(-1.0f, 1.0f);
    const float dx = ofRandom(-1.0f, 1.0f);
    const float strength = (ofRandom(0.5f, 2.0f) * randomness + 1.0f) * power;
    spark.acceleration = Vector3f(dx, dy, dz).normalize() * strength;
    spark.hasTrail = twoStage;
    spark.isSpark = true;
    spark.velocity = inherited;
    spark.life = ofRandom(0.5f, 2.0f) * duration;
    spark.age = 0.0;
    spark.hue = static_cast<float>(hue);
    spark.color = color;
  }
  particles.setCount(end);
}

void Firework::emitTrail(Particle& source) {
  Particle* dot = trails.add(source);
  if (dot == nullptr) return;
  dot->acceleration = Vector3f(0.0f, 0.0f, 0.0f);
  dot->velocity = source.velocity * 0.3f;
  dot->age = 0.0;
  dot->life = 0.2;
  dot->isSpark = false;
  dot->hasTrail = false;
}

void Firework::update(double dtMs) {
  const double dt = dtMs * 0.001;
  const float dtf = static_cast<float>(dt);
  const float k = decayFactor(damping, dt);

  if (!exploded && particles.getCount() > 0) {
    // Rocket phase: climb under the slower-decaying thrust, one trail dot per update, and
    // burst on the way down or at the end of life. The rocket's colour stays as launched.
    Particle& rocket = *particles.getParticle(0);
    advance(rocket, dt, dtf, decayFactor(damping * 0.1, dt));
    emitTrail(rocket);
    if (rocket.velocity.y < 0.0f || rocket.life < rocket.age) {
      const bool twoStageBurst = twoStage;
      explode(rocket, twoStageBurst ? 10 : 2000, power);
      notifyRocketBurst(rocket, twoStageBurst);
    }
  } else {
    // Burst phase. The count is read again after every death and a filled hole is visited
    // again, so sparks a listener appends from particleDied are stepped in this same update.
    HueCache hues;
    int i = 0;
    while (true) {
      i = stepSurvivors(particles, *this, i, dt, dtf, k, hues);
      if (i >= particles.getCount()) break;
      // Record i dies in this step: it is stepped and coloured like the others, then the
      // listeners hear of it while it is still in its slot.
      Particle& p = *particles.getParticle(i);
      const float flicker = blink ? ofRandom(0.1f, 1.0f) : 1.0f;
      stepSpark(p, dt, dtf, k, flicker, hues);
      notifyParticleDied(p);
      if (!particles.remove(i)) ++i;
    }
  }

  // Trail dots, in both phases; they fire no events. A dot starts white and opaque and turns
  // to its full hue as it becomes transparent: f = 1 - age / life; saturation 1 - f is taken in
  // double, where it is exact.
  HueCache dotHues;
  for (int j = 0; j < trails.getCount(); ++j) {
    Particle& q = *trails.getParticle(j);
    advance(q, dt, dtf, k);
    const float f = static_cast<float>(1.0 - q.age / q.life);
    q.color = dotHues.of(q.hue).color(1.0 - static_cast<double>(f), f);
    if (q.life < q.age && trails.remove(j)) --j;
  }

  if (particles.getCount() == 0 && trails.getCount() == 0) notifyEmitterEmpty();
}
