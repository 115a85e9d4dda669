#include <gtest/gtest.h>

#include <cstdint>
#include <thread>

#include "platform/of/ofMath.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/Random.h"

TEST(Random, FollowsTheWindowsRuntimeSequence) {
  // The first values the Windows C runtime's rand() gives after srand(1).
  runtime::randomSeed(1);
  const int expected[] = {41, 18467, 6334, 26500, 19169, 15724, 11478, 29358, 26962, 24464};
  for (int value : expected) EXPECT_EQ(runtime::randomNext(), value);
}

TEST(Random, StaysWithinFifteenBitsForAnySeed) {
  for (uint32_t seed : {0u, 7u, 0x7FFFFFFFu, 0xFFFFFFFFu}) {
    runtime::randomSeed(seed);
    for (int i = 0; i < 1000; ++i) {
      const int value = runtime::randomNext();
      ASSERT_GE(value, 0);
      ASSERT_LE(value, runtime::RANDOM_MAX);
    }
  }
}

TEST(OfRandom, EqualBoundsAnswerTheBoundWithoutDrawing) {
  runtime::randomSeed(5);
  EXPECT_EQ(ofRandom(7.0f, 7.0f), 7.0f);
  runtime::randomSeed(5);
  const int first = runtime::randomNext();
  runtime::randomSeed(5);
  (void)ofRandom(7.0f, 7.0f);
  EXPECT_EQ(runtime::randomNext(), first);
}

TEST(OfRandom, FollowsTheExactLaw) {
  struct Case {
    float a, b;
  };
  for (Case c : {Case{0, 100}, Case{20, 30}, Case{30, 20}, Case{-3, 3}, Case{0.5f, 2}}) {
    runtime::randomSeed(99);
    const int r = runtime::randomNext();
    runtime::randomSeed(99);
    const double low = c.a < c.b ? c.a : c.b;
    const double high = c.a < c.b ? c.b : c.a;
    EXPECT_EQ(ofRandom(c.a, c.b), static_cast<float>(low + r * (high - low) / 32768.0))
        << c.a << ", " << c.b;
  }
}

TEST(OfRandom, NeverReachesTheUpperBound) {
  // Enough draws to meet r = 32767, the largest, many times over.
  runtime::randomSeed(0);
  for (int i = 0; i < 200000; ++i) {
    const float value = ofRandom(0.0f, 100.0f);
    ASSERT_GE(value, 0.0f);
    ASSERT_LT(value, 100.0f);
  }
}

namespace {
uint32_t fixedClock() { return 123456u; }
}  // namespace

TEST(Clock, SourcesCanBeReplacedAndRestored) {
  runtime::setMillisecondSource(fixedClock);
  runtime::setTickCountSource(fixedClock);
  EXPECT_EQ(runtime::milliseconds(), 123456u);
  EXPECT_EQ(runtime::tickCount(), 123456u);
  runtime::setMillisecondSource(nullptr);
  runtime::setTickCountSource(nullptr);
}

// A thread's current generator and clocks are its own: what one thread makes current, another
// thread, started before or after, never draws from or reads. On Windows this is the Win32 TLS
// slot's work, on Linux thread_local's.
TEST(Random, AGeneratorMadeCurrentServesOnlyItsThread) {
  runtime::RandomGenerator mine;
  runtime::setCurrentRandomGenerator(&mine);
  runtime::RandomGenerator* otherThreads = nullptr;
  std::thread([&] {
    otherThreads = &runtime::currentRandomGenerator();
    runtime::randomSeed(99);  // moves the other thread's generator, not this one's
  }).join();
  EXPECT_NE(otherThreads, &mine);
  EXPECT_EQ(&runtime::currentRandomGenerator(), &mine);
  EXPECT_EQ(mine.state, 1u);
  runtime::setCurrentRandomGenerator(nullptr);
  EXPECT_NE(&runtime::currentRandomGenerator(), &mine);
}

TEST(Clock, AReplacedSourceServesOnlyItsThread) {
  runtime::setMillisecondSource(fixedClock);
  runtime::setTickCountSource(fixedClock);
  uint32_t otherMilliseconds = 0, otherTickCount = 0;
  std::thread([&] {
    otherMilliseconds = runtime::milliseconds();
    otherTickCount = runtime::tickCount();
  }).join();
  // The system clocks would have to stand at exactly this reading.
  EXPECT_NE(otherMilliseconds, 123456u);
  EXPECT_NE(otherTickCount, 123456u);
  EXPECT_EQ(runtime::milliseconds(), 123456u);
  runtime::setMillisecondSource(nullptr);
  runtime::setTickCountSource(nullptr);
}
