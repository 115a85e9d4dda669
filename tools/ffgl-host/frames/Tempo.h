// The beat clock of `--bpm`: a steady tempo from the first frame, in bars of four beats, which
// FFGL 2 plugins get before each frame (FF_SET_BEATINFO).
#pragma once

#include <optional>

#include "Options.h"
#include "driver/FrameInputs.h"
#include "plugin/Driver.h"

namespace ffglhost {

class Tempo {
 public:
  // The tempo the command line asks for; none without --bpm. Throws HostError for a tempo given
  // to a plugin of a protocol that has no tempo (FFGL 1.5).
  Tempo(const CommandLine& line, Protocol protocol);

  bool given() const { return beatsPerMinute_ > 0.0; }
  float beatsPerMinute() const { return static_cast<float>(beatsPerMinute_); }
  // The position within the bar at `seconds` from the first frame, 0 up to (not including) 1.
  float barPhase(double seconds) const;
  // The tempo sent with the frame at `seconds`; none without --bpm.
  std::optional<driver::Beat> beatAt(double seconds) const;

 private:
  double beatsPerMinute_ = 0.0;
};

}  // namespace ffglhost
