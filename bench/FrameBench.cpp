// Speed of whole frames of the show, for both modules side by side: plugMain's FF_PROCESSOPENGL
// (update and draw) at 1280 x 720 in the headless GL context its hosts give it, glFinish
// included, against what drawing the same points costs. The FFGL 1.5 plugin (ffgl::plugMain)
// draws with fixed-function GL in a compatibility context, the FFGL 2.1 plugin (ffgl2::plugMain)
// with its core-profile renderer in a 4.1 core context; both run one seeded show on one injected
// clock.
//
// Scenarios: an idle sky (nothing launched); the realistic peak, fifteen single-stage bursts
// 0.3 s after the last of them burst (about 30,000 doubled-size sparks); every pool full (75,000
// sparks and 150,000 trail dots). Before every timed step the slots are put back to a snapshot
// of the scenario, outside the timed region, so each step works on the same points.
//
// Frame/path/scenario:N (FFGL 1.5) and CoreFrame/path/scenario:N (FFGL 2.1), with every slot on
// the update path named (scalar, sse2, avx2: each one the CPU runs), each time three things,
// interleaved in every iteration so that a busy machine slows them alike:
//   ms_per_frame      the plugin's frame, the benchmark's own time (for the FFGL 2.1 plugin its
//                     update writes the vertices into the renderer's buffer);
//   fewest_calls_ms   the same points drawn with the least GL work that can draw them. Fixed
//                     function: sprite, blending, camera and point parameters set outside the
//                     timed region, then a clear and one glDrawArrays per non-empty pool at the
//                     slot's size. Core profile: the renderer's own program and vertex layout
//                     (PointVertex), sprite, blending and camera set outside the timed region,
//                     then a clear, one upload of the frame's vertices (a mapped range written
//                     pool by pool) and one draw per non-empty pool at the slot's size: points,
//                     or instanced quads where the size passes the driver's point-size range.
//                     Both end with glFinish;
//   engine_update_ms  App::update alone on the same show, no GL, writing no vertices;
//   x_fewest_calls, x_engine_update  the plugin's frame over each of them.
// EmptyFrame and CoreEmptyFrame: a clear of the framebuffer and glFinish, the floor of any frame.
//
// The plugins are driven by the host-side driver (tools/driver) with no watch on their calls, so
// that a frame costs what the plugin costs.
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
#include <string>
#include <vector>

#include "driver/Instance.h"
#include "driver/Session.h"
#include "headless/HeadlessGL.h"
#include "particles/PointVertex.h"
#include "particles/UpdatePath.h"
#include "platform/ffgl/FFGLEntry.h"
#include "platform/ffgl2/FFGL2Entry.h"
#include "platform/gl/GL.h"
#include "platform/gl/GLCoreFunctions.h"
#include "platform/gl/GLExtensions.h"
#include "scene/App.h"
#include "scene/Lens.h"
#include "scene/SpritePixels.h"
#include "scene/core/CameraMatrices.h"
#include "scene/core/PointSpriteProgram.h"
#include "scene/fixed/FixedRenderer.h"
#include "support/InjectedClock.h"
#include "support/LinkedFFGL2ShowAccess.h"
#include "support/LinkedShowAccess.h"
#include "support/ShowParameters.h"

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

// The point size a slot draws at, as App hands it to its renderer.
float slotPointSize(const App& app, const Firework& slot) {
  return static_cast<float>(app.pointSizeOf(slot, kHeight));
}

// A plugin's instance at 1280 x 720, started and made on the injected clock; throws
// std::runtime_error when the plugin refuses.
driver::Instance& madeInstance(const driver::Session& session, driver::Instance& instance) {
  if (!session.started()) throw std::runtime_error("the plugin does not start");
  if (!instance.made()) throw std::runtime_error("FF_INSTANTIATEGL failed");
  return instance;
}

// One show instance at 1280 x 720, driven through a plugin's entry on the injected clock, in its
// own headless context and framebuffer.
class Show {
 public:
  Show(headless::Profile profile, driver::Entry entry, InjectedClock* sharedClock,
       App& (*appOf)(FFInstanceID))
      : context_(profile),
        target_(kWidth, kHeight),
        ownClock_(sharedClock ? nullptr : std::make_unique<InjectedClock>(kClockStart, kSeed)),
        clock_(sharedClock ? *sharedClock : *ownClock_),
        plugin_(entry),
        session_(plugin_),
        instance_(plugin_, kWidth, kHeight),
        app_(appOf(madeInstance(session_, instance_).id())) {
    if (instance_.setFloat(show_parameters::kAutoShoot, 0.0f) != FF_SUCCESS)
      throw std::runtime_error("\"auto shoot\" cannot be switched off");
    // A few frames so that the frame time is a host's 1/60 s.
    for (int i = 0; i < 3; ++i) pluginFrame();
  }
  virtual ~Show() { context_.makeCurrent(); }

