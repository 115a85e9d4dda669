// A plain three-float vector: positions, velocities and accelerations of particles.
#pragma once

#include "particles/NumericHelpers.h"

// Three float32 components, 12 bytes without gaps; every operation rounds each component to
// single precision, so results are the same on every target.
struct Vector3f {
  float x;  // scene units along x
  float y;  // scene units along y, up
  float z;  // scene units along z

  Vector3f() = default;  // leaves the components unset; every user sets them before reading
  constexpr Vector3f(float x, float y, float z) : x(x), y(y), z(z) {}

  // Scales to unit length in place. A zero vector has no direction; it becomes straight up,
  // (0, 1, 0), rather than three NaNs.
  Vector3f& normalize() {
    const float length = floatSqrt(x * x + y * y + z * z);
    if (length == 0.0f) {
      x = 0.0f;
      y = 1.0f;
      z = 0.0f;
      return *this;
    }
    const float k = 1.0f / length;
    x *= k;
    y *= k;
    z *= k;
    return *this;
  }

  // Multiplies every component by s in place.
  Vector3f& operator*=(float s) {
    x *= s;
    y *= s;
    z *= s;
    return *this;
  }

  // Adds another vector in place.
  Vector3f& operator+=(const Vector3f& other) {
    x += other.x;
    y += other.y;
    z += other.z;
    return *this;
  }

  // This vector with every component multiplied by s.
  Vector3f operator*(float s) const { return Vector3f(x * s, y * s, z * s); }

  // The component-wise difference this - other.
  Vector3f operator-(const Vector3f& other) const {
    return Vector3f(x - other.x, y - other.y, z - other.z);
  }
};

static_assert(sizeof(Vector3f) == 12, "Vector3f must be three packed floats");
