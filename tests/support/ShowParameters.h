// The show's host parameter indices, in the order the plugin exports them.
#pragma once

#include "platform/ffgl/FFGL.h"

namespace show_parameters {

enum Parameter : FFUInt32 {
  kSpawnRadius = 0,
  kPower = 1,
  kRandomness = 2,
  kDuration = 3,
  kParticleSize = 4,
  kAutoShoot = 5,
  kShoot = 6,
  kRotation = 7,
  kOrbitSpeed = 8,
  kSkyFlash = 9,
  kBlink = 10,
  kParameterCount = 11,
};

}  // namespace show_parameters
