#include "platform/runtime/Random.h"

namespace runtime {
namespace {

uint32_t state = 1;  // the C runtime's state before any srand

}  // namespace

void randomSeed(uint32_t seed) { state = seed; }

int randomNext() {
  state = state * 214013u + 2531011u;
  return static_cast<int>((state >> 16) & RANDOM_MAX);
}

}  // namespace runtime
