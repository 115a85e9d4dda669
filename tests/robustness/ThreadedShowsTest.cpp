// Two threads of one host at once, each with a compatibility context for the FFGL 1.5 module and
// an OpenGL 4.1 core-profile context for the FFGL 2.1 module, each making, playing for hundreds
// of frames and destroying a show of each module: every frame a thread reads back is the frame
// the same show draws when its thread runs alone. Both modules are loaded with dlopen and driven
// through plugMain, in copies built with one export more that puts a thread's calls on a clock of
// the test's, so that each thread's shows run on a clock of their own.
//
// Guards against state shared across threads: a current app, window, clock base or random
// generator of the whole process made one thread's show draw another's random numbers, or read
// another's clock or window size, from a few dozen frames in; a registry of live instances without
// a lock could lose or keep a handle.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <exception>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "headless/HeadlessGL.h"
#include "robustness/ThreadClockEntry.h"
#include "support/PluginDriver.h"
#include "support/ShowParameters.h"

namespace robustness {
namespace {

constexpr int kFrames = 300;  // five seconds of show at 60 frames a second

// The calling thread's clocks, which only that thread moves.
thread_local uint32_t threadMilliseconds = 0;
thread_local uint32_t threadTickCount = 1;
uint32_t readThreadMilliseconds() { return threadMilliseconds; }
uint32_t readThreadTickCount() { return threadTickCount; }

// One of the two modules, loaded once for the program and driven by both threads.
struct LoadedModule {
  explicit LoadedModule(const std::string& path, headless::Profile profile)
      : driver(path), profile(profile) {
    void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (module) {
      useThreadClock = reinterpret_cast<UseThreadClock>(dlsym(module, kUseThreadClockName));
      dlclose(module);
    }
    if (!useThreadClock) throw std::runtime_error(path + " exports no thread clock entry");
  }

  PluginDriver driver;
  headless::Profile profile;
  UseThreadClock useThreadClock = nullptr;
};

// What one thread plays: a show of each module, each at its own size and seed, on one clock.
struct ShowPlan {
  int width;
  int height;
  uint32_t tickCount;  // seeds the show's generator at its GL start
};

struct ThreadPlan {
  uint32_t startMilliseconds;
  bool blink;                     // "blink" on: each frame's colours draw on the generator
  std::array<ShowPlan, 2> shows;  // FFGL 1.5, FFGL 2.1
};

constexpr std::array<ThreadPlan, 2> kThreads = {{
    {1000u, false, {{{96, 64, 7u}, {80, 60, 11u}}}},
    {250000u, true, {{{72, 96, 4242u}, {64, 64, 99u}}}},
}};

// Each show's frames, as digests of the pixels read back, or why the thread stopped.
struct ThreadFrames {
  std::array<std::vector<uint64_t>, 2> frames;
  std::string failure;
};

uint64_t digest(const std::vector<uint8_t>& pixels) {
  uint64_t hash = 14695981039346656037ull;  // FNV-1a
  for (uint8_t byte : pixels) hash = (hash ^ byte) * 1099511628211ull;
  return hash;
}

// Holds the threads until all have come, so that they make their instances at once.
class StartLine {
 public:
  explicit StartLine(int threads) : waiting_(threads) {}
  void arrive() {
    waiting_.fetch_sub(1);
    while (waiting_.load() > 0) std::this_thread::yield();
  }

 private:
  std::atomic<int> waiting_;
};

// One show as its thread's host holds it: a context of its module's profile, a framebuffer
// standing as the host's, and the instance.
struct HostedShow {
  HostedShow(LoadedModule& module, const ShowPlan& plan)
      : module(module), context(module.profile), target(plan.width, plan.height) {}

