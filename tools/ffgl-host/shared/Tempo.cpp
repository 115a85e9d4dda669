#include "shared/Tempo.h"

#include "shared/BarPhase.h"
#include "shared/Errors.h"

namespace ffglhost {

Tempo::Tempo(const CommandLine& line, Protocol protocol) : beatsPerMinute_(line.bpm) {
  if (given() && protocol != Protocol::FFGL_2)
    throw HostError(std::string("--bpm: the plugin speaks ") + protocolName(protocol) +
                    ", which has no tempo (FF_SET_BEATINFO came with FFGL 2)");
}

float Tempo::barPhase(double seconds) const { return bar_phase::at(seconds, beatsPerMinute_); }

}  // namespace ffglhost
