// Single-precision numeric helpers of the particle engine.
//
// Sine, cosine and square root are the C library's double-precision functions applied to the
// float argument and rounded back to float, so every target rounds them the same way.
#pragma once

#include <cmath>

// Sine of an angle in radians, single precision.
inline float floatSin(float radians) {
  return static_cast<float>(std::sin(static_cast<double>(radians)));
}

// Cosine of an angle in radians, single precision.
inline float floatCos(float radians) {
  return static_cast<float>(std::cos(static_cast<double>(radians)));
}

// Square root, single precision (correctly rounded, like the double root rounded to float).
inline float floatSqrt(float value) {
  return static_cast<float>(std::sqrt(static_cast<double>(value)));
}

// x to the integer power n by repeated squaring, every product rounded to float: x^7 is
// (x * x^2) * x^4. A negative n gives 1 / x^|n|; n = 0 gives 1.
inline float floatPow(float x, int n) {
  // Widened before negating so that the most negative int has a magnitude too.
  unsigned int e = n < 0 ? 0u - static_cast<unsigned int>(n) : static_cast<unsigned int>(n);
  float result = 1.0f;
  float square = x;
  // Unrolled, a constant exponent becomes the bare chain of products (x^7: four of them).
#pragma GCC unroll 32
  for (; e != 0u; e >>= 1) {
    if (e & 1u) result *= square;
    square *= square;
  }
  return n < 0 ? 1.0f / result : result;
}

// Brings value into one period: subtract period while above it, then add it while below 0.
// A value equal to the period is returned unchanged. Used for hues in degrees (period 360).
inline float wrapAngle(float value, float period) {
  while (value > period) value -= period;
  while (value < 0.0f) value += period;
  return value;
}
