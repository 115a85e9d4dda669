// Eight instances of different sizes in one host, as a VJ adds and removes layers during a show:
// created, driven interleaved for thousands of frames with parameter changes, destroyed in random
// order while the others go on, and all of it twice over.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <random>
#include <set>
#include <vector>

#include "bridge/ofFFGLWindow.h"
#include "platform/ffgl/FFGLEntry.h"
#include "platform/gl/GL.h"
#include "robustness/CountingAllocator.h"
#include "robustness/PluginHost.h"
#include "robustness/ShowProbe.h"
#include "scene/App.h"
#include "scene/fixed/FixedRenderer.h"
#include "support/GLFixture.h"

namespace robustness {
namespace {

struct Size {
  FFUInt32 width;
  FFUInt32 height;
};

// Preview and output sizes side by side, and the odd ones a host can pass.
constexpr std::array<Size, 8> kSizes = {
    {{640, 480}, {1920, 1080}, {320, 240}, {1, 1}, {1280, 720}, {33, 17}, {4096, 2160}, {7, 4096}}};

// What the host knows of one instance it created.
struct Layer {
  FFInstanceID id = nullptr;
  Size size{};
  uint32_t clockBase = 0;                       // clock reading at its instantiation
  float lastReading = 0.0f;                     // its elapsed time after its latest draw
  int frames = 0;                               // frames it has drawn
  double expectedFrameTime = 0.0;               // what its window must report
  std::array<float, kParameterCount> values{};  // host values last set (or read at start)
  uint64_t fingerprint = 0;                     // its state after its own latest call
  bool steady = false;                          // keeps "auto shoot" on and gets no "shoot"
  int launches = 0;
  double showSeconds = 0.0;  // sum of the frame times its updates saw
  unsigned spriteTexture = 0;
};

float elapsedReading(uint32_t now, uint32_t base) {
  return static_cast<float>(static_cast<int32_t>(now - base) / 1000.0);
}

class ManyInstances : public GLFixture {
 protected:
  void SetUp() override {
    GLFixture::SetUp();
    // A small host framebuffer: the layers' pictures are not looked at here, only their state.
    host_ = std::make_unique<headless::Framebuffer>(128, 96);
    host_->bind();
    for (FFUInt32 index = 0; index < kParameterCount; ++index) {
      defaults_[index] =
          ffBitsToFloat(plugMain(FF_GETPARAMETERDEFAULT, ffNumber(index), nullptr).UIntValue);
    }
  }

  void TearDown() override {
    host_.reset();
    GLFixture::TearDown();
  }

  // The state of every other layer is what its own latest call left.
  void expectUntouched(const Layer& layer, const char* when) {
    EXPECT_EQ(fingerprint(appOf(layer.id), windowOf(layer.id)), layer.fingerprint)
        << "the layer of " << layer.size.width << " x " << layer.size.height
        << " changed while another was called (" << when << ")";
  }

  void refresh(Layer& layer) {
    layer.fingerprint = fingerprint(appOf(layer.id), windowOf(layer.id));
  }

  Layer create(Size size, bool steady) {
    Layer layer;
    layer.size = size;
    layer.steady = steady;
    layer.clockBase = InjectedClock::now();
    layer.id = instantiate(size.width, size.height);
    EXPECT_NE(layer.id, nullptr) << size.width << " x " << size.height;
    if (!layer.id) return layer;
    for (FFUInt32 index = 0; index < kParameterCount; ++index) {
      layer.values[index] = getParameter(layer.id, index);
      EXPECT_NEAR(layer.values[index], defaults_[index], 1e-6) << "parameter " << index;
    }
    auto& renderer = static_cast<FixedRenderer&>(*appOf(layer.id).renderer());
    layer.spriteTexture = renderer.sprite.getTextureReference().texData.textureID;
    EXPECT_TRUE(glIsTexture(layer.spriteTexture));
    refresh(layer);
    return layer;
  }

  void frame(Layer& layer) {
    expectUntouched(layer, "before its frame");
    App& app = appOf(layer.id);
    const int slotBefore = app.nextSlot;
    layer.showSeconds += windowOf(layer.id).getLastFrameTime();
    ASSERT_EQ(processFrame(layer.id, host_->name()), FF_SUCCESS);
    if (layer.steady)
      layer.launches += (app.nextSlot - slotBefore + App::kSlotCount) % App::kSlotCount;
    // Its frame clock is its own: the interval between the ends of its own last two draws.
    const float reading = elapsedReading(InjectedClock::now(), layer.clockBase);
    layer.expectedFrameTime = static_cast<double>(reading) - layer.lastReading;
    layer.lastReading = reading;
    ++layer.frames;
    ofFFGLWindow& window = windowOf(layer.id);
    EXPECT_EQ(window.getFrameNumber(), layer.frames);
    EXPECT_EQ(window.getLastFrameTime(), layer.expectedFrameTime);
    EXPECT_EQ(window.getWindowSize().x, static_cast<float>(static_cast<int>(layer.size.width)));
    EXPECT_EQ(window.getWindowSize().y, static_cast<float>(static_cast<int>(layer.size.height)));
    refresh(layer);
  }

