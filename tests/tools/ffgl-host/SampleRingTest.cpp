// The ring a live input's capture thread fills and each frame reads: the latest window, oldest
// sample first, across the ring's end, with silence where nothing was captured yet, and never a
// window torn between two passes of the writer while it appends on its own thread.
#include <gtest/gtest.h>

#include <atomic>
#include <numeric>
#include <thread>
#include <vector>

#include "audio/SampleRing.h"

namespace {

using ffglhost::SampleRing;

std::vector<float> counting(int from, int to) {  // from, from + 1, ..., to
  std::vector<float> samples(static_cast<size_t>(to - from + 1));
  std::iota(samples.begin(), samples.end(), static_cast<float>(from));
  return samples;
}

std::vector<float> latest(const SampleRing& ring, size_t count) {
  std::vector<float> window(count, -1.0f);
  ring.copyLatest(window.data(), count);
  return window;
}

TEST(SampleRing, GivesTheLatestSamplesOldestFirstWithSilenceWhereNoneWereCaptured) {
  struct Case {
    const char* what;
    std::vector<int> blocks;  // samples 1, 2, ... appended in blocks of these sizes
    size_t window;
    std::vector<float> expected;
  };
  // A ring of 8 samples.
  const Case cases[] = {
      {"nothing captured yet", {}, 4, {0, 0, 0, 0}},
      {"fewer than the window", {3}, 5, {0, 0, 1, 2, 3}},
      {"exactly the window", {2, 2}, 4, {1, 2, 3, 4}},
      {"across the ring's end", {3, 3, 3, 2}, 5, {7, 8, 9, 10, 11}},
      {"the whole ring after a wrap", {5, 5}, 8, {3, 4, 5, 6, 7, 8, 9, 10}},
      {"past the capacity: silence", {3, 3, 3, 2}, 10, {0, 0, 4, 5, 6, 7, 8, 9, 10, 11}},
      {"a block longer than the ring", {20}, 8, {13, 14, 15, 16, 17, 18, 19, 20}},
      {"one sample at a time", {1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, 3, {8, 9, 10}},
      {"an empty window", {4}, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SampleRing ring(8, 48000);
    int next = 1;
    for (int size : c.blocks) {
      const std::vector<float> block = counting(next, next + size - 1);
      ring.append(block.data(), block.size());
      next += size;
    }
    EXPECT_EQ(ring.written(), uint64_t(next - 1));
    EXPECT_EQ(latest(ring, c.window), c.expected);
  }
}

TEST(SampleRing, AnyFrameTimeGetsTheLatestWindowAtTheInputsRate) {
  SampleRing ring(16, 44100);
  const std::vector<float> block = counting(1, 6);
  ring.append(block.data(), block.size());
  EXPECT_EQ(ring.sampleRate(), 44100);
  for (double seconds : {0.0, 1.5, -3.0, 1e9}) {
    std::vector<float> window(4);
    ring.copyWindow(seconds, window.data(), window.size());
    EXPECT_EQ(window, counting(3, 6)) << seconds;
  }
}

// A writer appends 1, 2, 3, ... in blocks of 256 while a reader takes windows of 1024: each
// window must be a run of consecutive samples (after silence while the ring fills), never a mix
// of old and new slots.
TEST(SampleRing, AWindowReadWhileTheWriterAppendsIsNeverTorn) {
  constexpr size_t kCapacity = 4096, kBlock = 256, kWindow = 1024;
  constexpr long kReads = 20000;
  constexpr int kMostBlocks = (1 << 24) / kBlock;  // the samples stay exact in a float
  SampleRing ring(kCapacity, 48000);
  std::atomic<bool> reading{true};
  std::atomic<int> blocks{0};
  std::thread writer([&] {
    std::vector<float> block(kBlock);
    for (int b = 0; reading && b < kMostBlocks; ++b) {
      for (size_t n = 0; n < kBlock; ++n) block[n] = static_cast<float>(b * kBlock + n + 1);
      ring.append(block.data(), block.size());
      blocks = b + 1;
    }
  });
  std::vector<float> window(kWindow);
  long torn = 0;
  float newest = 0.0f;
  for (long read = 0; read < kReads; ++read) {
    ring.copyLatest(window.data(), window.size());
    size_t first = 0;
    while (first < kWindow && window[first] == 0.0f) ++first;
    for (size_t n = first + 1; n < kWindow; ++n) torn += window[n] != window[n - 1] + 1.0f;
    if (first > 0 && first < kWindow) torn += window[first] != 1.0f;
    torn += window.back() < newest;  // time never runs back
    newest = window.back();
  }
  reading = false;
  writer.join();
  EXPECT_EQ(torn, 0);
  EXPECT_GT(blocks, 0);
  ring.copyLatest(window.data(), window.size());
  EXPECT_EQ(window.back(), float(blocks * kBlock));
}

}  // namespace
