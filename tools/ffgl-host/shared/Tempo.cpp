/*
 * Checks a requested tempo against the plugin's protocol on construction, then turns show times
 * into bar positions. A tempo of zero or less counts as none and passes any protocol.
 */
#include "shared/Tempo.h"

#include "hostffgl/BarPhase.h"
#include "shared/Errors.h"

namespace ffglhost {

Tempo::Tempo(const CommandLine& line, Protocol protocol) : beatsPerMinute_(line.bpm) {
  if (given() && !protocol.has(FF_SET_BEATINFO))
    throw HostError(std::string("--bpm: the plugin speaks ") + protocol.name() +
                    ", which has no tempo (FF_SET_BEATINFO came with FFGL 2)");
}

float Tempo::barPhase(double seconds) const {
  return hostffgl::barPhaseAt(seconds, beatsPerMinute_);
}

}  // namespace ffglhost
