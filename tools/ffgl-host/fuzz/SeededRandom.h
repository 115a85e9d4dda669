// The fuzzer's one source of chance: SplitMix64 (Steele, Lea and Flood, 2014) on a 64-bit state
// that starts at the run's seed. It uses integer arithmetic only, so a seed gives the same numbers
// on every machine, system and build; every choice of a run is drawn from it, in the order the
// generator makes its calls (fuzz/RunGenerator.h).
#pragma once

#include <cstdint>

namespace ffglhost {

class SeededRandom {
 public:
  explicit SeededRandom(uint64_t seed) : state_(seed) {}

  // The state moves on by 0x9E3779B97F4A7C15; the number is the new state mixed: z ^= z >> 30,
  // z *= 0xBF58476D1CE4E5B9, z ^= z >> 27, z *= 0x94D049BB133111EB, z ^= z >> 31.
  uint64_t next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // 0 up to n - 1: next() % n (n at least 1).
  uint32_t below(uint32_t n) { return static_cast<uint32_t>(next() % n); }
  // 0 to 1, both included, in steps of 2^-24: below(2^24 + 1) / 2^24, exact as a float.
  float unit() { return static_cast<float>(below((1u << 24) + 1)) / static_cast<float>(1u << 24); }

 private:
  uint64_t state_;
};

}  // namespace ffglhost
