// The counting allocator in a program of its own: what it counts for every form of operator new,
// blocks at a stricter alignment than malloc's, the refusal of one chosen request, and the
// observer of the blocks handed out.
#include <gtest/gtest.h>

#include <cstdint>
#include <new>
#include <vector>

#include "support/CountingAllocator.h"

namespace {

using counting_allocator::counts;

constexpr std::size_t kWatchedBytes = 4321;  // a size nothing else in the program asks for

bool isWatched(std::size_t bytes) { return bytes == kWatchedBytes; }

struct alignas(256) Strict {
  unsigned char bytes[300];
};

void* observedBlock = nullptr;
std::size_t observedBytes = 0;

void observe(void* block, std::size_t bytes) {
  if (bytes == kWatchedBytes) {
    observedBlock = block;
    observedBytes = bytes;
  }
}

class CountingAllocator : public ::testing::Test {
 protected:
  void TearDown() override {
    counting_allocator::watchRequests(nullptr);
    counting_allocator::observeBlocks(nullptr);
  }
};

// Operator functions are called directly: a new-expression's allocation may be left out by the
// compiler.
TEST_F(CountingAllocator, CountsCallsBlocksAndBytesOfEveryForm) {
  const counting_allocator::Counts before = counts();
  void* plain = ::operator new(100);
  void* array = ::operator new[](200);
  void* nothrow = ::operator new(300, std::nothrow);
  void* aligned = ::operator new (400, std::align_val_t{64});
  const counting_allocator::Counts during = counts();
  EXPECT_EQ(during.calls, before.calls + 4);
  EXPECT_EQ(during.liveBlocks, before.liveBlocks + 4);
  EXPECT_EQ(during.liveBytes, before.liveBytes + 1000);
  ::operator delete(plain);
  ::operator delete[](array, 200);
  ::operator delete(nothrow, std::nothrow);
  ::operator delete (aligned, std::align_val_t{64});
  const counting_allocator::Counts after = counts();
  EXPECT_EQ(after.calls, during.calls);
  EXPECT_EQ(after.liveBlocks, before.liveBlocks);
  EXPECT_EQ(after.liveBytes, before.liveBytes);
}

TEST_F(CountingAllocator, BlocksOfAStricterAlignmentAreAlignedAndWhole) {
  std::vector<Strict*> blocks;
  for (int i = 0; i < 16; ++i) {
    blocks.push_back(new Strict);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(blocks.back()) % alignof(Strict), 0u);
    for (unsigned char& byte : blocks.back()->bytes) byte = static_cast<unsigned char>(i);
  }
  for (int i = 0; i < 16; ++i) {
    for (unsigned char byte : blocks[i]->bytes) ASSERT_EQ(byte, i) << "blocks overlap";
    delete blocks[i];
  }
}

TEST_F(CountingAllocator, RefusesTheChosenRequestOfThoseItWatches) {
  counting_allocator::watchRequests(&isWatched, 2);
  void* first = ::operator new(kWatchedBytes);
  void* other = ::operator new(kWatchedBytes + 1);  // not watched
  const counting_allocator::Counts before = counts();
  EXPECT_THROW(static_cast<void>(::operator new(kWatchedBytes)), std::bad_alloc);
  EXPECT_EQ(counts().liveBlocks, before.liveBlocks) << "a refused request holds nothing";
  void* third = ::operator new(kWatchedBytes, std::nothrow);
  EXPECT_NE(third, nullptr) << "only the second is refused";
  EXPECT_EQ(counting_allocator::watchedRequests(), 3);

  counting_allocator::watchRequests(&isWatched, 1);
  EXPECT_EQ(::operator new(kWatchedBytes, std::nothrow), nullptr)
      << "the nothrow form answers null";
  EXPECT_EQ(counting_allocator::watchedRequests(), 1);
  ::operator delete(first);
  ::operator delete(other);
  ::operator delete(third);
}

TEST_F(CountingAllocator, TheObserverHearsEveryBlockHandedOut) {
  counting_allocator::observeBlocks(&observe);
  void* block = ::operator new(kWatchedBytes);
  EXPECT_EQ(observedBlock, block);
  EXPECT_EQ(observedBytes, kWatchedBytes);
  ::operator delete(block);
}

}  // namespace
