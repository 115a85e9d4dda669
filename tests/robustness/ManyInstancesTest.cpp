// Eight instances of different sizes in one host, as a VJ adds and removes layers during a show:
// created, driven interleaved for thousands of frames with parameter changes, destroyed in random
// order while the others go on, and all of it twice over; and one show whose every frame is the
// same however busy its neighbours are. Each for both modules.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <random>
#include <set>
#include <vector>

#include "bridge/ofFFGLWindow.h"
#include "scene/App.h"
#include "support/CountingAllocator.h"
#include "support/GLFixture.h"
#include "support/GLHelpers.h"
#include "support/PluginDriver.h"
#include "support/ShowModules.h"
#include "support/ShowParameters.h"
#include "support/ShowProbe.h"

namespace robustness {
namespace {

using namespace show_parameters;
using namespace show_probe;

struct Size {
  FFUInt32 width;
  FFUInt32 height;
};

// Preview and output sizes side by side, and the odd ones a host can pass.
constexpr std::array<Size, 8> kSizes = {
    {{640, 480}, {1920, 1080}, {320, 240}, {1, 1}, {1280, 720}, {33, 17}, {4096, 2160}, {7, 4096}}};

// The module's host value for a parameter from u in 0..1: u itself for an FFGL 1.5 host, the
// value that far across the range for an FFGL 2 host.
float hostValueAt(const ShowModule& module, FFUInt32 index, float u) {
  if (!module.actualValues) return u;
  const FieldRange& range = kRanges[index];
  return range.min + u * (range.max - range.min);
}

// What the host knows of one instance it created.
struct Layer {
  FFInstanceID id = nullptr;
  Size size{};
  uint32_t clockBase = 0;                           // clock reading at its instantiation
  float lastReading = 0.0f;                         // its elapsed time after its latest draw
  int frames = 0;                                   // frames it has drawn
  double expectedFrameTime = 0.0;                   // what its window must report
  std::array<float, kParameterCount + 1> values{};  // host values last set (or read at start)
  uint64_t fingerprint = 0;                         // its state after its own latest call
  bool steady = false;                              // keeps "auto shoot" on and gets no "shoot"
  int launches = 0;
  double showSeconds = 0.0;     // sum of the frame times its updates saw
  gltest::GLObjects glObjects;  // what its instantiation made in the host's context
};

float elapsedReading(uint32_t now, uint32_t base) {
  return static_cast<float>(static_cast<int32_t>(now - base) / 1000.0);
}

class ManyInstances : public GLFixture, public ::testing::WithParamInterface<ShowModule> {
 protected:
  headless::Profile profile() const override { return GetParam().profile; }
  App& appOf(FFInstanceID instance) { return GetParam().appOf(instance); }
  ofFFGLWindow& windowOf(FFInstanceID instance) { return GetParam().windowOf(instance); }
  FFUInt32 parameterCount() const { return GetParam().parameterCount; }

  void SetUp() override {
    GLFixture::SetUp();
    // A small host framebuffer: the layers' pictures are not looked at here, only their state.
    host_ = std::make_unique<headless::Framebuffer>(128, 96);
    host_->bind();
    driver_ = std::make_unique<PluginDriver>(GetParam().entry, 250000u, 1u);
    for (FFUInt32 index = 0; index < parameterCount(); ++index) {
      defaults_[index] =
          ffBitsToFloat(driver_->call(FF_GETPARAMETERDEFAULT, ffNumber(index)).UIntValue);
    }
  }

  void TearDown() override {
    driver_.reset();
    host_.reset();
    GLFixture::TearDown();
  }

  InjectedClock& clock() { return driver_->clock(); }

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
    layer.clockBase = clock().milliseconds();
    const gltest::GLObjects before = gltest::liveObjects();
    layer.id = driver_->instantiate(size.width, size.height);
    EXPECT_NE(layer.id, nullptr) << size.width << " x " << size.height;
    if (!layer.id) return layer;
    layer.glObjects = gltest::objectsAdded(before, gltest::liveObjects());
    EXPECT_NE(gltest::describe(layer.glObjects), "") << "its sprite texture at least";
    for (FFUInt32 index = 0; index < parameterCount(); ++index) {
      layer.values[index] = driver_->getParameter(layer.id, index);
      EXPECT_NEAR(layer.values[index], defaults_[index], 1e-6) << "parameter " << index;
    }
    refresh(layer);
    return layer;
  }

