// The block kernels of the burst-phase and trail loops of Firework::update, one set per
// instruction set, each built in its own source with that instruction set's flags.
#pragma once

#include <cstdint>

#include "particles/HueWords.h"
#include "particles/Particle.h"
#include "particles/PointVertex.h"
#include "particles/UpdatePath.h"
#include "particles/Vector3f.h"

// The bounds of a spark's blink factor, U(kBlinkLow, kBlinkHigh).
inline constexpr float kBlinkLow = 0.1f;
inline constexpr float kBlinkHigh = 1.0f;

// What a kernel needs of one update: the step's factors and the words of the hue its blocks
// share. Plain numbers, prepared by the caller.
struct BlockStep {
  double dt;         // seconds
  float dtf;         // dt rounded to float
  float k;           // acceleration factor 1 - damping * dt, rounded to float
  Vector3f gravity;  // subtracted from the acceleration, units/s^2
  float hue;         // degrees: every record of a block must compare equal to it
  HueWords words;    // the colour words of that hue
};

// Where a run of blocks ended.
struct BlockRun {
  int end;        // the index of the first record left unstepped
  bool trailing;  // some record stepped has hasTrail set, and so owes a trail dot
};

// Steps burst-phase records (sparks and the rocket) from begin on, block after block, as the
// burst loop of Firework::update does, while a whole block lies below count, each of its
// records has step.hue and none of them dies in this step. blinkState is the state of the
// generator that blink draws from, taken and advanced by one draw per record in record order;
// null without blink. vertices is the pool's vertex array (element i for records[i]): every
// record stepped has its vertex written there; null writes none.
using SparkBlockStep = BlockRun (*)(Particle* records, int begin, int count, const BlockStep& step,
                                    uint32_t* blinkState, PointVertex* vertices);

// The same for trail dots, as the trail loop does.
using DotBlockStep = int (*)(Particle* records, int begin, int count, const BlockStep& step,
                             PointVertex* vertices);

// The kernels of one path.
struct BlockKernels {
  int width;                  // records per block
  SparkBlockStep stepSparks;  // the burst loop's blocks
  DotBlockStep stepDots;      // the trail loop's blocks
};

// The kernels of a path; null for the scalar path and for one that is not available. Defined
// with the choice of paths, in UpdatePath.cpp.
const BlockKernels* blockKernelsOf(UpdatePath path);

// The kernels as each instruction set's source defines them.
namespace sse2_blocks {
inline constexpr int kWidth = 4;  // records per block
BlockRun stepSparks(Particle* records, int begin, int count, const BlockStep& step,
                    uint32_t* blinkState, PointVertex* vertices);
int stepDots(Particle* records, int begin, int count, const BlockStep& step, PointVertex* vertices);
}  // namespace sse2_blocks

namespace avx2_blocks {
inline constexpr int kWidth = 8;  // records per block
BlockRun stepSparks(Particle* records, int begin, int count, const BlockStep& step,
                    uint32_t* blinkState, PointVertex* vertices);
int stepDots(Particle* records, int begin, int count, const BlockStep& step, PointVertex* vertices);
}  // namespace avx2_blocks
