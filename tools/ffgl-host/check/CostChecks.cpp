// The cost group: what the plugin costs its host, as figures for both reports. The module's load,
// the handshake, the instantiation at 1920 x 1080 and its first frame are timed once; then frames
// at 1920 x 1080, each timed from FF_PROCESSOPENGL to the end of glFinish on the wall clock, since
// a frame that waits (for a lock, a sleep, the driver) holds the host's show as long as one that
// computes. The first frames, where a shader's first use can take 20 ms on a software driver, are
// left out of the median and the 99th percentile; they step the host's clock by 0.1 s, so that the
// timed ones, at steps of 1/60 s, show the picture a few seconds into the show. (A plugin that
// keeps its own clock is drawn frame after frame, as fast as it draws, and is as far into its show
// as that took.) Machines differ: no time fails a check but the frames' 99th percentile, and that
// only over
// --frame-budget; the checks fail as any other when a call they time fails.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

#include "check/Answers.h"
#include "check/GroupState.h"
#include "check/HostState.h"
#include "check/InstanceRun.h"
#include "check/RunSettings.h"
#include "headless/HostGL.h"
#include "shared/Errors.h"

namespace ffglhost {
namespace {

constexpr int kWidth = 1920, kHeight = 1080;  // the host's framebuffer, pixels
constexpr int kWarmUpFrames = 30;             // drawn first, and left out of the figures
constexpr double kWarmUpStep = 0.1;           // seconds of host time between them
constexpr int kTimedFrames = 200;             // the figures' frames
constexpr double kTimedStep = 1.0 / 60;       // seconds of host time between them

using Clock = std::chrono::steady_clock;

double millisecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

std::string milliseconds(double value) {
  char text[32];
  std::snprintf(text, sizeof text, value < 1 ? "%.3f ms" : "%.2f ms", value);
  return text;
}

// The value below which `share` of the sorted `values` lie (nearest rank).
double percentile(const std::vector<double>& sorted, double share) {
  if (sorted.empty()) return 0.0;
  const size_t rank = static_cast<size_t>(share * static_cast<double>(sorted.size()) + 0.999999);
  return sorted[std::min(sorted.size(), std::max<size_t>(rank, 1)) - 1];
}

struct Cost : GroupState {
  Cost(const std::string& path, Protocol protocol) : GroupState(path, protocol), path(path) {}
  const std::string path;
  std::unique_ptr<Module>
      timedLoad;  // the module as first loaded, timed; the session's is a second
  FFInstanceID instance = nullptr;
  bool hostTime = false;