  void change(Layer& layer, FFUInt32 index, float value) {
    expectUntouched(layer, "before its parameter change");
    ASSERT_EQ(setParameter(layer.id, index, value), FF_SUCCESS);
    layer.values[index] = value;
    refresh(layer);
  }

  void expectParameters(const Layer& layer) {
    for (FFUInt32 index = 0; index < kParameterCount; ++index) {
      EXPECT_NEAR(getParameter(layer.id, index), layer.values[index], 1e-5)
          << "parameter " << index << " of the layer of " << layer.size.width << " x "
          << layer.size.height;
    }
  }

  void destroy(Layer& layer) {
    expectUntouched(layer, "before its destruction");
    expectParameters(layer);
    if (layer.steady && layer.showSeconds > 10.0) {
      // One or two rockets every 1 to 3 s of its own show: about 0.75 a second.
      const double rate = layer.launches / layer.showSeconds;
      EXPECT_GT(rate, 0.25) << layer.launches << " launches in " << layer.showSeconds << " s";
      EXPECT_LT(rate, 1.5) << layer.launches << " launches in " << layer.showSeconds << " s";
      ++rateChecks_;
    }
    ASSERT_EQ(deinstantiate(layer.id), FF_SUCCESS);
    EXPECT_FALSE(glIsTexture(layer.spriteTexture)) << "the sprite texture outlived its instance";
    // The handle is stale now: every per-instance call fails and touches nothing.
    EXPECT_EQ(processFrame(layer.id, host_->name()), FF_FAIL);
    EXPECT_EQ(plugMain(FF_GETPARAMETER, ffNumber(0), layer.id).UIntValue, FF_FAIL);
    EXPECT_EQ(deinstantiate(layer.id), FF_FAIL);
  }

  // One host value for a parameter: anything in 0..1 for floats, 0 or 1 for switches.
  float randomValue(FFUInt32 index, std::mt19937& random) {
    if (index == kAutoShoot || index == kShoot || index == kSkyFlash || index == kBlink)
      return static_cast<float>(random() % 2);
    return std::uniform_real_distribution<float>(0.0f, 1.0f)(random);
  }

  // Creates eight layers, runs them interleaved, then removes them one by one in random order
  // while the remaining ones keep running.
  void runCycle(std::mt19937& random, int rounds) {
    std::vector<Size> sizes(kSizes.begin(), kSizes.end());
    std::shuffle(sizes.begin(), sizes.end(), random);
    std::vector<Layer> layers;
    for (size_t i = 0; i < sizes.size(); ++i) {
      InjectedClock::setSeed(static_cast<uint32_t>(random()));
      layers.push_back(create(sizes[i], i % 2 == 0));
      ASSERT_NE(layers.back().id, nullptr);
      for (Layer& other : layers) {
        if (&other != &layers.back()) expectUntouched(other, "while another was created");
      }
      InjectedClock::advance(1 + random() % 40);
    }

    int removalCountdown = rounds;
    while (!layers.empty()) {
      std::vector<size_t> order(layers.size());
      for (size_t i = 0; i < order.size(); ++i) order[i] = i;
      std::shuffle(order.begin(), order.end(), random);
      for (size_t i : order) {
        Layer& layer = layers[i];
        InjectedClock::advance(2 + random() % 8);
        if (random() % 4 == 0) {
          FFUInt32 index = random() % kParameterCount;
          if (layer.steady && (index == kAutoShoot || index == kShoot)) index = kSkyFlash;
          change(layer, index, randomValue(index, random));
        }
        frame(layer);
        if (HasFatalFailure()) return;
      }
      if (--removalCountdown <= 0) {
        // From here on one layer goes every 60 rounds, picked at random.
        const size_t victim = random() % layers.size();
        destroy(layers[victim]);
        layers.erase(layers.begin() + static_cast<std::ptrdiff_t>(victim));
        for (Layer& other : layers) expectUntouched(other, "while another was destroyed");
        removalCountdown = 60;
      }
    }
  }

  std::array<float, kParameterCount> defaults_{};
  std::unique_ptr<headless::Framebuffer> host_;
  int rateChecks_ = 0;  // steady layers whose launch rate was checked
};

TEST_F(ManyInstances, EightLayersKeepTheirOwnShowsAndLeaveNothingBehindTwiceOver) {
  InjectedClock clock(250000u, 1u);
  std::mt19937 random(20240611u);
  runCycle(random, 300);
  ASSERT_FALSE(HasFailure());
  const int64_t afterFirst = allocationCounts().liveBytes;
  runCycle(random, 300);
  ASSERT_FALSE(HasFailure());
  EXPECT_GE(rateChecks_, 6) << "too few layers ran long enough to check their launch rate";
  const int64_t afterSecond = allocationCounts().liveBytes;
  // One instance holds 18 MB of pools; a leaked layer, even a leaked window, would show here.
  EXPECT_LE(afterSecond - afterFirst, 16 * 1024) << afterFirst << " bytes held after the first "
                                                 << "cycle, " << afterSecond << " after the second";
}

// Instance A's pictures do not depend on what happens to the others: seven neighbours that
// launch nothing (so they draw nothing from the shared random generator) get frames, parameter
// changes and their destruction between A's frames, and A's frames stay the same, pixel for
// pixel, as when A runs alone.
class QuietNeighbours : public GLFixture {
 protected:
  static constexpr int kFrames = 900;

