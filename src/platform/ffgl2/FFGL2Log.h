// FFGL 2 plugin kit: lines for the host's log, through the function the host hands over with the
// module's SetLogCallback export. Without one, lines go nowhere.
#pragma once

#include "platform/ffgl2/FFGL2.h"

namespace ffgl2 {

// Keeps the host's log function for the whole module; null forgets it.
void setLogCallback(PFNLog log);

// Writes "<plugin name>: <text>" as one line into the host's log: line breaks become spaces and
// a long text is cut. Never throws, so it may report a failure from a catch block.
void logLine(const char* text) noexcept;

}  // namespace ffgl2
