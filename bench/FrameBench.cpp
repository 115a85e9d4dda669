// Speed of whole frames of the show: plugMain's FF_PROCESSOPENGL (update and draw) at 1280 x 720
// in the headless GL context, glFinish included, against what drawing the same points costs.
//
// Scenarios: an idle sky (nothing launched); the realistic peak, fifteen single-stage bursts
// 0.3 s after the last of them burst (about 30,000 doubled-size sparks); every pool full (75,000
// sparks and 150,000 trail dots). Before every timed step the slots are put back to a snapshot
// of the scenario, outside the timed region, so each step works on the same points.
//
// Frame/scenario:N times, interleaved in every iteration so that a busy machine slows them
// alike:
//   ms_per_frame      the plugin's frame, the benchmark's own time;
//   fewest_calls_ms   the same points drawn with the least GL work that can draw them: sprite,
//                     blending, camera and point parameters set outside the timed region, then a
//                     clear and one glDrawArrays per non-empty pool at the slot's size, glFinish;
//   engine_update_ms  App::update alone on the same show, no GL;
//   x_fewest_calls, x_engine_update  the plugin's frame over each of them.
// EmptyFrame: a clear of the framebuffer and glFinish, the floor of any frame.
//
// Run it as it is (llvmpipe, the software rasterizer; LP_NUM_THREADS sets its threads) and with
// GALLIUM_NOOP=1, Mesa's no-op driver, which throws the drawing away and leaves the CPU cost of
// the plugin and its GL calls.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <vector>

#include "platform/egl/HeadlessGL.h"
#include "platform/ffgl/FFGLEntry.h"
#include "platform/gl/GL.h"
#include "platform/gl/GLExtensions.h"
#include "scene/App.h"
#include "support/LinkedShowAccess.h"
#include "support/PluginDriver.h"
#include "support/ShowParameters.h"
#include "scene/fixed/FixedRenderer.h"

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr uint32_t kClockStart = 1'000'000u;
constexpr uint32_t kSeed = 424242u;

enum Scenario { kIdle = 0, kPeak = 1, kFull = 2 };
const char* const kScenarioNames[] = {"idle", "peak", "full"};

// The slots' pools are protected in Firework; a snapshot needs to write their counts back.
struct PoolAccess : Firework {
  static ParticlePool<Particle>& sparks(Firework& f) { return f.*(&PoolAccess::particles); }
  static ParticlePool<Particle>& trailDots(Firework& f) { return f.*(&PoolAccess::trails); }
};

struct SlotSnapshot {
  std::vector<Particle> sparks, trails;
  bool exploded = false, twoStage = false;
};

void copyPool(ParticlePool<Particle>& pool, std::vector<Particle>& into) {
  into.assign(pool.getData(), pool.getData() + pool.getCount());
}

void restorePool(ParticlePool<Particle>& pool, const std::vector<Particle>& from) {
  pool.setCount(static_cast<int>(from.size()));
  if (!from.empty()) std::memcpy(pool.getData(), from.data(), from.size() * sizeof(Particle));
}

// One show instance at 1280 x 720, driven through plugMain on an injected clock, in the headless
// context; made once for the whole run.
class Rig {
 public:
  static Rig& get() {
    static Rig rig;
    return rig;
  }

  App& app() { return app_; }

  // One host frame: 17 or 16 ms later, FF_PROCESSOPENGL and the host's flush, then glFinish.
  void pluginFrame() {
    instance_.frames(1);
    glFinish();
  }

  // Prepares a scenario and keeps it as the snapshot restore() goes back to.
  void prepare(Scenario scenario) {
    for (Firework& slot : app_.slots) slot.setMaxParticles(App::kSparksPerSlot);
    if (scenario != kIdle) launchPeak();
    if (scenario == kFull) fillPools();
    snapshot_.assign(App::kSlotCount, SlotSnapshot());
    for (int i = 0; i < App::kSlotCount; ++i) {
      Firework& slot = app_.slots[i];
      copyPool(PoolAccess::sparks(slot), snapshot_[i].sparks);
      copyPool(PoolAccess::trailDots(slot), snapshot_[i].trails);
      snapshot_[i].exploded = slot.exploded;
      snapshot_[i].twoStage = slot.twoStage;
    }
    flashLevel_ = app_.flashLevel;
  }

