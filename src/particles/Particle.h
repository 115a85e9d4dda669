// One point of light of the show: a rocket, a spark of a burst or a dot of a trail.
//
// The record doubles as the renderer's interleaved vertex layout: 3 floats of position at
// byte 0, 4 colour bytes at byte 12, stride 80. The offsets are an interface, checked below.
#pragma once

#include <cstddef>
#include <cstdint>

#include "particles/Vector3f.h"

// A plain 80-byte record; constructing one leaves every field unset.
struct Particle {
  Vector3f position;          // scene units; the renderer's vertex position
  uint32_t color;             // packed RGBA word (PackedColor.h); the renderer's vertex colour
  Vector3f velocity;          // scene units per second
  Vector3f acceleration;      // scene units per second squared, before gravity
  Vector3f previousPosition;  // position before the most recent physics step
  // Bytes 52..55 are an alignment gap, never read. alignas keeps life on an 8-byte boundary
  // even where double is only 4-aligned inside records.
  alignas(8) double life;  // lifetime in seconds
  double age;              // seconds since the particle was made
  float hue;               // degrees, 0 up to 360
  bool isSpark;            // made by a burst
  bool hasTrail;           // leaves one trail dot per update and dies at half its life
  // Bytes 78..79 are the tail gap up to the stride, never read.
};

static_assert(sizeof(Particle) == 80, "the renderer's stride is 80 bytes");
static_assert(offsetof(Particle, position) == 0, "vertex position at byte 0");
static_assert(offsetof(Particle, color) == 12, "vertex colour at byte 12");
static_assert(offsetof(Particle, velocity) == 16, "record layout");
static_assert(offsetof(Particle, acceleration) == 28, "record layout");
static_assert(offsetof(Particle, previousPosition) == 40, "record layout");
static_assert(offsetof(Particle, life) == 56, "record layout");
static_assert(offsetof(Particle, age) == 64, "record layout");
static_assert(offsetof(Particle, hue) == 72, "record layout");
static_assert(offsetof(Particle, isSpark) == 76, "record layout");
static_assert(offsetof(Particle, hasTrail) == 77, "record layout");
static_assert(sizeof(bool) == 1, "the flags are one byte each");
