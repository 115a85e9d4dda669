#include "particles/Firework.h"

#include <climits>
#include <cmath>

#include "particles/BlockKernels.h"
#include "particles/FullValueHue.h"
#include "particles/NumericHelpers.h"
#include "particles/PackedColor.h"
#include "particles/PointVertex.h"
#include "platform/of/ofMath.h"
#include "platform/runtime/Random.h"

namespace {

// The physics step with its per-frame factors computed once: dtf is dt rounded to float, k is
// 1 - damping * dt rounded to float (not clamped: a long frame reverses the acceleration).
// The order of the operations is part of the result.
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

inline float decayFactor(double damping, double dt) {
  return static_cast<float>(1.0 - damping * dt);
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

// The kernels' step for the blocks that start at records[begin]: the hue of that record, when
// it has words of its own. False when it has not (a hue that is not finite).
bool prepareBlocks(BlockStep& step, const Particle* records, int begin, HueCache& hues) {
  const float hue = records[begin].hue;
  const FullValueHue& colors = hues.of(hue);
  if (colors.isGeneral()) return false;
  step.hue = hue;
  step.words = colors.words();
  return true;
}

// Steps the burst-phase records from begin on the fast way as far as whole blocks go (see
// BlockKernels.h), writing their vertices to the pool's array when there is one, and answers
// where the scalar loop takes over. The trailing records among them stay in their slots, so
// their dots, made afterwards, come in the order and with the contents the scalar loop gives
// them.
int stepSparkBlocks(const BlockKernels* kernels, ParticlePool<Particle>& sparks, Firework& firework,
                    int begin, BlockStep& step, HueCache& hues, PointVertex* vertices) {
  const int count = sparks.getCount();
  if (kernels == nullptr || count - begin < kernels->width) return begin;
  Particle* const records = sparks.getData();
  if (!prepareBlocks(step, records, begin, hues)) return begin;
  // The generator in use now, read and written by the kernel within this call.
  uint32_t* const blinkState = firework.blink ? &runtime::currentRandomGenerator().state : nullptr;
  const BlockRun run = kernels->stepSparks(records, begin, count, step, blinkState, vertices);
  for (int i = begin; run.trailing && i < run.end; ++i) {
    if (records[i].hasTrail) firework.emitTrail(records[i]);
  }
  return run.end;
}

// The same for trail dots.
int stepDotBlocks(const BlockKernels* kernels, ParticlePool<Particle>& dots, int begin,
                  BlockStep& step, HueCache& hues, PointVertex* vertices) {
  const int count = dots.getCount();
  if (kernels == nullptr || count - begin < kernels->width) return begin;
  Particle* const records = dots.getData();
  if (!prepareBlocks(step, records, begin, hues)) return begin;
  return kernels->stepDots(records, begin, count, step, vertices);
}

// The vertices of every live record of a pool, when it has an array for them.
void packLive(const ParticlePool<Particle>& pool, PointVertex* vertices) {
  if (vertices != nullptr) packPointVertices(pool.getData(), pool.getCount(), vertices);
}

}  // namespace

bool Firework::setUpdatePath(UpdatePath path) {
  if (!isUpdatePathAvailable(path)) return false;
  updatePath = path;
  return true;
}

void Firework::setMaxParticles(int n) {
  // The arrays named for the next update were sized for the old capacities.
  nextVertices = VertexDestination();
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
  burstRequested = false;
  requestedPowerScale = 1.0f;
  lifeHeld = false;
  // 2.-5. draws in this order: burst kind, direction, upward thrust, life
  twoStage = ofRandom(0.0f, 100.0f) > 50.0f;
  const float theta = ofRandom(0.0f, 6.2831855f);
  const float thrustX = spawnRadius * floatCos(theta);
  const float thrustY = ofRandom(20.0f, 30.0f);
  const float thrustZ = spawnRadius * floatSin(theta);
  const float life = ofRandom(kLeastRocketLife, kMostRocketLife);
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

void Firework::requestBurst(float powerScale) {
  if (!isClimbing()) return;
  burstRequested = true;
  requestedPowerScale = powerScale;
}

void Firework::setRocketLife(double seconds) {
  if (!isClimbing()) return;
  particles.getParticle(0)->life = seconds;
  lifeHeld = true;
}

bool Firework::burstsAtRocketStep(const Particle& rocket) const {
  // A rocket whose life is held does not burst on the way down, so it bursts when its owner
  // meant it to, whatever thrust it drew.
  const bool falling = rocket.velocity.y < 0.0f && !lifeHeld;
  return burstRequested || falling || rocket.life < rocket.age;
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
  // The vertices are written for this update alone (see setVertexDestination).
  const VertexDestination vertices = nextVertices;
  nextVertices = VertexDestination();
  const double dt = dtMs * 0.001;
  const float dtf = static_cast<float>(dt);
  const float k = decayFactor(damping, dt);
  // Whole blocks in which nothing dies go to the kernels of the update path, when it has them;
  // the loops below take every other record, one at a time, and are the reference.
  const BlockKernels* const kernels = blockKernelsOf(updatePath);
  BlockStep step = {dt, dtf, k, gravity, 0.0f, {}};

  if (!exploded && particles.getCount() > 0) {
    // Rocket phase: climb under the slower-decaying thrust, one trail dot per update, and
    // burst on the way down or at the end of life. The rocket's colour stays as launched.
    Particle& rocket = *particles.getParticle(0);
    advance(rocket, dt, dtf, decayFactor(damping * 0.1, dt));
    emitTrail(rocket);
    if (burstsAtRocketStep(rocket)) {
      const bool twoStageBurst = twoStage;
      // A scale of exactly 1 leaves the power's bits as they are.
      const float burstPower = burstRequested ? power * requestedPowerScale : power;
      burstRequested = false;
      explode(rocket, twoStageBurst ? kTwoStageSparks : kSingleStageSparks, burstPower);
      notifyRocketBurst(rocket, twoStageBurst);
    }
    // The rocket, and the sparks of its burst, which are drawn this frame before their first
    // step.
    packLive(particles, vertices.sparks);
  } else {
    HueCache hues;
    // Burst phase. The count is read on every pass and a filled hole is visited again, so
    // sparks a listener appends from particleDied are stepped in this same update.
    for (int i = 0; i < particles.getCount(); ++i) {
      i = stepSparkBlocks(kernels, particles, *this, i, step, hues, vertices.sparks);
      if (i == particles.getCount()) break;
      // blink draws one factor per particle per update, in pool order. Drawing it before the
      // step changes nothing (no other draw can come between) and leaves the call few values
      // to keep across it; without blink the factor 1 keeps alpha exactly the fade.
      const float flicker = blink ? ofRandom(kBlinkLow, kBlinkHigh) : 1.0f;
      Particle& p = *particles.getParticle(i);
      advance(p, dt, dtf, k);
      // fade = 1 - (age / life)^7: near 1 for most of a life, steep at the end
      const float t = static_cast<float>(p.age / p.life);
      const float fade = 1.0f - floatPow(t, 7);
      const float alpha = flicker * fade;
      p.color = hues.of(p.hue).color(1.0 - fade * 0.5, alpha);
      const double limit = p.hasTrail ? p.life * 0.5 : p.life;
      if (limit < p.age) {
        notifyParticleDied(p);
        if (particles.remove(i)) --i;
        continue;
      }
      // A record that stays is in its final slot (only later slots are refilled), so its vertex
      // is final too, and its dot comes in the same order and with the same contents as in a
      // pass after the loop.
      if (vertices.sparks != nullptr) writePointVertex(p, vertices.sparks[i]);
      if (p.hasTrail) emitTrail(p);
    }
  }

  // Trail dots, in both phases; they fire no events. A dot starts white and opaque and turns
  // to its full hue as it becomes transparent: f = 1 - age / life; saturation 1 - f is taken in
  // double, where it is exact.
  HueCache dotHues;
  for (int j = 0; j < trails.getCount(); ++j) {
    j = stepDotBlocks(kernels, trails, j, step, dotHues, vertices.trails);
    if (j == trails.getCount()) break;
    Particle& q = *trails.getParticle(j);
    advance(q, dt, dtf, k);
    const float f = static_cast<float>(1.0 - q.age / q.life);
    q.color = dotHues.of(q.hue).color(1.0 - static_cast<double>(f), f);
    if (q.life < q.age) {
      if (trails.remove(j)) --j;
    } else if (vertices.trails != nullptr) {
      writePointVertex(q, vertices.trails[j]);
    }
  }

  if (particles.getCount() == 0 && trails.getCount() == 0) {
    notifyEmitterEmpty();
    // Whatever a listener launched meanwhile is drawn this frame.
    packLive(particles, vertices.sparks);
    packLive(trails, vertices.trails);
  }
}
