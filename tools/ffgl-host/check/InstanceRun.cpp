/*
 * Drives one plugin instance from instantiation through its values and frames to de-instantiation,
 * and collects what it drew. A Run object holds the state of one such life; its call operator sets
 * the order, and the helpers below it report through note(), which keeps the first failure and
 * stops the drawing. The host's GL state is prepared before each of these calls into the instance.
 * The free functions build a Run, or compare two results to decide whether they can serve as a
 * reference.
 */
#include "check/InstanceRun.h"

#include <chrono>
#include <thread>

#include "check/Answers.h"
#include "check/CheckSession.h"
#include "check/HostState.h"
#include "headless/HostGL.h"

namespace ffglhost {
namespace {

// The failure of a call that should answer FF_SUCCESS; "" when none. A GL error it leaves is the
// gl errors and gl state groups' to judge: the host's next call drains it.
std::string callFailure(const std::string& call, FFMixed answer) {
  const Outcome outcome = expectSuccess(answer);
  return outcome.passed ? "" : call + " " + outcome.reason;
}

class Run {
 public:
  // Module, target and plan are kept by reference and must outlive the object. Whether the plugin
  // takes host time is asked once, here.
  Run(const Module& module, Protocol protocol, HostTarget& target, const RunPlan& plan)
      : module_(module),
        protocol_(protocol),
        target_(target),
        plan_(plan),
        viewport_{0, 0, static_cast<FFUInt32>(target.framebuffer.width()),
                  static_cast<FFUInt32>(target.framebuffer.height())},
        hostTime_(takesHostTime(module)) {}

  // Meant for a single use, since `result_` gathers up and is not reset. An instance that was made
  // is ended even when its values or frames failed.
  RunResult operator()() {
    prepare();
    // A copy, because the call takes a pointer to a viewport that is not const.
    FFGLViewportStruct viewport = viewport_;
    const FFMixed answer = module_.call(FF_INSTANTIATEGL, &viewport);
    const FFInstanceID instance = instanceIn(answer);
    if (plan_.afterInstantiation) plan_.afterInstantiation();
    if (!instance) {
      result_.failure = "FF_INSTANTIATEGL answered " + describeAnswer(answer);
      return result_;
    }
    drawAll(instance);
    if (plan_.beforeEnd) plan_.beforeEnd(instance);
    prepare();
    const FFMixed gone = module_.call(FF_DEINSTANTIATEGL, 0u, instance);
    // Does not replace an earlier failure: if frame 3 failed, that remains the one reported.
    note(callFailure("FF_DEINSTANTIATEGL", gone));
    return result_;
  }

 private:
  void prepare() { prepareHostState(protocol_, target_.framebuffer, viewport_); }

  // Keeps the first failure; false once there is one.
  bool note(const std::string& failure) {
    if (!failure.empty() && result_.failure.empty()) result_.failure = failure;
    return result_.failure.empty();
  }

  bool sendValues(FFInstanceID instance) {
    for (const ParameterState& value : plan_.values) {
      prepare();
      const std::string call = "FF_SETPARAMETER of " + parameterLabel(*value.parameter);
      if (!note(callFailure(call, sendValue(module_, instance, value)))) return false;
    }
    return true;
  }

  void drawAll(FFInstanceID instance) {
    if (!sendValues(instance)) return;
    const auto start = std::chrono::steady_clock::now();
    for (int frame = 0; frame < plan_.frames; ++frame) {
      // Worked out from the frame number, not summed up, so rounding does not build up. It also
      // serves as a deadline counted from `start`: with a step of 0.1, frame index 10 is due at 1
      // second, however long earlier frames took.
      const double seconds = frame * plan_.step;
      if (plan_.paced)
        std::this_thread::sleep_until(start + std::chrono::duration<double>(seconds));
      if (!draw(instance, frame, seconds)) return;
      if (plan_.untilDrawn && result_.drew()) return;
    }
  }

  bool draw(FFInstanceID instance, int frame, double seconds) {
    const std::string at = "of frame " + std::to_string(frame + 1);
    if (hostTime_) {
      prepare();
      if (!note(callFailure("FF_SETTIME " + at, module_.call(FF_SETTIME, &seconds, instance))))
        return false;
    }
    prepare();
    // A known colour in every pixel lets differsFrom tell a drawn frame from an untouched one.
    fillFramebuffer(target_.framebuffer, kHostClear);
    const FFMixed answer = callFrame(module_, instance, target_.framebuffer, viewport_,
                                     static_cast<FFUInt32>(target_.inputs.size()),
                                     target_.inputs.empty() ? nullptr : target_.inputs.data());
    // A failed frame adds no checksum, so the list can be shorter than the plan's frame count.
    if (!note(callFailure("FF_PROCESSOPENGL " + at, answer))) return false;
    result_.last = readPicture(target_.framebuffer);
    result_.checksums.push_back(checksum(result_.last));
    if (!result_.drew() && differsFrom(result_.last, kHostClear)) result_.firstDrawn = frame;
    return true;
  }

  const Module& module_;
  Protocol protocol_;
  HostTarget& target_;
  const RunPlan& plan_;
  const FFGLViewportStruct viewport_;
  const bool hostTime_;
  RunResult result_;
};

}  // namespace

bool takesHostTime(const Module& module) {
  return module.call(FF_GETPLUGINCAPS, FF_CAP_SETTIME).UIntValue == FF_TRUE;
}

std::string notComparable(const Module& module, const RunResult& first, const RunResult& again) {
  if (!takesHostTime(module)) return "the plugin keeps its own clock, so no two runs draw alike";
  // Both runs must be blank for this reason. If only one drew, their checksums differ and the next
  // test reports it.
  if (!first.drew() && !again.drew())
    return "drew nothing but the host's clear in " + std::to_string(first.checksums.size()) +
           " frames";
  if (!first.samePictures(again))
    return "the plugin draws differently in two runs at the same host times (it seeds itself "
           "from the clock, say)";
  return "";
}

RunResult runInstance(const Module& module, Protocol protocol, HostTarget& target,
                      const RunPlan& plan) {
  return Run(module, protocol, target, plan)();
}

RunResult runInstanceOnInput(const Module& module, Protocol protocol, int width, int height,
                             FFUInt32 inputCount, FFGLTextureStruct* input, const RunPlan& plan) {
  HostTarget target(width, height, inputCount);
  // Replaces the entries the constructor filled in, so their number stays as `inputCount` set it.
  target.useInput(input);
  return runInstance(module, protocol, target, plan);
}

}  // namespace ffglhost