  void frame(Layer& layer) {
    expectUntouched(layer, "before its frame");
    App& app = appOf(layer.id);
    const int slotBefore = app.nextSlot;
    layer.showSeconds += windowOf(layer.id).getLastFrameTime();
    ASSERT_EQ(driver_->processFrame(layer.id, *host_), FF_SUCCESS);
    if (layer.steady)
      layer.launches += (app.nextSlot - slotBefore + App::kSlotCount) % App::kSlotCount;
    // Its frame clock is its own: the interval between the ends of its own last two draws.
    const float reading = elapsedReading(clock().milliseconds(), layer.clockBase);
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
    ASSERT_EQ(driver_->setParameter(layer.id, index, value), FF_SUCCESS);
    layer.values[index] = value;
    refresh(layer);
  }

  void expectParameters(const Layer& layer) {
    for (FFUInt32 index = 0; index < parameterCount(); ++index) {
      EXPECT_NEAR(driver_->getParameter(layer.id, index), layer.values[index], 1e-5)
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
    ASSERT_EQ(driver_->deinstantiate(layer.id), FF_SUCCESS);
    EXPECT_EQ(gltest::describe(gltest::stillLive(layer.glObjects)), "")
        << "GL objects outlived their instance";
    // The handle is stale now: every per-instance call fails and touches nothing.
    EXPECT_EQ(driver_->processFrame(layer.id, *host_), FF_FAIL);
    EXPECT_EQ(driver_->call(FF_GETPARAMETER, ffNumber(kSpawnRadius), layer.id).UIntValue, FF_FAIL);
    EXPECT_EQ(driver_->deinstantiate(layer.id), FF_FAIL);
  }

  // One host value for a parameter: anything in its range for floats, 0 or 1 for switches.
  float randomValue(FFUInt32 index, std::mt19937& random) {
    if (index == kAutoShoot || index == kShoot || index == kSkyFlash || index == kBlink)
      return static_cast<float>(random() % 2);
    return hostValueAt(GetParam(), index,
                       std::uniform_real_distribution<float>(0.0f, 1.0f)(random));
  }

  // Creates eight layers, runs them interleaved, then removes them one by one in random order
  // while the remaining ones keep running.
  void runCycle(std::mt19937& random, int rounds) {
    std::vector<Size> sizes(kSizes.begin(), kSizes.end());
    std::shuffle(sizes.begin(), sizes.end(), random);
    std::vector<Layer> layers;
    for (size_t i = 0; i < sizes.size(); ++i) {
      clock().setTickCount(static_cast<uint32_t>(random()));
      layers.push_back(create(sizes[i], i % 2 == 0));
      ASSERT_NE(layers.back().id, nullptr);
      for (Layer& other : layers) {
        if (&other != &layers.back()) expectUntouched(other, "while another was created");
      }
      clock().advance(1 + random() % 40);
    }

    int removalCountdown = rounds;
    while (!layers.empty()) {
      std::vector<size_t> order(layers.size());
      for (size_t i = 0; i < order.size(); ++i) order[i] = i;
      std::shuffle(order.begin(), order.end(), random);
      for (size_t i : order) {
        Layer& layer = layers[i];
        clock().advance(2 + random() % 8);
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

  std::array<float, kParameterCount + 1> defaults_{};
  std::unique_ptr<headless::Framebuffer> host_;
  std::unique_ptr<PluginDriver> driver_;
  int rateChecks_ = 0;  // steady layers whose launch rate was checked
};

// What the process may hold more after a second cycle than after the first. One instance holds
// 18 MB of pools, so a leaked layer would show far above the bound. Under
// ThreadSanitizer the FFGL 2 run holds a few kilobytes more, varying from run to run (none, and
// 16.7, 20.9 and 25.1 KB, with Mesa's shader cache on and off alike), so the bound is wider there.
#if defined(__SANITIZE_THREAD__)
constexpr int64_t kHeldGrowthLimit = 64 * 1024;
#else
constexpr int64_t kHeldGrowthLimit = 16 * 1024;
#endif

TEST_P(ManyInstances, EightLayersKeepTheirOwnShowsAndLeaveNothingBehindTwiceOver) {
  std::mt19937 random(20240611u);
  runCycle(random, 300);
  ASSERT_FALSE(HasFailure());
  const int64_t afterFirst = counting_allocator::counts().liveBytes;
  runCycle(random, 300);
  ASSERT_FALSE(HasFailure());
  EXPECT_GE(rateChecks_, 6) << "too few layers ran long enough to check their launch rate";
  const int64_t afterSecond = counting_allocator::counts().liveBytes;
  EXPECT_LE(afterSecond - afterFirst, kHeldGrowthLimit)
      << afterFirst << " bytes held after the first "
      << "cycle, " << afterSecond << " after the second";
}

// Instance A's frames do not depend on anything done to other instances. Each instance draws from
// its own random generator, seeded at its own GL start, so neighbours started beside A while it
// runs, launching rockets of their own (on their timers and on "shoot"), given frames and
// parameter changes and destroyed between A's frames, leave every frame of A as it is when A runs
// alone with the same clock readings: the same pixels and the same records in its pools.
class IndependentInstances : public GLFixture, public ::testing::WithParamInterface<ShowModule> {
 protected:
  headless::Profile profile() const override { return GetParam().profile; }

  static constexpr int kFrames = 900;
  static constexpr int kFramesAlone = 60;  // A runs a second before the first neighbour starts
  static constexpr size_t kMostNeighbours = kSizes.size() - 1;

  // What A showed after each of its frames, and what its neighbours did meanwhile.
  struct Run {
    std::vector<uint32_t> clockReadings;  // at each of A's frames
    std::vector<uint64_t> pictures;       // a hash of the host's framebuffer after each
    std::vector<uint64_t> states;         // the fingerprint of A's app, pools and window after each
    int neighboursStarted = 0;
    int neighbourLaunches = 0;
  };

  Run runA(bool withNeighbours) {
    // A's GL start reads the tick count 4242 in both runs; the neighbours' GL starts read others.
    const ShowModule& module = GetParam();
    PluginDriver driver(module.entry, 777000u, 4242u);
    headless::Framebuffer host(96, 72);
    host.bind();
    std::mt19937 random(5u);  // the neighbours' schedule
    Neighbourhood neighbours{module, driver, host, random, {}, Run()};
    FFInstanceID a = driver.instantiate(640, 480);
    EXPECT_NE(a, nullptr);
    for (int frame = 0; frame < kFrames; ++frame) {
      // A's schedule: its own clock steps and parameter changes, the same in both runs.
      const uint32_t step = frame % 3 == 0 ? 17 : 16;
      if (frame == 200) module.set(driver, a, kSkyFlash, 1.0f);
      if (frame == 300) module.set(driver, a, kOrbitSpeed, 144.0f);
      if (frame == 400) module.shoot(driver, a);
      if (frame == 600) module.set(driver, a, kRotation, -54.0f);
      uint32_t spent = 0;
      if (withNeighbours && frame >= kFramesAlone) spent = neighbours.act(frame, step);
      host.bind();
      driver.clock().advance(step - spent);
      neighbours.run.clockReadings.push_back(driver.clock().milliseconds());
      EXPECT_EQ(driver.processFrame(a, host), FF_SUCCESS);
      neighbours.run.pictures.push_back(pictureHash(host.readPixels()));
      neighbours.run.states.push_back(fingerprint(module.appOf(a), module.windowOf(a)));
    }
    EXPECT_EQ(driver.deinstantiate(a), FF_SUCCESS);
    for (FFInstanceID n : neighbours.live) EXPECT_EQ(driver.deinstantiate(n), FF_SUCCESS);
    hostFramebuffer().bind();
    return neighbours.run;
  }

 private:
  static uint64_t pictureHash(const std::vector<uint8_t>& pixels) {
    uint64_t hash = 1469598103934665603ull;
    for (uint8_t byte : pixels) hash = (hash ^ byte) * 1099511628211ull;
    return hash;
  }

  // The other instances of the host, and the calls it makes on them between two of A's frames.
  struct Neighbourhood {
    const ShowModule& module;
    PluginDriver& driver;
    headless::Framebuffer& host;
    std::mt19937& random;
    std::vector<FFInstanceID> live;
    Run run;

    // Up to three calls on neighbours, the clock moving on by less than A's step in all;
    // answers the milliseconds they took.
    uint32_t act(int frame, uint32_t step) {
      if (frame == kFramesAlone) start(Size{640, 480});  // a twin of A, started beside it
      uint32_t spent = 0;
      const int calls = static_cast<int>(random() % 4);
      for (int c = 0; c < calls; ++c) {
        const uint32_t part = random() % 3;
        if (spent + part < step) {
          driver.clock().advance(part);
          spent += part;
        }
        if (live.empty() || (live.size() < kMostNeighbours && random() % 40 == 0)) {
          start(kSizes[1 + random() % kMostNeighbours]);
          continue;
        }
        const size_t which = random() % live.size();
        call(which, frame);
      }
      return spent;
    }

    void start(Size size) {
      driver.clock().setTickCount(static_cast<uint32_t>(random()));
      FFInstanceID n = driver.instantiate(size.width, size.height);
      EXPECT_NE(n, nullptr) << size.width << " x " << size.height;
      if (!n) return;
      live.push_back(n);
      ++run.neighboursStarted;
    }

    void call(size_t which, int frame) {
      FFInstanceID n = live[which];
      switch (random() % 8) {
        case 0: {
          const FFUInt32 index = random() % kParameterCount;
          const float u = std::uniform_real_distribution<float>(0.0f, 1.0f)(random);
          driver.setParameter(n, index, hostValueAt(module, index, u));
          break;
        }
        case 1:  // "shoot": a launch at its next frame
          module.shoot(driver, n);
          break;
        case 2:
          if (frame > 300 && random() % 4 == 0) {
            EXPECT_EQ(driver.deinstantiate(n), FF_SUCCESS);
            live.erase(live.begin() + static_cast<std::ptrdiff_t>(which));
            break;
          }
          [[fallthrough]];
        default: {
          App& app = module.appOf(n);
          const int slotBefore = app.nextSlot;
          EXPECT_EQ(driver.processFrame(n, host), FF_SUCCESS);
          run.neighbourLaunches += (app.nextSlot - slotBefore + App::kSlotCount) % App::kSlotCount;
        }
      }
    }
  };
};

// The first index at which two series differ, or -1.
int firstDifference(const std::vector<uint64_t>& a, const std::vector<uint64_t>& b) {
  for (size_t i = 0; i < a.size() && i < b.size(); ++i)
    if (a[i] != b[i]) return static_cast<int>(i);
  return a.size() == b.size() ? -1 : static_cast<int>(std::min(a.size(), b.size()));
}

TEST_P(IndependentInstances, BusyNeighboursStartedBesideAShowLeaveEachOfItsFramesAsAlone) {
  const Run alone = runA(false);
  const Run together = runA(true);
  ASSERT_EQ(alone.clockReadings, together.clockReadings) << "A must see the same clock";
  EXPECT_EQ(firstDifference(alone.pictures, together.pictures), -1)
      << "the first of A's " << kFrames << " pictures that differs";
  EXPECT_EQ(firstDifference(alone.states, together.states), -1)
      << "the first of A's " << kFrames << " frames after which its pools or clock differ";
  // The neighbours were busy: several started after A, and they launched rockets.
  EXPECT_GE(together.neighboursStarted, 3);
  EXPECT_GT(together.neighbourLaunches, 20);
  // And A's show did show something: not every picture is the same.
  EXPECT_GT(std::set<uint64_t>(alone.pictures.begin(), alone.pictures.end()).size(), 100u);
}

const auto kModuleName = [](const auto& info) { return showModuleName(info.param); };
INSTANTIATE_TEST_SUITE_P(Modules, ManyInstances, ::testing::Values(ffgl15Show(), ffgl21Show()),
                         kModuleName);
INSTANTIATE_TEST_SUITE_P(Modules, IndependentInstances,
                         ::testing::Values(ffgl15Show(), ffgl21Show()), kModuleName);

}  // namespace
}  // namespace robustness
