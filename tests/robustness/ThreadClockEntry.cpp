/*
 * Hands both clock sources to the runtime, null included, under an unmangled name dlsym can find.
 */
#include "robustness/ThreadClockEntry.h"

#include "platform/runtime/Clock.h"

extern "C" __attribute__((visibility("default"))) void sparkfallUseThreadClock(
    ThreadClockSource milliseconds, ThreadClockSource tickCount) {
  runtime::setMillisecondSource(milliseconds);
  runtime::setTickCountSource(tickCount);
}