  void restore() {
    for (int i = 0; i < App::kSlotCount; ++i) {
      Firework& slot = app_.slots[i];
      restorePool(PoolAccess::sparks(slot), snapshot_[i].sparks);
      restorePool(PoolAccess::trailDots(slot), snapshot_[i].trails);
      slot.exploded = snapshot_[i].exploded;
      slot.twoStage = snapshot_[i].twoStage;
    }
    app_.flashLevel = flashLevel_;
  }

  long livePoints() {
    long points = 0;
    for (Firework& slot : app_.slots) points += slot.getParticleCount() + slot.getTrailCount();
    return points;
  }
  long doubledPoints() {
    long points = 0;
    for (Firework& slot : app_.slots)
      if (slot.exploded && !slot.twoStage) points += slot.getParticleCount() + slot.getTrailCount();
    return points;
  }

  void clearFrame() {
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glFinish();
  }

  // The state the fewest-calls draw needs, as App::draw sets it: blending, camera, sprite.
  void beginFewestCalls() {
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glPushClientAttrib(GL_CLIENT_ALL_ATTRIB_BITS);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    gluPerspective(45.0, static_cast<double>(kWidth) / kHeight, 0.1, 500.0);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glTranslatef(0.0f, 0.0f, app_.cameraZ);
    glRotatef(app_.rotation, 1.0f, 0.0f, 0.0f);
    glRotatef(app_.orbitAngle, 0.0f, 1.0f, 0.0f);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    glEnable(GL_POINT_SPRITE);
    const GLfloat attenuation[3] = {1.0f, 0.0f, 0.01f};
    glext::pointParameterfv(GL_POINT_DISTANCE_ATTENUATION, attenuation);
    sprite().getTextureReference().bind();
    glTexEnvi(GL_POINT_SPRITE, GL_COORD_REPLACE, GL_TRUE);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
  }

  void fewestCallsFrame() {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    float size = -1.0f;
    for (Firework& slot : app_.slots) {
      const float slotSize = static_cast<float>(
          slot.exploded && !slot.twoStage ? app_.particleSize * 2.0 : app_.particleSize);
      const Particle* pools[2] = {slot.getTrailData(), slot.getParticleData()};
      const int counts[2] = {slot.getTrailCount(), slot.getParticleCount()};
      for (int p = 0; p < 2; ++p) {
        if (counts[p] == 0) continue;
        if (slotSize != size) glPointSize(size = slotSize);
        glVertexPointer(3, GL_FLOAT, sizeof(Particle), pools[p]);
        glColorPointer(4, GL_UNSIGNED_BYTE, sizeof(Particle), &pools[p]->color);
        glDrawArrays(GL_POINTS, 0, counts[p]);
      }
    }
    glFinish();
  }

  void endFewestCalls() {
    sprite().getTextureReference().unbind();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glPopClientAttrib();
    glPopAttrib();
  }

 private:
  ofImage& sprite() { return static_cast<FixedRenderer&>(*app_.renderer()).sprite; }

  Rig()
      : target_(kWidth, kHeight),
        driver_(&plugMain, kClockStart, kSeed),
        instance_(driver_, target_),
        app_(linked_show::appOf(instance_.id())) {
    std::printf("GL renderer: %s\n", context_.renderer().c_str());
    if (instance_.set(show_parameters::kAutoShoot, 0.0f) != FF_SUCCESS)
      throw std::runtime_error("\"auto shoot\" cannot be switched off");
    // A few frames so that the frame time is a host's 1/60 s.
    for (int i = 0; i < 3; ++i) pluginFrame();
  }

  // Fifteen rockets at once, all single-stage, shown 0.3 s after the last burst. The show runs
  // through App::update, with the frame time of the last host frame.
  void launchPeak() {
    for (int i = 0; i < App::kSlotCount; ++i) {
      app_.shoot();
      app_.slots[(app_.nextSlot + App::kSlotCount - 1) % App::kSlotCount].twoStage = false;
    }
    auto allBurst = [this] {
      for (Firework& slot : app_.slots)
        if (!slot.exploded) return false;
      return true;
    };
    for (int frame = 0; frame < 600 && !allBurst(); ++frame) app_.update();
    for (int frame = 0; frame < 18; ++frame) app_.update();
  }

