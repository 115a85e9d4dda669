/*
 * Turns the command line's tempo into the beat for a given time; a value of zero or less counts as
 * no tempo, so any protocol is accepted and beatAt answers nothing.
 */
#include "frames/Tempo.h"

#include "driver/BarPhase.h"
#include "shared/Errors.h"

namespace ffglhost {

Tempo::Tempo(const CommandLine& line, Protocol protocol) : beatsPerMinute_(line.bpm) {
  if (given() && !protocol.has(FF_SET_BEATINFO))
    throw HostError(std::string("--bpm: the plugin speaks ") + protocol.name() +
                    ", which has no tempo (FF_SET_BEATINFO came with FFGL 2)");
}

float Tempo::barPhase(double seconds) const { return driver::barPhaseAt(seconds, beatsPerMinute_); }

std::optional<driver::Beat> Tempo::beatAt(double seconds) const {
  if (!given()) return std::nullopt;
  return driver::Beat{beatsPerMinute(), barPhase(seconds)};
}

}  // namespace ffglhost
