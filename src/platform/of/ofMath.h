// The framework's random number in a range.
#pragma once

#include "platform/runtime/Random.h"

// One of 32768 equally spaced values from min(a, b) up to but excluding max(a, b), drawn from
// the runtime's 15-bit generator; a == b answers a without drawing.
inline float ofRandom(float a, float b) {
  if (a == b) return a;
  const double low = a < b ? a : b;
  const double high = a < b ? b : a;
  const int r = runtime::randomNext();
  // The order of the operations is part of the law: a seeded show must round the same way.
  return static_cast<float>(low + r * (high - low) / 32768.0);
}
