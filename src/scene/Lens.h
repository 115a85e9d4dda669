// How the show is seen, the same through every renderer: the camera's lens and the way a point
// sprite shrinks with its distance from the eye.
#pragma once

namespace lens {

constexpr double kFieldOfView = 45.0;  // vertical, degrees
constexpr double kNearPlane = 0.1;     // scene units
constexpr double kFarPlane = 500.0;    // scene units

// A point of size s at eye distance d is drawn s * sqrt(1 / (c + l * d + q * d * d)) pixels wide:
// constant c, linear l, quadratic q.
constexpr float kPointAttenuation[3] = {1.0f, 0.0f, 0.01f};

}  // namespace lens
