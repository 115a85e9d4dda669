// System clocks the framework reads: a millisecond clock for elapsed time and the tick count that
// seeds the random generator. Tests replace either source to drive a show with a known clock; the
// replacement holds for the thread that makes it, so that threads can drive shows on clocks of
// their own.
#pragma once

#include <cstdint>

namespace runtime {

using MillisecondSource = uint32_t (*)();

uint32_t milliseconds();  // free-running millisecond clock (timeGetTime on Windows); wraps at 2^32
uint32_t tickCount();     // milliseconds since the system started (GetTickCount on Windows)

// Replace a source for the calling thread; nullptr restores the system clock.
void setMillisecondSource(MillisecondSource source);
void setTickCountSource(MillisecondSource source);

}  // namespace runtime
