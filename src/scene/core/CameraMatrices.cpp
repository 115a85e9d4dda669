/*
 * Builds the camera's projection and model-view matrices from elementary column-major ones. All
 * the arithmetic is done in double and rounded to float once, as the last step, so rounding errors
 * do not build up through the products.
 */
#include "scene/core/CameraMatrices.h"

#include <cmath>

#include "scene/Lens.h"

namespace camera {
namespace {

using Exact = std::array<double, 16>;  // column-major, worked out in double

constexpr double kPi = 3.14159265358979323846;

Exact identity() {
  Exact m{};
  m[0] = m[5] = m[10] = m[15] = 1.0;
  return m;
}

// The result applies b to a point first and a second, so swapping the arguments changes the
// transform.
Exact multiply(const Exact& a, const Exact& b) {
  Exact product{};
  for (int column = 0; column < 4; ++column)
    for (int row = 0; row < 4; ++row) {
      double sum = 0.0;
      for (int k = 0; k < 4; ++k) sum += a[k * 4 + row] * b[column * 4 + k];
      product[column * 4 + row] = sum;
    }
  return product;
}

Exact translationZ(double z) {
  Exact m = identity();
  // Element 14 is column 3, row 2: the z offset.
  m[14] = z;
  return m;
}

// Rotation by degrees about the x axis, counter-clockwise looking down the axis.
Exact rotationX(double degrees) {
  const double c = std::cos(degrees * kPi / 180.0), s = std::sin(degrees * kPi / 180.0);
  Exact m = identity();
  m[5] = c;
  m[6] = s;
  m[9] = -s;
  m[10] = c;
  return m;
}

// Rotation by degrees about the y axis, counter-clockwise looking down the axis.
Exact rotationY(double degrees) {
  const double c = std::cos(degrees * kPi / 180.0), s = std::sin(degrees * kPi / 180.0);
  Exact m = identity();
  m[0] = c;
  m[2] = -s;
  m[8] = s;
  m[10] = c;
  return m;
}

Matrix rounded(const Exact& m) {
  Matrix out{};
  for (int i = 0; i < 16; ++i) out[i] = static_cast<float>(m[i]);
  return out;
}

}  // namespace

Matrix projection(double aspect) {
  using lens::kFarPlane;
  using lens::kNearPlane;
  const double halfAngle = lens::kFieldOfView / 2.0 * kPi / 180.0;
  const double depth = kFarPlane - kNearPlane;
  const double sine = std::sin(halfAngle);
  // Each of these would put a zero, an infinity or a NaN into the divisions below.
  if (depth == 0.0 || sine == 0.0 || aspect == 0.0 || !std::isfinite(aspect))
    return rounded(identity());
  const double cotangent = std::cos(halfAngle) / sine;
  Exact m{};
  m[0] = cotangent / aspect;
  m[5] = cotangent;
  // Depth runs from -1 at the near plane to 1 at the far one. With planes at 1 and 3, m[10] is -2
  // and m[14] is -3: z = -1 gives (2 - 3) / 1 = -1, and z = -3 gives (6 - 3) / 3 = 1.
  m[10] = -(kFarPlane + kNearPlane) / depth;
  m[11] = -1.0;
  m[14] = -2.0 * kNearPlane * kFarPlane / depth;
  return rounded(m);
}

// The rightmost factor acts first. The scene's origin is unmoved by both turns and ends up at z =
// cameraZ.
Matrix modelview(float cameraZ, float rotation, float orbitAngle) {
  return rounded(
      multiply(multiply(translationZ(cameraZ), rotationX(rotation)), rotationY(orbitAngle)));
}

}  // namespace camera
