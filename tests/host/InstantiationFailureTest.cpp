// Instantiation when the particle pools cannot be allocated. This program replaces the global
// operator new, so it can refuse exactly one pool request and count every block that is live.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <memory>

#include "bridge/ofFFGLApp.h"
#include "host/WideAnswer.h"
#include "host/ofFFGLPlugin.h"
#include "platform/ffgl/FFGLEntry.h"
#include "platform/of/ofAppRunner.h"
#include "support/CountingAllocator.h"
#include "support/GLFixture.h"
#include "support/LinkedShowAccess.h"
#include "support/PluginDriver.h"
#include "support/ShowParameters.h"

namespace {

using show_parameters::kSpawnRadius;

// Request sizes of one slot's spark pool (5000 records of 80 bytes) and trail pool (10000).
constexpr std::size_t kSparkPoolBytes = 5000 * 80;
constexpr std::size_t kTrailPoolBytes = 10000 * 80;

bool isPoolRequest(std::size_t bytes) {
  return bytes == kSparkPoolBytes || bytes == kTrailPoolBytes;
}

void* instanceBlock = nullptr;  // latest block of the size of a plugin instance

void noteInstanceBlock(void* block, std::size_t bytes) {
  if (bytes == sizeof(ofFFGLPlugin)) instanceBlock = block;
}

using wide_answer::kFail;
using wide_answer::wide;

class InstantiationFailure : public GLFixture {
 protected:
  void SetUp() override {
    GLFixture::SetUp();
    driver_ = std::make_unique<PluginDriver>(&plugMain, 1000u, 1u);
    counting_allocator::observeBlocks(&noteInstanceBlock);
  }
  void TearDown() override {
    counting_allocator::observeBlocks(nullptr);
    counting_allocator::watchRequests(nullptr);
    driver_.reset();
    GLFixture::TearDown();
  }

  PluginDriver& driver() { return *driver_; }

 private:
  std::unique_ptr<PluginDriver> driver_;
};

}  // namespace

TEST_F(InstantiationFailure, RefusedPoolAnswersFailAndLeavesNothingBehind) {
  // Refuse the first spark pool, the first trail pool, one in the middle and the very last.
  for (int refused : {1, 2, 15, 30}) {
    SCOPED_TRACE(::testing::Message() << "pool request " << refused << " refused");
    const FFInstanceID survivor = driver().instantiate(640, 480);
    ASSERT_NE(survivor, nullptr);
    const FFInstanceID removed = driver().instantiate(640, 480);
    ASSERT_NE(removed, nullptr);
    ASSERT_EQ(driver().deinstantiate(removed), FF_SUCCESS);

    const int64_t liveBefore = counting_allocator::counts().liveBlocks;
    instanceBlock = nullptr;
    counting_allocator::watchRequests(&isPoolRequest, refused);
    FFGLViewportStruct viewport{0, 0, 640, 480};
    const FFMixed answer = driver().call(FF_INSTANTIATEGL, ffPointer(&viewport));
    void* const failedInstance = instanceBlock;

    EXPECT_EQ(wide(answer), kFail);
    EXPECT_EQ(counting_allocator::watchedRequests(), refused)
        << "setup went on after the refused pool";
    EXPECT_EQ(counting_allocator::counts().liveBlocks, liveBefore)
        << "the failed instantiation left blocks behind";
    ASSERT_NE(failedInstance, nullptr) << "no instance was built";

    // Neither the failed instance nor the removed one is a live handle.
    EXPECT_EQ(wide(driver().call(FF_GETPARAMETER, ffNumber(kSpawnRadius), failedInstance)), kFail);
    EXPECT_EQ(wide(driver().call(FF_GETPARAMETER, ffNumber(kSpawnRadius), removed)), kFail);
    EXPECT_EQ(driver().deinstantiate(failedInstance), kFail);
    // The framework's current app is not the destroyed one.
    ofBaseApp* current = ofGetAppPtr();
    ofBaseApp* survivorApp = &linked_show::pluginOf(survivor).getApp();
    EXPECT_TRUE(current == nullptr || current == survivorApp);

    // The instance made before runs on, and the next instantiation works.
    EXPECT_EQ(driver().processFrame(survivor, hostFramebuffer()), FF_SUCCESS);
    const FFInstanceID next = driver().instantiate(640, 480);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(driver().processFrame(next, hostFramebuffer()), FF_SUCCESS);
    EXPECT_EQ(counting_allocator::watchedRequests(), refused + 30)
        << "fifteen slots, two pools each";
    EXPECT_EQ(driver().deinstantiate(next), FF_SUCCESS);
    EXPECT_EQ(driver().deinstantiate(survivor), FF_SUCCESS);
  }
}
