// The picture group: the plugin shows something. A source at its defaults draws something other
// than the host's clear within 5 s of show time (of host time for a plugin that takes it; in real
// time for one that keeps its own clock); an effect's output changes when its input does. A black
// or frozen picture is a failed show that no answer of plugMain gives away.
#include <string>

#include "check/Answers.h"
#include "check/GroupState.h"
#include "check/InstanceRun.h"
#include "check/TestTexture.h"

namespace ffglhost {
namespace {

constexpr int kWidth = 320, kHeight = 180;  // the host's framebuffer, pixels
constexpr double kShowSeconds = 5.0;        // how long a source may take to draw something
constexpr double kFrameStep = 1.0 / 30;     // seconds between the frames of that wait

struct Pictures : GroupState {
  using GroupState::GroupState;
  bool isEffect() const { return session.inputCount() > 0; }
};

Outcome sourceDraws(Pictures& s) {
  RunPlan plan;
  plan.step = kFrameStep;
  plan.frames = static_cast<int>(kShowSeconds / kFrameStep) + 1;
  plan.paced = !takesHostTime(s.module());
  plan.untilDrawn = true;
  HostTarget target(kWidth, kHeight, 0);
  const RunResult run = runInstance(s.module(), s.protocol(), target, plan);
  if (!run.succeeded()) return failure(run.failure);
  if (!run.drew())
    return failure("drew nothing but the host's clear in " + std::to_string(run.checksums.size()) +
                   " frames over 5 s of " + (plan.paced ? "real time" : "host time"));
  char note[64];
  std::snprintf(note, sizeof note, "from frame %d, at %.2f s", run.firstDrawn + 1,
                run.firstDrawn * kFrameStep);
  return pass(note);
}

Outcome effectFollowsInput(Pictures& s) {
  TestTexture ramps(kWidth, kHeight, kWidth, kHeight, TestTexture::Pattern::Ramps);
  TestTexture checks(kWidth, kHeight, kWidth, kHeight, TestTexture::Pattern::Checks);
  RunPlan plan;
  plan.frames = 2;
  const auto run = [&s, &plan](TestTexture& input) {
    return runInstanceOnInput(s.module(), s.protocol(), kWidth, kHeight, s.session.inputCount(),
                              input.record(), plan);
  };
  const RunResult first = run(ramps), second = run(checks);
  if (!first.succeeded()) return failure(first.failure);
  if (!second.succeeded()) return failure(second.failure);
  if (first.last == second.last)
    return failure("drew the same picture from two input frames that have nothing in common");
  return pass();
}

Steps pictureSteps(Pictures& s) {
  return {
      s.session.load(),
      s.session.initialise(),
      s.session.readParameters(),
      s.session.openGL(kWidth, kHeight),
      check("source-draws", Severity::BreaksHosts,
            "a source at its defaults draws something other than the host's clear within 5 s of "
            "show time",
            [&s] { return sourceDraws(s); })
          .when([&s] { return !s.isEffect(); }),
      check("effect-follows-input", Severity::BreaksHosts,
            "an effect's picture changes when its input frame does",
            [&s] { return effectFollowsInput(s); })
          .when([&s] { return s.isEffect(); }),
      s.session.deinitialise(),
  };
}

}  // namespace

const CheckGroup& pictureGroup() {
  static const CheckGroup group = declareGroup<Pictures>("picture", "picture", pictureSteps);
  return group;
}

}  // namespace ffglhost
