// The one export that the threaded-show test builds its copies of the modules with, beside
// plugMain: it puts the calling thread's calls into the module on clocks of the test's.
#pragma once

#include <cstdint>

// Name of the entry, for dlsym.
inline constexpr const char kUseThreadClockName[] = "sparkfallUseThreadClock";

// From now on the module's millisecond clock and tick count, on the calling thread, read these
// (null: the system's again).
using ThreadClockSource = uint32_t (*)();
using UseThreadClock = void (*)(ThreadClockSource milliseconds, ThreadClockSource tickCount);