  // Frame number `frame` (0 the first) at its host time, timed with glFinish; the reason when it
  // fails.
  Outcome timedFrame(int frame, double& milliseconds) {
    if (hostTime) {
      double seconds = frame <= kWarmUpFrames
                           ? frame * kWarmUpStep
                           : kWarmUpFrames * kWarmUpStep + (frame - kWarmUpFrames) * kTimedStep;
      prepareHostState(session, kWidth, kHeight);
      module().call(FF_SETTIME, &seconds, instance);
    }
    prepareHostState(session, kWidth, kHeight);
    const Clock::time_point start = Clock::now();
    const FFMixed answer = session.frame(instance, kWidth, kHeight);
    glFinish();
    milliseconds = millisecondsSince(start);
    const Outcome drawn = expectSuccess(answer);
    return drawn.passed ? pass()
                        : failure("frame " + std::to_string(frame + 1) + " " + drawn.reason);
  }
};

// A figure in its check's pass: "12.30 ms", with the figure for the reports.
Outcome timed(const char* figure, double value) {
  Outcome outcome = pass(milliseconds(value));
  outcome.figures.push_back({figure, value});
  return outcome;
}

Outcome timedLoad(Cost& s) {
  const Clock::time_point start = Clock::now();
  try {
    s.timedLoad = loadModule(s.path);
  } catch (const HostError& error) {
    throw RunAborted(error.what());
  }
  return timed("load-ms", millisecondsSince(start));
}

Outcome timedHandshake(Cost& s) {
  const Clock::time_point start = Clock::now();
  const FFMixed answer = s.module().call(s.session.initialiseCode(), 0u);
  const double elapsed = millisecondsSince(start);
  const Outcome done = expectSuccess(answer);
  return done.passed ? timed("handshake-ms", elapsed) : done;
}

Outcome timedInstantiation(Cost& s) {
  s.hostTime = takesHostTime(s.module());
  prepareHostState(s.session, kWidth, kHeight);
  const Clock::time_point start = Clock::now();
  const FFMixed answer = s.session.instantiateAt(kWidth, kHeight);
  glFinish();
  const double elapsed = millisecondsSince(start);
  s.instance = instanceIn(answer);
  return s.instance ? timed("instantiate-ms", elapsed)
                    : failure("FF_INSTANTIATEGL answered " + describeAnswer(answer));
}

Outcome timedFirstFrame(Cost& s) {
  double elapsed = 0;
  const Outcome drawn = s.timedFrame(0, elapsed);
  return drawn.passed ? timed("first-frame-ms", elapsed) : drawn;
}

Outcome frameTimes(Cost& s) {
  std::vector<double> times;
  for (int frame = 1; frame <= kWarmUpFrames + kTimedFrames; ++frame) {
    double elapsed = 0;
    const Outcome drawn = s.timedFrame(frame, elapsed);
    if (!drawn.passed) return drawn;
    if (frame > kWarmUpFrames) times.push_back(elapsed);
  }
  std::sort(times.begin(), times.end());
  const double median = percentile(times, 0.5), p99 = percentile(times, 0.99);
  char text[160];
  std::snprintf(text, sizeof text, "median %.2f ms, 99th percentile %.2f ms, longest %.2f ms",
                median, p99, times.back());
  const double budget = runSettings().frameBudgetMs;
  Outcome outcome =
      budget > 0 && p99 > budget
          ? failure(std::string(text) + ": over the frame budget of " + milliseconds(budget))
          : pass(text);
  outcome.figures = {{"frame-median-ms", median},
                     {"frame-p99-ms", p99},
                     {"frame-longest-ms", times.back()},
                     {"frames", static_cast<double>(times.size())}};
  return outcome;
}

Steps costSteps(Cost& s) {
  return {
      check("load", Severity::BreaksHosts, "the module's load (dlopen or LoadLibrary), timed",
            [&s] { return timedLoad(s); }),
      s.session.load(),
      require("handshake", Severity::BreaksHosts,
              s.session.initialiseName() + " answers FF_SUCCESS, timed", OnFailure::EndGroup,
              [&s] { return timedHandshake(s); }),
      s.session.readParameters(),
      s.session.openGL(kWidth, kHeight),
      require("instantiate", Severity::BreaksHosts,
              "FF_INSTANTIATEGL at 1920x1080 answers an instance, timed with glFinish",
              OnFailure::RestNotRun, [&s] { return timedInstantiation(s); }),
      check("first-frame", Severity::BreaksHosts,
            "the first frame at 1920x1080, timed with glFinish",
            [&s] { return timedFirstFrame(s); }),
      check("frame-time", Severity::BreaksSomeHosts,
            "200 frames at 1920x1080 after 30 left out, timed with glFinish: median and 99th "
            "percentile, which fails over --frame-budget",
            [&s] { return frameTimes(s); }),
      check("deinstantiate", Severity::BreaksHosts, "FF_DEINSTANTIATEGL answers FF_SUCCESS",
            [&s] {
              prepareHostState(s.session, kWidth, kHeight);
              return expectSuccess(s.module().call(FF_DEINSTANTIATEGL, 0u, s.instance));
            }),
      s.session.deinitialise(),
  };
}

}  // namespace

const CheckGroup& costGroup() {
  static const CheckGroup group = declareGroup<Cost>("cost", "cost", costSteps);
  return group;
}

}  // namespace ffglhost
