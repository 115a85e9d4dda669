#include "shared/Tempo.h"

#include <cmath>

#include "shared/Errors.h"

namespace ffglhost {

Tempo::Tempo(const CommandLine& line, Protocol protocol) : beatsPerMinute_(line.bpm) {
  if (given() && protocol != Protocol::FFGL_2)
    throw HostError(std::string("--bpm: the plugin speaks ") + protocolName(protocol) +
                    ", which has no tempo (FF_SET_BEATINFO came with FFGL 2)");
}

float Tempo::barPhase(double seconds) const {
  const double bars = seconds * beatsPerMinute_ / (60.0 * kBeatsPerBar);
  const float phase = static_cast<float>(bars - std::floor(bars));
  return phase < 1.0f ? phase : 0.0f;  // a phase just below 1 may round up to it as a float
}

}  // namespace ffglhost
