// Instantiation when the particle pools cannot be allocated. This program replaces the global
// operator new, so it can refuse exactly one pool request and count every block that is live.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>

#include "bridge/ofFFGLApp.h"
#include "host/ofFFGLPlugin.h"
#include "platform/ffgl/FFGLEntry.h"
#include "platform/of/ofAppRunner.h"
#include "support/GLFixture.h"

namespace {

// Request sizes of one slot's spark pool (5000 records of 80 bytes) and trail pool (10000).
constexpr std::size_t kSparkPoolBytes = 5000 * 80;
constexpr std::size_t kTrailPoolBytes = 10000 * 80;

// Plain data, zero before any constructor runs, since operator new may be called that early.
struct AllocationLog {
  long liveBlocks;        // blocks from operator new not yet deleted
  int poolRequests;       // pool-sized requests since the last reset
  int refusePoolRequest;  // the pool request to refuse (1 = first), 0 for none
  void* instanceBlock;    // latest block of the size of a plugin instance
};
AllocationLog allocations;

void* allocate(std::size_t size) {
  if (size == kSparkPoolBytes || size == kTrailPoolBytes) {
    ++allocations.poolRequests;
    if (allocations.poolRequests == allocations.refusePoolRequest) throw std::bad_alloc();
  }
  void* block = std::malloc(size ? size : 1);
  if (!block) throw std::bad_alloc();
  ++allocations.liveBlocks;
  if (size == sizeof(ofFFGLPlugin)) allocations.instanceBlock = block;
  return block;
}

void release(void* block) noexcept {
  if (!block) return;
  --allocations.liveBlocks;
  std::free(block);
}

}  // namespace

void* operator new(std::size_t size) { return allocate(size); }
void* operator new[](std::size_t size) { return allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return allocate(size);
  } catch (...) {
    return nullptr;
  }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return allocate(size);
  } catch (...) {
    return nullptr;
  }
}
void operator delete(void* block) noexcept { release(block); }
void operator delete[](void* block) noexcept { release(block); }
void operator delete(void* block, std::size_t) noexcept { release(block); }
void operator delete[](void* block, std::size_t) noexcept { release(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { release(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { release(block); }

namespace {

constexpr uint64_t kFail = FF_FAIL;

uint64_t wide(FFMixed answer) {
  return static_cast<uint64_t>(reinterpret_cast<uintptr_t>(answer.PointerValue));
}

FFInstanceID instantiate() {
  FFGLViewportStruct viewport{0, 0, 640, 480};
  const FFMixed answer = plugMain(FF_INSTANTIATEGL, ffPointer(&viewport), nullptr);
  return wide(answer) == kFail ? nullptr : answer.PointerValue;
}

uint64_t frame(FFInstanceID instance, uint32_t hostFbo) {
  ProcessOpenGLStruct record{0, nullptr, hostFbo};
  return wide(plugMain(FF_PROCESSOPENGL, ffPointer(&record), instance));
}

uint64_t deinstantiate(FFInstanceID instance) {
  return wide(plugMain(FF_DEINSTANTIATEGL, ffNumber(0), instance));
}

using InstantiationFailure = GLFixture;

}  // namespace

TEST_F(InstantiationFailure, RefusedPoolAnswersFailAndLeavesNothingBehind) {
  // Refuse the first spark pool, the first trail pool, one in the middle and the very last.
  for (int refused : {1, 2, 15, 30}) {
    SCOPED_TRACE(::testing::Message() << "pool request " << refused << " refused");
    const FFInstanceID survivor = instantiate();
    ASSERT_NE(survivor, nullptr);
    const FFInstanceID removed = instantiate();
    ASSERT_NE(removed, nullptr);
    ASSERT_EQ(deinstantiate(removed), FF_SUCCESS);

    const long liveBefore = allocations.liveBlocks;
    allocations.poolRequests = 0;
    allocations.instanceBlock = nullptr;
    allocations.refusePoolRequest = refused;
    FFGLViewportStruct viewport{0, 0, 640, 480};
    const FFMixed answer = plugMain(FF_INSTANTIATEGL, ffPointer(&viewport), nullptr);
    allocations.refusePoolRequest = 0;
    void* const failedInstance = allocations.instanceBlock;

    EXPECT_EQ(wide(answer), kFail);
    EXPECT_EQ(allocations.poolRequests, refused) << "setup went on after the refused pool";
    EXPECT_EQ(allocations.liveBlocks, liveBefore) << "the failed instantiation left blocks behind";
    ASSERT_NE(failedInstance, nullptr) << "no instance was built";

    // Neither the failed instance nor the removed one is a live handle.
    EXPECT_EQ(wide(plugMain(FF_GETPARAMETER, ffNumber(0), failedInstance)), kFail);
    EXPECT_EQ(wide(plugMain(FF_GETPARAMETER, ffNumber(0), removed)), kFail);
    EXPECT_EQ(deinstantiate(failedInstance), kFail);
    // The framework's current app is not the destroyed one.
    ofBaseApp* current = ofGetAppPtr();
    ofBaseApp* survivorApp =
        &static_cast<ofFFGLPlugin*>(static_cast<CFreeFrameGLPlugin*>(survivor))->getApp();
    EXPECT_TRUE(current == nullptr || current == survivorApp);

    // The instance made before runs on, and the next instantiation works.
    EXPECT_EQ(frame(survivor, hostFramebuffer().name()), FF_SUCCESS);
    const FFInstanceID next = instantiate();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(frame(next, hostFramebuffer().name()), FF_SUCCESS);
    EXPECT_EQ(allocations.poolRequests, refused + 30) << "fifteen slots, two pools each";
    EXPECT_EQ(deinstantiate(next), FF_SUCCESS);
    EXPECT_EQ(deinstantiate(survivor), FF_SUCCESS);
  }
}