  App& app() { return app_; }
  InjectedClock& clock() { return clock_; }
  std::string renderer() const { return context_.renderer(); }
  void makeCurrent() {
    context_.makeCurrent();
    target_.bind();
  }

  // One host frame: 17 or 16 ms later in turn, about 60 a second, FF_PROCESSOPENGL and the flush
  // of a host presenting it, then glFinish.
  void pluginFrame() {
    clock_.advance(frames_++ % 2 == 0 ? 17u : 16u);
    if (instance_.draw({target_.name()}) != FF_SUCCESS)
      throw std::runtime_error("frame " + std::to_string(frames_) + " failed");
    glFlush();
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

  // The fewest-calls drawing of the points the plugin's frame draws: the state it needs set up
  // outside the timed region, the frame itself timed, the state put back.
  virtual void beginFewestCalls() = 0;
  virtual void fewestCallsFrame() = 0;
  virtual void endFewestCalls() = 0;

 private:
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
  std::unique_ptr<InjectedClock> ownClock_;  // the clocks this show injected, if it did
  InjectedClock& clock_;                     // its own, or the other show's
  driver::Plugin plugin_;
  driver::Session session_;
  driver::Instance instance_;
  App& app_;
  long frames_ = 0;  // frames this instance has been given
  std::vector<SlotSnapshot> snapshot_;
  float flashLevel_ = 0.0f;
};

// The FFGL 1.5 plugin's show, and its fewest calls with fixed-function GL from client arrays.
class FixedShow : public Show {
 public:
  FixedShow()
      : Show(headless::Profile::Compatibility, &ffgl::plugMain, nullptr, &linked_show::appOf) {}

  // The state the fewest-calls draw needs, as the fixed renderer sets it: blending, camera,
  // sprite.
  void beginFewestCalls() override {
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glPushClientAttrib(GL_CLIENT_ALL_ATTRIB_BITS);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    gluPerspective(lens::kFieldOfView, static_cast<double>(kWidth) / kHeight, lens::kNearPlane,
                   lens::kFarPlane);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glTranslatef(0.0f, 0.0f, app().cameraZ);
    glRotatef(app().rotation, 1.0f, 0.0f, 0.0f);
    glRotatef(app().orbitAngle, 0.0f, 1.0f, 0.0f);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    glEnable(GL_POINT_SPRITE);
    glext::pointParameterfv(GL_POINT_DISTANCE_ATTENUATION, lens::kPointAttenuation);
    sprite().getTextureReference().bind();
    glTexEnvi(GL_POINT_SPRITE, GL_COORD_REPLACE, GL_TRUE);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
  }

