// The module's own 15-bit pseudo-random generators, standing in for the C runtime's rand/srand.
//
// They follow the Windows C runtime's linear congruential law, so a seeded show draws the same
// numbers on every platform we build. The state is never the C library's, whose state belongs to
// the host. Each plugin instance owns a generator and makes it the current one of the thread that
// calls it, for the length of the call (ofSetCurrentContext), so one instance's draws never move
// another's sequence, whichever threads the host calls them from; a thread that never sets one
// draws from a process-wide default. Inline, because the particle engine draws once per spark per
// frame.
#pragma once

#include <cstdint>

#include "platform/runtime/ThreadPointer.h"

namespace runtime {

constexpr int RANDOM_MAX = 0x7FFF;  // largest value randomNext() returns

// The law's multiplier and increment: state' = state * A + C (mod 2^32); the draw is bits 16..30.
constexpr uint32_t RANDOM_MULTIPLIER = 214013u;
constexpr uint32_t RANDOM_INCREMENT = 2531011u;

// One generator: nothing but its 32-bit state.
struct RandomGenerator {
  uint32_t state = 1;  // the C runtime's state before any srand

  // Restarts the sequence, as srand does.
  void seed(uint32_t value) { state = value; }

  // Next value in 0..RANDOM_MAX, as rand does.
  int next() {
    state = state * RANDOM_MULTIPLIER + RANDOM_INCREMENT;
    return static_cast<int>((state >> 16) & RANDOM_MAX);
  }
};

namespace detail {
inline RandomGenerator processGenerator;  // for threads that set none
// The calling thread's current generator; null for the process-wide default.
using CurrentGenerator = ThreadPointer<RandomGenerator, struct CurrentGeneratorTag>;
}  // namespace detail

// Makes a generator the one randomSeed and randomNext use on the calling thread; null makes the
// process-wide default current again. The generator must outlive its being current.
inline void setCurrentRandomGenerator(RandomGenerator* generator) {
  detail::CurrentGenerator::set(generator);
}

// The generator randomSeed and randomNext use now on the calling thread.
inline RandomGenerator& currentRandomGenerator() {
  RandomGenerator* current = detail::CurrentGenerator::get();
  return current ? *current : detail::processGenerator;
}

// Restarts the current generator's sequence, as srand does.
inline void randomSeed(uint32_t seed) { currentRandomGenerator().seed(seed); }

// Next value of the current generator in 0..RANDOM_MAX, as rand does.
inline int randomNext() { return currentRandomGenerator().next(); }

}  // namespace runtime
