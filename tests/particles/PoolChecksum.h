// FNV-1a checksums of particle records, for comparing seeded runs across targets.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "particles/Particle.h"

namespace checksum {

constexpr uint64_t FNV_OFFSET = 0xCBF29CE484222325ull;  // FNV-1a 64-bit offset basis
constexpr uint64_t FNV_PRIME = 0x100000001B3ull;        // FNV-1a 64-bit prime

// Folds `size` bytes into hash.
inline uint64_t addBytes(uint64_t hash, const void* bytes, size_t size) {
  const unsigned char* p = static_cast<const unsigned char*>(bytes);
  for (size_t i = 0; i < size; ++i) {
    hash ^= p[i];
    hash *= FNV_PRIME;
  }
  return hash;
}

// Folds a 32-bit value into hash as four little-endian bytes, whatever the host's byte order.
inline uint64_t addWord(uint64_t hash, uint32_t value) {
  const unsigned char bytes[4] = {
      static_cast<unsigned char>(value), static_cast<unsigned char>(value >> 8),
      static_cast<unsigned char>(value >> 16), static_cast<unsigned char>(value >> 24)};
  return addBytes(hash, bytes, 4);
}

// Folds the count and then every live record, skipping the gap bytes 52..55 and 78..79,
// whose contents depend on how the compiler copies records.
inline uint64_t addPool(uint64_t hash, const Particle* records, int count) {
  hash = addWord(hash, static_cast<uint32_t>(count));
  for (int i = 0; i < count; ++i) {
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(records + i);
    hash = addBytes(hash, bytes, 52);
    hash = addBytes(hash, bytes + 56, 78 - 56);
  }
  return hash;
}

}  // namespace checksum