  std::vector<uint64_t> runA(bool withNeighbours) {
    InjectedClock clock(777000u, 99u);
    std::mt19937 random(5u);  // the neighbours' schedule
    headless::Framebuffer host(96, 72);
    host.bind();
    std::vector<FFInstanceID> neighbours;
    if (withNeighbours) {
      for (size_t i = 1; i < kSizes.size(); ++i) {
        FFInstanceID id = instantiate(kSizes[i].width, kSizes[i].height);
        EXPECT_NE(id, nullptr);
        EXPECT_EQ(setParameter(id, kAutoShoot, 0.0f), FF_SUCCESS);
        neighbours.push_back(id);
        InjectedClock::advance(5);
      }
    }
    // A's GL start reseeds the shared generator, in both runs alike.
    InjectedClock::setSeed(4242u);
    const uint32_t aStart = InjectedClock::now();
    FFInstanceID a = instantiate(640, 480);
    EXPECT_NE(a, nullptr);
    std::vector<uint64_t> pictures;
    for (int frame = 0; frame < kFrames; ++frame) {
      // A's schedule: its own clock steps and parameter changes, the same in both runs.
      const uint32_t step = frame % 3 == 0 ? 17 : 16;
      if (frame == 200) setParameter(a, kSkyFlash, 1.0f);
      if (frame == 300) setParameter(a, kOrbitSpeed, 0.9f);
      if (frame == 400) setParameter(a, kShoot, 1.0f);
      if (frame == 600) setParameter(a, kRotation, 0.2f);
      uint32_t spent = 0;
      if (withNeighbours && !neighbours.empty()) {
        const int calls = static_cast<int>(random() % 4);
        for (int c = 0; c < calls && !neighbours.empty(); ++c) {
          FFInstanceID n = neighbours[random() % neighbours.size()];
          const uint32_t part = random() % 3;
          if (spent + part < step) {
            InjectedClock::advance(part);
            spent += part;
          }
          switch (random() % 6) {
            case 0: {
              // Any parameter but the two that launch rockets.
              FFUInt32 index = random() % kParameterCount;
              if (index == kAutoShoot || index == kShoot) index = kParticleSize;
              setParameter(n, index, std::uniform_real_distribution<float>(0.0f, 1.0f)(random));
              break;
            }
            case 1:
              if (frame > 500) {
                auto found = std::find(neighbours.begin(), neighbours.end(), n);
                EXPECT_EQ(deinstantiate(n), FF_SUCCESS);
                neighbours.erase(found);
                break;
              }
              [[fallthrough]];
            default:
              EXPECT_EQ(processFrame(n, host.name()), FF_SUCCESS);
          }
        }
        host.bind();
      }
      InjectedClock::advance(step - spent);
      EXPECT_EQ(processFrame(a, host.name()), FF_SUCCESS);
      const std::vector<uint8_t> pixels = host.readPixels();
      uint64_t hash = 1469598103934665603ull;
      for (uint8_t byte : pixels) hash = (hash ^ byte) * 1099511628211ull;
      pictures.push_back(hash);
    }
    pictures.push_back(fingerprint(appOf(a), windowOf(a)));
    pictures.push_back(InjectedClock::now() - aStart);
    EXPECT_EQ(deinstantiate(a), FF_SUCCESS);
    for (FFInstanceID n : neighbours) EXPECT_EQ(deinstantiate(n), FF_SUCCESS);
    hostFramebuffer().bind();
    return pictures;
  }
};

TEST_F(QuietNeighbours, DoNotChangeAShowsPictures) {
  const std::vector<uint64_t> alone = runA(false);
  const std::vector<uint64_t> together = runA(true);
  ASSERT_EQ(alone.size(), together.size());
  int firstDifference = -1;
  for (size_t i = 0; i < alone.size() && firstDifference < 0; ++i)
    if (alone[i] != together[i]) firstDifference = static_cast<int>(i);
  EXPECT_EQ(firstDifference, -1) << "frame " << firstDifference << " differs (" << kFrames
                                 << " frames, then the state fingerprint and the show time)";
  // The show did show something: not every picture is the same.
  EXPECT_GT(std::set<uint64_t>(alone.begin(), alone.end() - 2).size(), 100u);
}

}  // namespace
}  // namespace robustness
