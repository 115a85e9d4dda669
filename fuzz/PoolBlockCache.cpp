// The fuzzer's array allocations: pool-sized blocks are kept and handed out again.
//
// Every instance an input makes allocates its particle pools, 18 MB in 30 blocks, and frees them
// when it goes. Under AddressSanitizer each such block is mapped, its shadow written and, after
// the quarantine, unmapped again, which made instances the dearest part of an input. Here a freed
// block of at least kCachedBytes is kept, poisoned, and given to the next request of the same
// size, unpoisoned. A read or write through a stale pointer into a kept block is still reported
// (as a use of poisoned memory), and AddressSanitizer's own redzones around each block stay.
// Smaller blocks go to malloc and free unchanged.
#include <sanitizer/allocator_interface.h>
#include <sanitizer/asan_interface.h>

#include <cstddef>
#include <cstdlib>
#include <mutex>
#include <new>

namespace {

constexpr std::size_t kCachedBytes = 256 * 1024;  // the smallest block worth keeping
constexpr int kCapacity = 128;                    // blocks kept: four instances' pools and more

struct Kept {
  void* block;
  std::size_t size;
};

// Plain data, zero before any constructor runs: operator new may be called that early.
struct Cache {
  Kept blocks[kCapacity];
  int count;
};
Cache cache;
std::mutex& lock() {
  static std::mutex* made = new std::mutex;  // never destroyed: frees may come after exit
  return *made;
}

void* take(std::size_t size) {
  std::lock_guard<std::mutex> guard(lock());
  for (int i = cache.count - 1; i >= 0; --i) {
    if (cache.blocks[i].size != size) continue;
    void* block = cache.blocks[i].block;
    cache.blocks[i] = cache.blocks[--cache.count];
    ASAN_UNPOISON_MEMORY_REGION(block, size);
    return block;
  }
  return nullptr;
}

bool keep(void* block) {
  const std::size_t size = __sanitizer_get_allocated_size(block);
  if (size < kCachedBytes) return false;
  std::lock_guard<std::mutex> guard(lock());
  if (cache.count == kCapacity) return false;
  ASAN_POISON_MEMORY_REGION(block, size);
  cache.blocks[cache.count++] = Kept{block, size};
  return true;
}

void* allocate(std::size_t size) {
  if (size >= kCachedBytes)
    if (void* block = take(size)) return block;
  void* block = std::malloc(size ? size : 1);
  if (!block) throw std::bad_alloc();
  return block;
}

void release(void* block) noexcept {
  if (block && !keep(block)) std::free(block);
}

}  // namespace

void* operator new[](std::size_t size) { return allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return allocate(size);
  } catch (...) {
    return nullptr;
  }
}
void operator delete[](void* block) noexcept { release(block); }
void operator delete[](void* block, std::size_t) noexcept { release(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { release(block); }
