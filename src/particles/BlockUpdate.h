// The block kernels' algorithm, written once over a set of lane operations. Only the sources of
// the instruction sets include it (BlockUpdateSse2.cpp, BlockUpdateAvx2.cpp), each with its own
// lanes and compiler flags.
//
// Every function here is a template over the lanes, which each source defines in an anonymous
// namespace: what a source instantiates is local to it, so no copy built for one instruction
// set can stand in for another's at link time.
#pragma once

#include <cstddef>
#include <cstdint>

#include "particles/BlockKernels.h"
#include "particles/Particle.h"
#include "particles/PointVertex.h"
#include "platform/runtime/Random.h"

// The lanes L of an instruction set give, for blocks of L::kWidth records:
//   Floats   kWidth floats, with + - * & and == (a mask); for the physics step they also hold
//            the 16 bytes at one offset of kWidth / 4 consecutive records, 4 lanes each;
//   Doubles  kWidth / 2 doubles, with + - * / | and < (a mask); a block's doubles come in two
//            halves, records 0 .. kWidth / 2 - 1 and the rest;
//   Words    kWidth 32-bit words, with + & | and the shifts << >> by a count;
// and the operations used below: broadcasts, loads and stores of records, conversions, and for
// the renderer's vertices (PointVertex.h, 16 bytes each) the shuffles within each 4 lanes of a
// Floats (interleaveLow, interleaveHigh, lowPairs, lowThenHighPair), the colour words in the
// order of those lanes (colourLanes) and the store of kWidth / 4 vertices (storeVertices).
namespace block_update {

// The vertices of a block's records from the new positions, which stepMotion leaves in
// positions[k] for records k * kWidth / 4 onwards (position in lanes 0 to 2 of each record's
// 4), and the colour words: each record's 4 lanes become x, y, z and its colour, so that one
// store writes the vertices of a vector's records. The four vectors' z lanes are gathered and
// paired with the colours, then put back behind x and y. A vertex is also the first 16 bytes of
// its record: the same vector is stored there, in place of the position and the colour word.
template <class L>
inline void writeVertices(Particle* block, PointVertex* vertices,
                          const typename L::Floats positions[4], typename L::Words colours) {
  using Floats = typename L::Floats;
  constexpr int kPerVector = L::kWidth / 4;  // records in each of the positions
  constexpr size_t kPosition = offsetof(Particle, position);
  // Per 4 lanes: the z of positions[0] to [3]; then each z beside its record's colour.
  const Floats z = L::lowPairs(L::interleaveHigh(positions[0], positions[1]),
                               L::interleaveHigh(positions[2], positions[3]));
  const Floats colour = L::colourLanes(colours);
  const Floats zColour01 = L::interleaveLow(z, colour);
  const Floats zColour23 = L::interleaveHigh(z, colour);
  const Floats lanes[4] = {
      L::lowPairs(positions[0], zColour01), L::lowThenHighPair(positions[1], zColour01),
      L::lowPairs(positions[2], zColour23), L::lowThenHighPair(positions[3], zColour23)};
#pragma GCC unroll 4
  for (int j = 0; j < 4; ++j) {
    L::storeRecords(block + j * kPerVector, kPosition, lanes[j]);
    L::storeVertices(vertices + j * kPerVector, lanes[j]);
  }
}

// The physics step of every record of a block, the scalar step's operations in its order, on
// x, y and z of kWidth / 4 records at once. Each vector is the 16 bytes at a field (Particle.h
// fixes the offsets) with the fourth lane cleared; each store's fourth lane spills into the
// next field and is rewritten by the store that follows, or, for the position, by the colour's
// store. With kVertices, the block's vertices are written too, with the given colours, and the
// position and colour of each record go in one store of its vertex: the kernel then stores no
// colour words of its own. Always inlined: left a call of its own, it takes its vectors through
// memory.
template <class L, bool kVertices>
__attribute__((always_inline)) inline void stepMotion(Particle* block, const BlockStep& step,
                                                      PointVertex* vertices,
                                                      typename L::Words colours) {
  using Floats = typename L::Floats;
  constexpr size_t kPosition = offsetof(Particle, position);
  constexpr size_t kVelocity = offsetof(Particle, velocity);
  constexpr size_t kAcceleration = offsetof(Particle, acceleration);
  const Floats xyz = L::recordLanes(~0u, ~0u, ~0u, 0u);
  const Floats pull = L::recordLanes(step.gravity.x, step.gravity.y, step.gravity.z, 0.0f);
  const Floats dt = L::broadcast(step.dtf);
  const Floats k = L::broadcast(step.k);
  Floats positions[4];
#pragma GCC unroll 4
  for (int j = 0; j < 4; ++j) {
    Particle* const first = block + j * (L::kWidth / 4);
    const Floats position = L::loadRecords(first, kPosition) & xyz;
    const Floats velocity = L::loadRecords(first, kVelocity) & xyz;
    const Floats acceleration = L::loadRecords(first, kAcceleration) & xyz;
    // 2. velocity from the acceleration net of gravity; 3. position from the new velocity
    const Floats v = velocity + (acceleration - pull) * dt;
    const Floats p = position + v * dt;
    // 4. decay the thrust, never the velocity
    const Floats a = acceleration * k;
    L::storeRecords(first, kVelocity, v);
    L::storeRecords(first, kAcceleration, a);
    // 1. remember where the particle was: stored 4 bytes early, behind the new acceleration.z
    // written once more, so that the gap after previousPosition is never written
    L::storeRecords(first, kAcceleration + 2 * sizeof(float), L::zThenXyz(a, position));
    if (!kVertices) L::storeRecords(first, kPosition, p);
    positions[j] = p;
  }
  if (kVertices) writeVertices<L>(block, vertices, positions, colours);
}

// Asks the caches for the records kAhead records on while this block is worked on: with the
// records beyond the nearest cache, the hardware's own prefetcher alone leaves the kernels
// waiting. A prefetch of an address past the pool is harmless; it never faults.
template <class L>
inline void prefetchAhead(const Particle* block) {
  constexpr int kAhead = 64;    // records, about 5 KB
  constexpr size_t kLine = 64;  // bytes in a cache line
  const uintptr_t ahead = reinterpret_cast<uintptr_t>(block) + sizeof(Particle) * kAhead;
#pragma GCC unroll 16
  for (size_t line = 0; line < sizeof(Particle) * L::kWidth; line += kLine) {
    __builtin_prefetch(reinterpret_cast<const void*>(ahead + line), 1, 3);
  }
}

// The values a block's records keep behind their vectors, at bytes 56 to 77.
template <class L>
struct Tail {
  typename L::Doubles life[2];      // seconds
  typename L::Doubles age[2];       // seconds, before this step
  typename L::Doubles trailing[2];  // all ones where hasTrail is set
  typename L::Floats hue;           // degrees
};

// The generator's law jumped ahead: state k steps on is multipliers[k - 1] * state +
// increments[k - 1] (mod 2^32), for k = 1 .. kWidth.
template <class L>
struct RandomJump {
  uint32_t multipliers[L::kWidth];  // A^k
  uint32_t increments[L::kWidth];   // C (A^(k-1) + ... + A + 1): k steps from state 0
};

// The jump table for L::kWidth draws: the law applied k times to the identity.
template <class L>
constexpr RandomJump<L> makeRandomJump() {
  RandomJump<L> jump{};
  uint32_t multiplier = 1u;
  uint32_t increment = 0u;
  for (int k = 0; k < L::kWidth; ++k) {
    multiplier *= runtime::RANDOM_MULTIPLIER;
    increment = increment * runtime::RANDOM_MULTIPLIER + runtime::RANDOM_INCREMENT;
    jump.multipliers[k] = multiplier;
    jump.increments[k] = increment;
  }
  return jump;
}

// The blink factors of a block, one draw per record in record order, and the state after the
// last: ofRandom(kBlinkLow, kBlinkHigh), that is low + r * (high - low) / 32768 in double,
// rounded to float, with r the draw (bits 16..30 of each state).
template <class L>
inline typename L::Floats blinkFactors(uint32_t& state) {
  using Words = typename L::Words;
  using Doubles = typename L::Doubles;
  static constexpr RandomJump<L> kJump = makeRandomJump<L>();
  const Words states = L::multiplyLow(L::broadcast(state), L::loadWords(kJump.multipliers)) +
                       L::loadWords(kJump.increments);
  state = L::lastWord(states);
  const Words draws = (states >> 16) & L::broadcast(static_cast<uint32_t>(runtime::RANDOM_MAX));
  Doubles r[2];
  L::toDoubles(draws, r);
  const Doubles low = L::broadcast(static_cast<double>(kBlinkLow));
  const Doubles span = L::broadcast(static_cast<double>(kBlinkHigh) - kBlinkLow);
  // Dividing by 32768 and multiplying by 2^-15 are both exact scalings: the same bits.
  const Doubles scale = L::broadcast(1.0 / 32768.0);
  return L::toFloats(low + r[0] * span * scale, low + r[1] * span * scale);
}

// The colour words of the block's records with these saturations and alphas (value 1), as
// FullValueHue::color makes them for the prepared hue: each channel byte is the value times
// 255 truncated toward zero, low 8 bits kept (0 for a product out of the int range).
template <class L>
inline typename L::Words colorWords(const typename L::Doubles saturation[2],
                                    const typename L::Doubles alpha[2], const HueWords& words) {
  using Doubles = typename L::Doubles;
  using Words = typename L::Words;
  const Doubles one = L::broadcast(1.0);
  const Doubles xFactor = L::broadcast(words.xFactor);
  const Doubles byte = L::broadcast(255.0);
  const Words low8 = L::broadcast(0xFFu);
  const Words p = L::truncate((one - saturation[0]) * byte, (one - saturation[1]) * byte) & low8;
  const Words x =
      L::truncate((one - xFactor * saturation[0]) * byte, (one - xFactor * saturation[1]) * byte) &
      low8;
  const Words a = L::truncate(alpha[0] * byte, alpha[1] * byte) & low8;
  return L::broadcast(words.fullChannel) | p << words.pShift | x << words.xShift | a << 24;
}

// Whether the block can go the fast way: every record has the prepared hue, and none reaches
// the limit at which it dies (limit < age after the step).
template <class L>
inline bool allStay(const Tail<L>& tail, const typename L::Doubles limit[2],
                    const typename L::Doubles age[2], float hue) {
  return L::none((limit[0] < age[0]) | (limit[1] < age[1])) &&
         L::all(tail.hue == L::broadcast(hue));
}

// The burst loop's blocks: the records' physics step, fade, blink and colour, exactly as the
// scalar loop of Firework::update makes them, and with kVertices their vertices.
template <class L, bool kVertices>
BlockRun stepSparkBlocks(Particle* records, int begin, int count, const BlockStep& step,
                         uint32_t* blinkState, PointVertex* vertices) {
  using Floats = typename L::Floats;
  using Doubles = typename L::Doubles;
  using Words = typename L::Words;
  const Doubles dt = L::broadcast(step.dt);
  const Doubles half = L::broadcast(0.5);
  const Doubles one = L::broadcast(1.0);
  uint32_t state = blinkState != nullptr ? *blinkState : 0u;
  Doubles trailing = L::broadcast(0.0);
  int i = begin;
  for (; count - i >= L::kWidth; i += L::kWidth) {
    Particle* const block = records + i;
    prefetchAhead<L>(block);
    const Tail<L> tail = L::loadTail(block);
    const Doubles age[2] = {tail.age[0] + dt, tail.age[1] + dt};
    // A trailing record dies at half its life.
    const Doubles limit[2] = {L::select(tail.trailing[0], tail.life[0] * half, tail.life[0]),
                              L::select(tail.trailing[1], tail.life[1] * half, tail.life[1])};
    if (!allStay(tail, limit, age, step.hue)) break;
    trailing = trailing | tail.trailing[0] | tail.trailing[1];
    // Without blink the factor 1 keeps alpha exactly the fade.
    const Floats flicker = blinkState != nullptr ? blinkFactors<L>(state) : L::broadcast(1.0f);
    // fade = 1 - (age / life)^7, the power as floatPow makes it: (t * t^2) * t^4
    const Floats t = L::toFloats(age[0] / tail.life[0], age[1] / tail.life[1]);
    const Floats t2 = t * t;
    const Floats fade = L::broadcast(1.0f) - (t * t2) * (t2 * t2);
    Doubles fades[2];
    L::toDoubles(fade, fades);
    Doubles alpha[2];
    L::toDoubles(flicker * fade, alpha);
    const Doubles saturation[2] = {one - fades[0] * half, one - fades[1] * half};
    const Words colours = colorWords<L>(saturation, alpha, step.words);
    stepMotion<L, kVertices>(block, step, kVertices ? vertices + i : nullptr, colours);
    L::storeAges(block, age);
    if (!kVertices) L::storeWords(block, offsetof(Particle, color), colours);
  }
  if (blinkState != nullptr) *blinkState = state;
  return {i, !L::none(trailing)};
}

// The burst loop's blocks as BlockKernels.h names them.
template <class L>
BlockRun stepSparks(Particle* records, int begin, int count, const BlockStep& step,
                    uint32_t* blinkState, PointVertex* vertices) {
  return vertices != nullptr
             ? stepSparkBlocks<L, true>(records, begin, count, step, blinkState, vertices)
             : stepSparkBlocks<L, false>(records, begin, count, step, blinkState, nullptr);
}

// The trail loop's blocks: a dot starts white and opaque and turns to its full hue as it fades,
// f = 1 - age / life rounded to float, saturation 1 - f, alpha f; with kVertices, their
// vertices too.
template <class L, bool kVertices>
int stepDotBlocks(Particle* records, int begin, int count, const BlockStep& step,
                  PointVertex* vertices) {
  using Doubles = typename L::Doubles;
  using Words = typename L::Words;
  const Doubles dt = L::broadcast(step.dt);
  const Doubles one = L::broadcast(1.0);
  int i = begin;
  for (; count - i >= L::kWidth; i += L::kWidth) {
    Particle* const block = records + i;
    prefetchAhead<L>(block);
    const Tail<L> tail = L::loadTail(block);
    const Doubles age[2] = {tail.age[0] + dt, tail.age[1] + dt};
    if (!allStay(tail, tail.life, age, step.hue)) break;
    Doubles f[2];
    L::toDoubles(L::toFloats(one - age[0] / tail.life[0], one - age[1] / tail.life[1]), f);
    const Doubles saturation[2] = {one - f[0], one - f[1]};
    const Words colours = colorWords<L>(saturation, f, step.words);
    stepMotion<L, kVertices>(block, step, kVertices ? vertices + i : nullptr, colours);
    L::storeAges(block, age);
    if (!kVertices) L::storeWords(block, offsetof(Particle, color), colours);
  }
  return i;
}

// The trail loop's blocks as BlockKernels.h names them.
template <class L>
int stepDots(Particle* records, int begin, int count, const BlockStep& step,
             PointVertex* vertices) {
  return vertices != nullptr ? stepDotBlocks<L, true>(records, begin, count, step, vertices)
                             : stepDotBlocks<L, false>(records, begin, count, step, nullptr);
}

}  // namespace block_update
