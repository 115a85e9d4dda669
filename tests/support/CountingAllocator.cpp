#include "support/CountingAllocator.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

// Every block carries its size just before the address handed out, so that delete can count the
// bytes back on every platform, and the aligned forms can find the start of what malloc gave.
struct BlockHeader {
  std::size_t bytes;   // the size asked for
  std::size_t offset;  // from the start of the malloc block to the address handed out
};

constexpr std::size_t kMallocAlignment = alignof(std::max_align_t);

constexpr std::size_t roundUp(std::size_t value, std::size_t step) {
  return (value + step - 1) / step * step;
}

constexpr std::size_t kHeaderRoom = roundUp(sizeof(BlockHeader), kMallocAlignment);

// Every field zero before any constructor runs: operator new may be called that early.
std::atomic<uint64_t> calls{0};
std::atomic<int64_t> liveBlocks{0};
std::atomic<int64_t> liveBytes{0};
std::atomic<counting_allocator::RequestFilter> filter{nullptr};
std::atomic<int> refusedRequest{0};
std::atomic<int> watched{0};
std::atomic<counting_allocator::BlockObserver> observer{nullptr};

bool refuses(std::size_t bytes) {
  const counting_allocator::RequestFilter picks = filter.load();
  if (!picks || !picks(bytes)) return false;
  return watched.fetch_add(1) + 1 == refusedRequest.load();
}

// A block of bytes at the given alignment, or null when it is refused or memory runs out.
void* allocate(std::size_t bytes, std::size_t alignment) {
  calls.fetch_add(1, std::memory_order_relaxed);
  if (refuses(bytes)) return nullptr;
  const std::size_t align = alignment > kMallocAlignment ? alignment : kMallocAlignment;
  // malloc's alignment already holds for the header; a stricter one may need up to this more.
  const std::size_t extra = kHeaderRoom + (align - kMallocAlignment);
  if (bytes > static_cast<std::size_t>(-1) - extra) return nullptr;
  auto* base = static_cast<unsigned char*>(std::malloc(extra + (bytes ? bytes : 1)));
  if (!base) return nullptr;
  const auto start = reinterpret_cast<std::uintptr_t>(base);
  auto* block = reinterpret_cast<unsigned char*>(roundUp(start + sizeof(BlockHeader), align));
  BlockHeader header{bytes, static_cast<std::size_t>(block - base)};
  *reinterpret_cast<BlockHeader*>(block - sizeof(BlockHeader)) = header;
  liveBlocks.fetch_add(1, std::memory_order_relaxed);
  liveBytes.fetch_add(static_cast<int64_t>(bytes), std::memory_order_relaxed);
  if (const counting_allocator::BlockObserver hears = observer.load()) hears(block, bytes);
  return block;
}

void* allocateOrThrow(std::size_t bytes, std::size_t alignment) {
  void* block = allocate(bytes, alignment);
  if (!block) throw std::bad_alloc();
  return block;
}

void release(void* address) noexcept {
  if (!address) return;
  auto* block = static_cast<unsigned char*>(address);
  const BlockHeader header = *reinterpret_cast<BlockHeader*>(block - sizeof(BlockHeader));
  liveBlocks.fetch_sub(1, std::memory_order_relaxed);
  liveBytes.fetch_sub(static_cast<int64_t>(header.bytes), std::memory_order_relaxed);
  std::free(block - header.offset);
}

}  // namespace

namespace counting_allocator {

Counts counts() {
  return Counts{calls.load(std::memory_order_relaxed), liveBlocks.load(std::memory_order_relaxed),
                liveBytes.load(std::memory_order_relaxed)};
}

void watchRequests(RequestFilter picks, int refused) {
  filter.store(nullptr);
  watched.store(0);
  refusedRequest.store(refused);
  filter.store(picks);
}

int watchedRequests() { return watched.load(); }

void observeBlocks(BlockObserver hears) { observer.store(hears); }

}  // namespace counting_allocator

void* operator new(std::size_t size) { return allocateOrThrow(size, 0); }
void* operator new[](std::size_t size) { return allocateOrThrow(size, 0); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return allocate(size, 0); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return allocate(size, 0); }
void* operator new(std::size_t size, std::align_val_t alignment) {
  return allocateOrThrow(size, static_cast<std::size_t>(alignment));
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
  return allocateOrThrow(size, static_cast<std::size_t>(alignment));
}
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
  return allocate(size, static_cast<std::size_t>(alignment));
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
  return allocate(size, static_cast<std::size_t>(alignment));
}

void operator delete(void* block) noexcept { release(block); }
void operator delete[](void* block) noexcept { release(block); }
void operator delete(void* block, std::size_t) noexcept { release(block); }
void operator delete[](void* block, std::size_t) noexcept { release(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { release(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { release(block); }
void operator delete(void* block, std::align_val_t) noexcept { release(block); }
void operator delete[](void* block, std::align_val_t) noexcept { release(block); }
void operator delete(void* block, std::size_t, std::align_val_t) noexcept { release(block); }
void operator delete[](void* block, std::size_t, std::align_val_t) noexcept { release(block); }
void operator delete(void* block, std::align_val_t, const std::nothrow_t&) noexcept {
  release(block);
}
void operator delete[](void* block, std::align_val_t, const std::nothrow_t&) noexcept {
  release(block);
}