  LoadedModule& module;
  headless::GLContext context;  // current on the thread that makes it
  headless::Framebuffer target;
  FFInstanceID instance = nullptr;
};

void play(const ThreadPlan& plan, const std::array<LoadedModule*, 2>& modules, StartLine* start,
          ThreadFrames& out) {
  threadMilliseconds = plan.startMilliseconds;
  for (LoadedModule* module : modules)
    module->useThreadClock(&readThreadMilliseconds, &readThreadTickCount);
  std::array<std::unique_ptr<HostedShow>, 2> shows;
  for (size_t i = 0; i < shows.size(); ++i)
    shows[i] = std::make_unique<HostedShow>(*modules[i], plan.shows[i]);
  if (start) start->arrive();

  for (size_t i = 0; i < shows.size(); ++i) {
    HostedShow& show = *shows[i];
    show.context.makeCurrent();
    show.target.bind();
    threadTickCount = plan.shows[i].tickCount;
    show.instance = show.module.driver.instantiate(plan.shows[i].width, plan.shows[i].height);
    if (!show.instance) throw std::runtime_error("an instantiation failed");
    if (plan.blink) show.module.driver.setParameter(show.instance, show_parameters::kBlink, 1.0f);
  }
  for (int frame = 0; frame < kFrames; ++frame) {
    threadMilliseconds += frame % 2 ? 16 : 17;
    for (size_t i = 0; i < shows.size(); ++i) {
      HostedShow& show = *shows[i];
      show.context.makeCurrent();
      show.target.bind();
      if (show.module.driver.processFrame(show.instance, show.target) != FF_SUCCESS)
        throw std::runtime_error("frame " + std::to_string(frame) + " failed");
      out.frames[i].push_back(digest(show.target.readPixels()));
    }
  }
  for (auto& show : shows) {
    show->context.makeCurrent();
    if (show->module.driver.deinstantiate(show->instance) != FF_SUCCESS)
      throw std::runtime_error("a de-instantiation failed");
  }
  for (LoadedModule* module : modules) module->useThreadClock(nullptr, nullptr);
}

// The thread's frames; a failure, thrown or answered, ends the thread and is told.
void playOnThread(const ThreadPlan& plan, const std::array<LoadedModule*, 2>& modules,
                  StartLine* start, ThreadFrames& out) {
  try {
    play(plan, modules, start, out);
  } catch (const std::exception& failure) {
    out.failure = failure.what();
  }
}

// The first frame of a show that differs from the same show alone, or -1.
int firstDifference(const std::vector<uint64_t>& together, const std::vector<uint64_t>& alone) {
  for (size_t frame = 0; frame < together.size() && frame < alone.size(); ++frame)
    if (together[frame] != alone[frame]) return static_cast<int>(frame);
  return together.size() == alone.size() ? -1 : static_cast<int>(together.size());
}

// Both modules, loaded once for the tests, and a context of the main thread's that keeps the one
// EGL display initialised between the threads' contexts, until the program ends: ending the
// display unloads the GL driver, whose blocks would then look leaked to the leak check of the
// sanitizer build, which runs once the tests are done.
class ThreadedShows : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    static headless::GLContext keeper(headless::Profile::Compatibility);
    ffgl15_ = new LoadedModule(THREADED_SPARKFALL_MODULE, headless::Profile::Compatibility);
    ffgl21_ = new LoadedModule(THREADED_SPARKFALL2_MODULE, headless::Profile::Core41);
  }
  static void TearDownTestSuite() {
    delete ffgl21_;
    delete ffgl15_;
  }

  static std::array<LoadedModule*, 2> modules() { return {ffgl15_, ffgl21_}; }
  static constexpr const char* kModuleNames[] = {"FFGL 1.5", "FFGL 2.1"};

 private:
  static inline LoadedModule* ffgl15_ = nullptr;
  static inline LoadedModule* ffgl21_ = nullptr;
};

