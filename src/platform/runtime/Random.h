// The module's own 15-bit pseudo-random generator, standing in for the C runtime's rand/srand.
//
// It follows the Windows C runtime's linear congruential law, so a seeded show draws the same
// numbers on every platform we build. Its state is process-wide within the module and never the
// C library's, whose state belongs to the host. Inline, because the particle engine draws once
// per spark per frame.
#pragma once

#include <cstdint>

namespace runtime {

constexpr int RANDOM_MAX = 0x7FFF;  // largest value randomNext() returns

namespace detail {
inline uint32_t randomState = 1;  // the C runtime's state before any srand
}  // namespace detail

// Restarts the sequence, as srand does.
inline void randomSeed(uint32_t seed) { detail::randomState = seed; }

// Next value in 0..RANDOM_MAX, as rand does.
inline int randomNext() {
  detail::randomState = detail::randomState * 214013u + 2531011u;
  return static_cast<int>((detail::randomState >> 16) & RANDOM_MAX);
}

}  // namespace runtime
