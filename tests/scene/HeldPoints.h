// Points a test places in a show that holds still: a slot whose rocket is out of sight and does
// not burst, and sparks at rest where the test puts them, of a colour the update keeps; and the
// point-size rule worked back to the place where a point has a given size.
#pragma once

#include <cmath>

#include "particles/Firework.h"
#include "particles/PackedColor.h"

namespace held_points {

constexpr float kBehindTheEye = 100.0f;  // a z the camera, at z = 65, does not see

// Makes the slot hold points the test places. Its record 0, the rocket while the slot has not
// burst, is put behind the eye with no thrust, so it neither shows nor bursts; so are the trail
// dots it leaves.
inline void holdSlot(Firework& slot, bool exploded, bool twoStage) {
  slot.spawn(0.0f, 0.0f, 0.0f);
  Particle& rocket = *slot.getParticleData();
  rocket.position = rocket.previousPosition = Vector3f(0.0f, 0.0f, kBehindTheEye);
  rocket.velocity = rocket.acceleration = Vector3f(0.0f, 0.0f, 0.0f);
  rocket.life = 100.0;
  slot.exploded = exploded;
  slot.twoStage = twoStage;
}

// A spark at rest at (x, y, z); at (0, 0, z), on the view axis, it shows at the middle of the
// frame. Its colour is the one a spark of this hue gets at the start of its life, so it is the
// same whether or not the update recolours it.
inline Particle& placePoint(Firework& slot, float z, float hue, float x = 0.0f, float y = 0.0f) {
  Particle& p = *slot.addParticle(Vector3f(x, y, z), Vector3f(0.0f, 0.0f, 0.0f),
                                  Vector3f(0.0f, 0.0f, 0.0f), 100.0f);
  p.hue = hue;
  p.isSpark = true;
  p.hasTrail = false;
  p.color = hsvaToColor(hue, 0.5, 1.0, 1.0);
  return p;
}

// The z on the view axis where a point of pointSize is drawn pixels wide, by the point-size rule:
// size x sqrt(1 / (1 + 0.01 d^2)) pixels at distance d from the eye.
inline float zForPixelSize(float pointSize, float pixels) {
  const float ratio = pointSize / pixels;
  return 65.0f - std::sqrt(ratio * ratio - 1.0f) * 10.0f;
}

}  // namespace held_points
