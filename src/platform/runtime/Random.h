// The module's own 15-bit pseudo-random generator, standing in for the C runtime's rand/srand.
//
// It follows the Windows C runtime's linear congruential law, so a seeded show draws the same
// numbers on every platform we build. Its state is process-wide within the module and never the
// C library's, whose state belongs to the host.
#pragma once

#include <cstdint>

namespace runtime {

constexpr int RANDOM_MAX = 0x7FFF;  // largest value randomNext() returns

void randomSeed(uint32_t seed);  // restarts the sequence, as srand does
int randomNext();                // next value in 0..RANDOM_MAX, as rand does

}  // namespace runtime
