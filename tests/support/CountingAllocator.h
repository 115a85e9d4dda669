// Counts what goes through the global operator new and delete of a test program that links
// CountingAllocator.cpp as an object of its own (it replaces them, which holds for the whole
// program): calls, blocks and bytes still held. It can also refuse one chosen request, as memory
// running out would. Plain C allocations (the GL driver's own) are neither counted nor refused.
#pragma once

#include <cstddef>
#include <cstdint>

namespace counting_allocator {

struct Counts {
  uint64_t calls = 0;      // operator new calls since the program started, refused ones included
  int64_t liveBlocks = 0;  // blocks from operator new not yet deleted
  int64_t liveBytes = 0;   // usable bytes of those blocks
};

Counts counts();  // the counts now

// Picks the requests a test watches, by their size in bytes. It runs inside operator new: it must
// not allocate.
using RequestFilter = bool (*)(std::size_t bytes);

// From now on the requests that filter picks are numbered from 1; the one numbered refused gets
// what running out of memory gives (std::bad_alloc, or null from the nothrow forms). 0 refuses
// none; a null filter stops the watch.
void watchRequests(RequestFilter filter, int refused = 0);
// Requests the filter has picked since watchRequests, the refused one included.
int watchedRequests();

// Hears every block operator new hands out, with the size asked for; null stops it. It runs
// inside operator new: it must not allocate.
using BlockObserver = void (*)(void* block, std::size_t bytes);
void observeBlocks(BlockObserver observer);

}  // namespace counting_allocator
