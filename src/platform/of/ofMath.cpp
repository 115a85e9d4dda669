#include "platform/of/ofMath.h"

#include "platform/runtime/Random.h"

float ofRandom(float a, float b) {
  if (a == b) return a;
  const double low = a < b ? a : b;
  const double high = a < b ? b : a;
  const int r = runtime::randomNext();
  // The order of the operations is part of the law: a seeded show must round the same way.
  return static_cast<float>(low + r * (high - low) / 32768.0);
}
