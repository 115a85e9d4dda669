// Counts what goes through the global operator new and delete of the test program that links
// CountingAllocator.cpp (which replaces them): calls made and bytes still held. Plain C
// allocations (the GL driver's own) are not counted.
#pragma once

#include <cstddef>
#include <cstdint>

namespace robustness {

struct AllocationCounts {
  uint64_t calls = 0;     // operator new calls since the program started
  int64_t liveBytes = 0;  // usable bytes of blocks from operator new not yet deleted
};

AllocationCounts allocationCounts();

}  // namespace robustness