  // Tops every slot up to its capacity with sparks and trail dots where its sparks are.
  void fillPools() {
    for (Firework& slot : app_.slots) {
      ParticlePool<Particle>& sparks = PoolAccess::sparks(slot);
      const int burst = sparks.getCount();
      if (burst == 0) continue;
      for (int i = 0; sparks.getCount() < sparks.getCapacity(); i = (i + 1) % burst) {
        Particle source = *sparks.getParticle(i);
        slot.explode(source, 1, app_.power);
      }
      ParticlePool<Particle>& dots = PoolAccess::trailDots(slot);
      for (int i = 0; dots.getCount() < dots.getCapacity(); i = (i + 1) % burst)
        slot.emitTrail(*sparks.getParticle(i));
    }
  }

  headless::GLContext context_;
  headless::Framebuffer target_;
  PluginDriver driver_;
  DrivenInstance instance_;
  App& app_;
  std::vector<SlotSnapshot> snapshot_;
  float flashLevel_ = 0.0f;
};

using Clock = std::chrono::steady_clock;

template <typename Step>
double timed(Step&& step) {
  const auto start = Clock::now();
  step();
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// A few untimed runs first: llvmpipe compiles its shaders for a new state on first use.
template <typename Step>
void warmUp(Step&& step) {
  for (int i = 0; i < 3; ++i) step();
}

// Each iteration times, from the same restored snapshot, the plugin's frame, then the
// fewest-calls draw of the points that frame drew, then App::update alone; interleaved, so
// that a machine busy with other work slows all three alike. The benchmark's time is the
// plugin's frame.
void Frame(benchmark::State& state) {
  Rig& rig = Rig::get();
  const auto scenario = static_cast<Scenario>(state.range(0));
  state.SetLabel(kScenarioNames[scenario]);
  rig.prepare(scenario);
  auto pluginFrame = [&] {
    rig.restore();
    return timed([&] { rig.pluginFrame(); });
  };
  auto fewestCalls = [&] {
    rig.restore();
    rig.app().update();  // the points the plugin's frame drew
    rig.beginFewestCalls();
    const double seconds = timed([&] { rig.fewestCallsFrame(); });
    rig.endFewestCalls();
    return seconds;
  };
  auto engineUpdate = [&] {
    rig.restore();
    return timed([&] { rig.app().update(); });
  };
  warmUp([&] {
    pluginFrame();
    fewestCalls();
  });
  double plugin = 0, fewest = 0, engine = 0;
  for (auto _ : state) {
    const double seconds = pluginFrame();
    state.SetIterationTime(seconds);
    plugin += seconds;
    fewest += fewestCalls();
    engine += engineUpdate();
  }
  const double frames = static_cast<double>(state.iterations());
  state.counters["ms_per_frame"] = 1000.0 * plugin / frames;
  state.counters["fewest_calls_ms"] = 1000.0 * fewest / frames;
  state.counters["engine_update_ms"] = 1000.0 * engine / frames;
  state.counters["x_fewest_calls"] = plugin / fewest;
  state.counters["x_engine_update"] = plugin / engine;
  state.counters["points"] = static_cast<double>(rig.livePoints());
  state.counters["doubled"] = static_cast<double>(rig.doubledPoints());
}

// A clear of the 1280 x 720 framebuffer and glFinish: what any frame costs at least.
void EmptyFrame(benchmark::State& state) {
  Rig& rig = Rig::get();
  warmUp([&] { rig.clearFrame(); });
  double total = 0;
  for (auto _ : state) {
    const double seconds = timed([&] { rig.clearFrame(); });
    state.SetIterationTime(seconds);
    total += seconds;
  }
  state.counters["ms_per_frame"] = 1000.0 * total / static_cast<double>(state.iterations());
}

}  // namespace

BENCHMARK(EmptyFrame)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(Frame)
    ->ArgName("scenario")
    ->Arg(kIdle)
    ->Arg(kPeak)
    ->Arg(kFull)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
