// One instance's life as a host drives it, for the checks that compare what instances drew: made
// at the size of a framebuffer that stands as the host's, given values, drawn frame by frame at
// steps of host time (real time for a plugin that keeps its own clock, when asked), each frame's
// picture kept as a checksum, and ended. Runs on whichever thread calls it, in the context current
// there, so that runs on two threads at once can be set side by side.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "check/ChosenValues.h"
#include "check/Pictures.h"
#include "plugin/Driver.h"
#include "plugin/InputTexture.h"

namespace ffglhost {

// A host's side of a run: its framebuffer and the input frames an effect needs, made in the
// context current on the thread that makes them.
struct HostTarget {
  HostTarget(int width, int height, FFUInt32 inputCount)
      : framebuffer(width, height), bars(width, height, inputCount) {
    for (FFUInt32 i = 0; i < bars.count(); ++i) inputs.push_back(bars.records()[i]);
  }
  // Every input given `texture` instead of the colour bars.
  void useInput(FFGLTextureStruct* texture) { inputs.assign(inputs.size(), texture); }

  headless::Framebuffer framebuffer;
  InputTexture bars;                       // colour bars, the input frames at first
  std::vector<FFGLTextureStruct*> inputs;  // what each frame hands over
};

struct RunPlan {
  std::vector<ParameterState> values;  // sent after instantiation, in this order
  int frames = 40;
  double step = 0.1;        // seconds between frames: of host time, or of real time when paced
  bool paced = false;       // a plugin that keeps its own clock is drawn in real time
  bool untilDrawn = false;  // stop at the first frame that differs from the host's clear
  // Called once FF_INSTANTIATEGL has answered, whether or not with an instance; may be empty.
  std::function<void()> afterInstantiation;
  // Called before FF_DEINSTANTIATEGL with the live instance (reading values back); may be empty.
  std::function<void(FFInstanceID)> beforeEnd;
};

struct RunResult {
  std::string failure;  // the first call that failed and how; "" when every call succeeded
  std::vector<uint64_t> checksums;  // each frame's picture, in order
  Picture last;                     // the last frame's
  int firstDrawn = -1;  // the first frame (0-based) that differs from the host's clear; -1: none
  bool succeeded() const { return failure.empty(); }
  bool drew() const { return firstDrawn >= 0; }
  // The same frames, checksum by checksum.
  bool samePictures(const RunResult& other) const { return checksums == other.checksums; }
};

// Does the plugin take the host's clock (FF_CAP_SETTIME answered yes)?
bool takesHostTime(const Module& module);

// Why two runs alone of the same instance with the same plan cannot stand for the frames another
// run must draw ("the plugin keeps its own clock", "drew nothing but the host's clear in 40
// frames", "draws differently in two runs..."); "" when they can: the plugin takes host time and
// both runs drew the same frames, not all of them the host's clear.
std::string notComparable(const Module& module, const RunResult& first, const RunResult& again);

// Runs one instance at the target's size from instantiation to its end. Every call's answer is
// checked: the run stops at the first that fails, and says which.
RunResult runInstance(const Module& module, Protocol protocol, HostTarget& target,
                      const RunPlan& plan);

// The same at width x height, every input frame the host hands over being `input`.
RunResult runInstanceOnInput(const Module& module, Protocol protocol, int width, int height,
                             FFUInt32 inputCount, FFGLTextureStruct* input, const RunPlan& plan);

}  // namespace ffglhost
