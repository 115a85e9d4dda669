// The show's host parameter indices, in the order the plugins export them, and the ranges of
// their fields.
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
  kParameterCount = 11,  // the parameters of both modules
  kLaunchOnBeat = 11,    // the FFGL 2 module's group "Beat"
  kBurstOnBeat = 12,
  kAudio = 13,  // the FFGL 2 module's group "Audio": the FFT bins
  kLaunchOnAudio = 14,
  kSensitivity = 15,
  kAudioBand = 16,
  kBurstOnAudio = 17,
  kScaleToOutput = 18,        // the FFGL 2 module's group "Output"
  kFFGL2ParameterCount = 19,  // every parameter of the FFGL 2 module
};

// A field's range in its own units; switches, the trigger and the buffer span 0..1, the option
// its elements' values.
struct FieldRange {
  float min;
  float max;
};

// As App declares them: FFGL 1.5 hosts send 0..1 across each range, FFGL 2 hosts the values.
constexpr FieldRange kRanges[kFFGL2ParameterCount] = {
    {2.0f, 25.0f}, {10.0f, 70.0f}, {0.0f, 1.0f},    {1.0f, 5.0f},      {5.0f, 130.0f},
    {0.0f, 1.0f},  {0.0f, 1.0f},   {-90.0f, 90.0f}, {-180.0f, 180.0f}, {0.0f, 1.0f},
    {0.0f, 1.0f},  {0.0f, 1.0f},   {0.0f, 1.0f},    {0.0f, 1.0f},      {0.0f, 1.0f},
    {0.0f, 1.0f},  {0.0f, 3.0f},   {0.0f, 1.0f},    {0.0f, 1.0f},
};

// The 0..1 value an FFGL 1.5 host sends for a field value (-9 degrees of "rotation" is 0.45).
inline float normalized(Parameter parameter, float value) {
  const FieldRange& range = kRanges[parameter];
  return static_cast<float>((static_cast<double>(value) - range.min) /
                            (static_cast<double>(range.max) - range.min));
}

}  // namespace show_parameters