  void fewestCallsFrame() override {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    float size = -1.0f;
    for (Firework& slot : app().slots) {
      const float slotSize = slotPointSize(app(), slot);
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

  void endFewestCalls() override {
    sprite().getTextureReference().unbind();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glPopClientAttrib();
    glPopAttrib();
  }

 private:
  ofImage& sprite() { return static_cast<FixedRenderer&>(*app().renderer()).sprite; }
};

// The FFGL 2.1 plugin's show, and its fewest calls in the core profile: the renderer's program
// and vertex layout, a vertex buffer and sprite of their own.
class CoreShow : public Show {
 public:
  explicit CoreShow(InjectedClock& clock)
      : Show(headless::Profile::Core41, &ffgl2::plugMain, &clock, &linked_ffgl2_show::appOf) {
    std::string problem;
    if (!glcore::load(gl_, problem)) throw std::runtime_error(problem);
    points_.make(gl_);
    quads_.make(gl_);
    makeSprite();
    gl_.genVertexArrays(1, &vertexArray_);
    gl_.genVertexArrays(1, &quadArray_);
    gl_.genBuffers(1, &vertexBuffer_);
    gl_.bindBuffer(glcore::ARRAY_BUFFER, vertexBuffer_);
    const glcore::GLsizeiptr capacity = static_cast<glcore::GLsizeiptr>(App::kPointCapacity) *
                                        static_cast<glcore::GLsizeiptr>(sizeof(PointVertex));
    gl_.bufferData(glcore::ARRAY_BUFFER, capacity, nullptr, glcore::STREAM_DRAW);
    // The points' array reads a vertex per point; the quads' one per instance.
    const GLuint arrays[2] = {vertexArray_, quadArray_};
    for (GLuint divisor = 0; divisor < 2; ++divisor) {
      gl_.bindVertexArray(arrays[divisor]);
      pointAttributes(0);
      gl_.vertexAttribDivisor(PointSpriteProgram::kPositionAttribute, divisor);
      gl_.vertexAttribDivisor(PointSpriteProgram::kColourAttribute, divisor);
      gl_.enableVertexAttribArray(PointSpriteProgram::kPositionAttribute);
      gl_.enableVertexAttribArray(PointSpriteProgram::kColourAttribute);
    }
    gl_.bindVertexArray(0);
    gl_.bindBuffer(glcore::ARRAY_BUFFER, 0);
    glGetFloatv(GL_POINT_SIZE_RANGE, pointSizeRange_);
  }
  ~CoreShow() override {
    makeCurrent();
    points_.free(gl_);
    quads_.free(gl_);
    gl_.deleteVertexArrays(1, &vertexArray_);
    gl_.deleteVertexArrays(1, &quadArray_);
    gl_.deleteBuffers(1, &vertexBuffer_);
    glDeleteTextures(1, &sprite_);
  }

  void beginFewestCalls() override {
    const camera::Matrix projection = camera::projection(static_cast<double>(kWidth) / kHeight);
    const camera::Matrix modelview =
        camera::modelview(app().cameraZ, app().rotation, app().orbitAngle);
    quads_.use(gl_, projection, modelview, pointSizeRange_, kWidth, kHeight);
    points_.use(gl_, projection, modelview, pointSizeRange_, kWidth, kHeight);
    gl_.bindVertexArray(vertexArray_);
    gl_.bindBuffer(glcore::ARRAY_BUFFER, vertexBuffer_);
    gl_.activeTexture(glcore::TEXTURE0 + PointSpriteProgram::kSpriteUnit);
    glBindTexture(GL_TEXTURE_2D, sprite_);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    glEnable(glcore::PROGRAM_POINT_SIZE);
  }

  void fewestCallsFrame() override {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    std::vector<Pool>& pools = pools_;
    pools.clear();
    int total = 0;
    for (Firework& slot : app().slots) {
      const float size = slotPointSize(app(), slot);
      pools.push_back({slot.getTrailData(), slot.getTrailCount(), size});
      pools.push_back({slot.getParticleData(), slot.getParticleCount(), size});
      total += slot.getTrailCount() + slot.getParticleCount();
    }
    if (total > 0) {
      auto* mapped = static_cast<PointVertex*>(gl_.mapBufferRange(
          glcore::ARRAY_BUFFER, 0, static_cast<glcore::GLsizeiptr>(total) * sizeof(PointVertex),
          glcore::MAP_WRITE_BIT | glcore::MAP_INVALIDATE_BUFFER_BIT));
      for (const Pool& pool : pools) {
        packPointVertices(pool.records, pool.count, mapped);
        mapped += pool.count;
      }
      gl_.unmapBuffer(glcore::ARRAY_BUFFER);
    }
    // Sprites that may pass the point-size range as instanced quads, the others as points.
    const PointSpriteProgram* bound = &points_;
    float size = -1.0f;
    int first = 0;
    for (const Pool& pool : pools) {
      if (pool.count == 0) continue;
      const bool quads = pool.size > pointSizeRange_[1];
      const PointSpriteProgram* program = quads ? &quads_ : &points_;
      if (program != bound) {
        gl_.useProgram(program->name());
        gl_.bindVertexArray(quads ? quadArray_ : vertexArray_);
        bound = program;
        size = -1.0f;
      }
      if (pool.size != size) program->setPointSize(gl_, size = pool.size);
      if (quads) {
        pointAttributes(first);
        gl_.drawArraysInstanced(GL_TRIANGLE_STRIP, 0, PointSpriteProgram::kQuadCorners, pool.count);
      } else {
        glDrawArrays(GL_POINTS, first, pool.count);
      }
      first += pool.count;
    }
    glFinish();
  }

  void endFewestCalls() override {
    glDisable(glcore::PROGRAM_POINT_SIZE);
    glBlendFunc(GL_ONE, GL_ZERO);
    glDisable(GL_BLEND);
    glBindTexture(GL_TEXTURE_2D, 0);
    gl_.bindBuffer(glcore::ARRAY_BUFFER, 0);
    gl_.bindVertexArray(0);
    gl_.useProgram(0);
  }

 private:
  // A pool of the frame, with the size its slot draws at.
  struct Pool {
    const Particle* records;
    int count;
    float size;
  };

  // Has the bound vertex array read position and colour from vertex `first` of the buffer on.
  void pointAttributes(int first) {
    const size_t base = static_cast<size_t>(first) * sizeof(PointVertex);
    gl_.vertexAttribPointer(PointSpriteProgram::kPositionAttribute, 3, GL_FLOAT, GL_FALSE,
                            sizeof(PointVertex),
                            reinterpret_cast<const void*>(base + offsetof(PointVertex, position)));
    gl_.vertexAttribPointer(PointSpriteProgram::kColourAttribute, 4, GL_UNSIGNED_BYTE, GL_TRUE,
                            sizeof(PointVertex),
                            reinterpret_cast<const void*>(base + offsetof(PointVertex, colour)));
  }

  void makeSprite() {
    glGenTextures(1, &sprite_);
    gl_.activeTexture(glcore::TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, sprite_);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, glcore::TEXTURE_MAX_LEVEL, 0);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, SPRITE_SIZE, SPRITE_SIZE, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 spritePixels);
    glBindTexture(GL_TEXTURE_2D, 0);
  }

