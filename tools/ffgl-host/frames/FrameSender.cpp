/*
 * Sends one frame to an instance by sending the due settings one by one, gathering time, beat and
 * audio into a single frame step, and turning a refused tempo or draw into a HostError.
 */
#include "frames/FrameSender.h"

#include <string>

#include "plugin/HostCalls.h"
#include "shared/Errors.h"

namespace ffglhost {
namespace {

[[noreturn]] void refused(const char* code, long frameNumber) {
  throw HostError(std::string("the plugin failed ") + code + " (answered FF_FAIL)" +
                  (frameNumber > 0 ? " at frame " + std::to_string(frameNumber) : ""));
}

}  // namespace

std::vector<Setting> FrameSender::send(Instance& instance, double showTime,
                                       const std::optional<driver::Audio>& audio,
                                       const driver::DrawTarget& target, long frameNumber) {
  // This call moves the schedule on, so a second send for the same frame would already release its
  // presses.
  std::vector<Setting> due = schedule_.due(showTime);
  for (const Setting& setting : due) setParameter(instance, setting);
  driver::FrameInputs inputs;
  if (sendsTime_) inputs.time = showTime;
  inputs.beat = tempo_.beatAt(showTime);
  inputs.audio = audio;
  const driver::FrameAnswers answers = instance.frame(inputs, target);
  // A missing beat answer is no refusal.
  if (answers.beat && *answers.beat == FF_FAIL) refused("FF_SET_BEATINFO", frameNumber);
  if (answers.draw == FF_FAIL) refused("FF_PROCESSOPENGL", frameNumber);
  return due;
}

}  // namespace ffglhost