TEST_F(ThreadedShows, EachThreadDrawsEveryFrameAsItsShowsDoAlone) {
  const std::array<LoadedModule*, 2> modules = ThreadedShows::modules();

  std::array<ThreadFrames, 2> alone, together;
  for (size_t t = 0; t < kThreads.size(); ++t)
    std::thread(playOnThread, std::cref(kThreads[t]), std::cref(modules), nullptr,
                std::ref(alone[t]))
        .join();
  StartLine start(static_cast<int>(kThreads.size()));
  std::vector<std::thread> threads;
  for (size_t t = 0; t < kThreads.size(); ++t)
    threads.emplace_back(playOnThread, std::cref(kThreads[t]), std::cref(modules), &start,
                         std::ref(together[t]));
  for (std::thread& thread : threads) thread.join();

  for (size_t t = 0; t < kThreads.size(); ++t) {
    ASSERT_EQ(alone[t].failure, "") << "thread " << t << " alone";
    ASSERT_EQ(together[t].failure, "") << "thread " << t << " beside the other";
    for (size_t m = 0; m < modules.size(); ++m) {
      const std::vector<uint64_t>& frames = alone[t].frames[m];
      ASSERT_EQ(frames.size(), static_cast<size_t>(kFrames));
      // A show that drew nothing, or one picture throughout, would match whatever happened.
      EXPECT_GT(std::set<uint64_t>(frames.begin(), frames.end()).size(), size_t{kFrames / 2})
          << kModuleNames[m] << " show of thread " << t << " hardly moves";
      EXPECT_EQ(firstDifference(together[t].frames[m], frames), -1)
          << "first frame of thread " << t << "'s " << kModuleNames[m]
          << " show that differs from the show alone";
    }
  }
}

// Four threads make, draw and destroy instances of both modules over and over, and ask a query
// that names no instance in between, all at once: every instantiation, frame, reading and
// de-instantiation succeeds, so no thread's handle is lost from the live instances or answered
// from another's.
TEST_F(ThreadedShows, InstancesComeAndGoOnFourThreadsAtOnce) {
  constexpr int kThreadCount = 4;
  constexpr int kRounds = 40;
  const std::array<LoadedModule*, 2> modules = ThreadedShows::modules();
  std::array<std::string, kThreadCount> failures;
  StartLine start(kThreadCount);

  auto cycle = [&](int thread) {
    try {
      std::array<std::unique_ptr<HostedShow>, 2> shows;
      for (size_t i = 0; i < shows.size(); ++i)
        shows[i] = std::make_unique<HostedShow>(*modules[i], ShowPlan{16, 16, 1u});
      start.arrive();
      for (int round = 0; round < kRounds; ++round) {
        for (auto& show : shows) {
          const PluginDriver& driver = show->module.driver;
          show->context.makeCurrent();
          show->target.bind();
          const FFInstanceID instance = driver.instantiate(16 + thread, 16 + round);
          if (!instance) throw std::runtime_error("an instantiation failed");
          if (driver.call(FF_GETNUMPARAMETERS).UIntValue != driver.parameterNames().size())
            throw std::runtime_error("the parameter count changed");
          for (int frame = 0; frame < 2; ++frame)
            if (driver.processFrame(instance, show->target) != FF_SUCCESS)
              throw std::runtime_error("a frame failed");
          if (driver.setParameter(instance, show_parameters::kBlink, 1.0f) != FF_SUCCESS ||
              driver.getParameter(instance, show_parameters::kBlink) != 1.0f)
            throw std::runtime_error("a parameter did not reach its instance");
          if (driver.deinstantiate(instance) != FF_SUCCESS)
            throw std::runtime_error("a de-instantiation failed");
        }
      }
    } catch (const std::exception& failure) {
      failures[thread] = failure.what();
    }
  };
  std::vector<std::thread> threads;
  for (int thread = 0; thread < kThreadCount; ++thread) threads.emplace_back(cycle, thread);
  for (std::thread& thread : threads) thread.join();
  for (int thread = 0; thread < kThreadCount; ++thread)
    EXPECT_EQ(failures[thread], "") << "thread " << thread;
}

}  // namespace
}  // namespace robustness
