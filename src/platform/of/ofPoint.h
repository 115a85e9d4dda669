// The framework's point: three floats.
#pragma once

struct ofPoint {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;

  ofPoint() = default;
  ofPoint(float px, float py, float pz = 0.0f) : x(px), y(py), z(pz) {}
};
