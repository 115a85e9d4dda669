// What render and play send an instance with each frame, in a host's order: the settings due by
// then (`--at`, and the presses of play's panel), then the frame's inputs (the time to a plugin
// that takes host time, the tempo with `--bpm`, the spectrum with `--audio` or `--audio-in`),
// then the draw (the driver's frame step).
#pragma once

#include <optional>
#include <vector>

#include "driver/FrameInputs.h"
#include "frames/Schedule.h"
#include "frames/Tempo.h"
#include "plugin/Driver.h"

namespace ffglhost {

class FrameSender {
 public:
  // The settings come from `schedule`; a plugin that takes host time gets it (`sendsTime`).
  FrameSender(Schedule& schedule, bool sendsTime, const Tempo& tempo)
      : schedule_(schedule), sendsTime_(sendsTime), tempo_(tempo) {}

  // The frame shown at `showTime` (seconds from the first) into `target`, which the caller has
  // bound, with the audio for that time (none without sound); answers the settings it sent, in
  // order. Throws HostError when the plugin refuses a setting, the tempo or the draw; a frame
  // number (from 1; 0 for none) ends the words for the last two ("... at frame 12").
  std::vector<Setting> send(Instance& instance, double showTime,
                            const std::optional<driver::Audio>& audio,
                            const driver::DrawTarget& target, long frameNumber = 0);

 private:
  Schedule& schedule_;
  bool sendsTime_;
  const Tempo& tempo_;
};

}  // namespace ffglhost