  glcore::Functions gl_;
  PointSpriteProgram points_{SpriteShape::POINT};
  PointSpriteProgram quads_{SpriteShape::QUAD};
  GLuint vertexArray_ = 0;
  GLuint quadArray_ = 0;
  GLuint vertexBuffer_ = 0;
  GLuint sprite_ = 0;
  float pointSizeRange_[2] = {1.0f, 1.0f};
  std::vector<Pool> pools_;  // the frame's pools in drawing order; reused, so no allocation
};

// Both shows, made once for the whole run; the FFGL 1.5 one injects the clock both run on.
struct Shows {
  FixedShow fixed;
  CoreShow core{fixed.clock()};

  static Shows& get() {
    static Shows shows;
    return shows;
  }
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
void timeFrames(benchmark::State& state, Show& show, UpdatePath path) {
  show.makeCurrent();
  for (Firework& slot : show.app().slots) slot.setUpdatePath(path);
  // The updates below, outside any plugin call, run on the framework context and frame time the
  // show's own latest frame leaves current.
  show.pluginFrame();
  const auto scenario = static_cast<Scenario>(state.range(0));
  state.SetLabel(kScenarioNames[scenario]);
  show.prepare(scenario);
  auto pluginFrame = [&] {
    show.restore();
    return timed([&] { show.pluginFrame(); });
  };
  auto fewestCalls = [&] {
    show.restore();
    show.app().update();  // the points the plugin's frame drew
    show.beginFewestCalls();
    const double seconds = timed([&] { show.fewestCallsFrame(); });
    show.endFewestCalls();
    return seconds;
  };
  auto engineUpdate = [&] {
    show.restore();
    return timed([&] { show.app().update(); });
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
  state.counters["points"] = static_cast<double>(show.livePoints());
  state.counters["doubled"] = static_cast<double>(show.doubledPoints());
}

// A clear of the 1280 x 720 framebuffer and glFinish: what any frame costs at least.
void timeEmptyFrames(benchmark::State& state, Show& show) {
  show.makeCurrent();
  warmUp([&] { show.clearFrame(); });
  double total = 0;
  for (auto _ : state) {
    const double seconds = timed([&] { show.clearFrame(); });
    state.SetIterationTime(seconds);
    total += seconds;
  }
  state.counters["ms_per_frame"] = 1000.0 * total / static_cast<double>(state.iterations());
}

void Frame(benchmark::State& state, UpdatePath path) {
  timeFrames(state, Shows::get().fixed, path);
}
void CoreFrame(benchmark::State& state, UpdatePath path) {
  timeFrames(state, Shows::get().core, path);
}
void EmptyFrame(benchmark::State& state) { timeEmptyFrames(state, Shows::get().fixed); }
void CoreEmptyFrame(benchmark::State& state) { timeEmptyFrames(state, Shows::get().core); }

void printRenderers() {
  Shows& shows = Shows::get();
  shows.fixed.makeCurrent();
  const std::string fixed = shows.fixed.renderer();
  shows.core.makeCurrent();
  std::printf("GL renderer: %s (compatibility), %s (core profile)\n", fixed.c_str(),
              shows.core.renderer().c_str());
}

BENCHMARK(EmptyFrame)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(CoreEmptyFrame)->UseManualTime()->Unit(benchmark::kMillisecond);

// Frame and CoreFrame on every update path the CPU runs.
void registerFrames() {
  struct Named {
    const char* name;
    void (*run)(benchmark::State&, UpdatePath);
  };
  for (const Named& named : {Named{"Frame", &Frame}, Named{"CoreFrame", &CoreFrame}}) {
    for (UpdatePath path : {UpdatePath::SCALAR, UpdatePath::SSE2, UpdatePath::AVX2}) {
      if (!isUpdatePathAvailable(path)) continue;
      benchmark::RegisterBenchmark((std::string(named.name) + "/" + updatePathName(path)).c_str(),
                                   named.run, path)
          ->ArgName("scenario")
          ->Arg(kIdle)
          ->Arg(kPeak)
          ->Arg(kFull)
          ->UseManualTime()
          ->Unit(benchmark::kMillisecond);
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  registerFrames();
  printRenderers();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
