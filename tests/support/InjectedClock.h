// The runtime's two clocks (src/platform/runtime/Clock.h) replaced for as long as an InjectedClock
// lives: a millisecond clock that moves only when the test moves it, and a tick count that says
// whatever the test says. The framework's elapsed time and every frame clock read the first; each
// instance's GL start seeds the instance's random generator from the second.
//
// The runtime holds a source per thread, so the clock is the injecting thread's: its readings
// serve the calls that thread makes, and one clock at a time may be injected on a thread; a
// second one there throws std::logic_error.
#pragma once

#include <cstdint>
#include <stdexcept>

#include "platform/runtime/Clock.h"

class InjectedClock {
 public:
  // Installs both sources: the clock reads startMilliseconds, the tick count tickCount.
  explicit InjectedClock(uint32_t startMilliseconds = 0, uint32_t tickCount = 1) {
    if (installed_) throw std::logic_error("only one InjectedClock may live at a time");
    installed_ = true;
    milliseconds_ = startMilliseconds;
    tickCount_ = tickCount;
    runtime::setMillisecondSource(&readMilliseconds);
    runtime::setTickCountSource(&readTickCount);
  }
  ~InjectedClock() {  // the system's clocks again
    runtime::setMillisecondSource(nullptr);
    runtime::setTickCountSource(nullptr);
    installed_ = false;
  }
  InjectedClock(const InjectedClock&) = delete;
  InjectedClock& operator=(const InjectedClock&) = delete;

  void set(uint32_t milliseconds) { milliseconds_ = milliseconds; }       // the clock's reading, ms
  void advance(uint32_t milliseconds) { milliseconds_ += milliseconds; }  // wraps at 2^32 ms
  uint32_t milliseconds() const { return milliseconds_; }                 // the clock's reading, ms

  // What the tick count answers from now on: the seed of every GL start that follows.
  void setTickCount(uint32_t tickCount) { tickCount_ = tickCount; }
  uint32_t tickCount() const { return tickCount_; }

  // The framework's elapsed-time reading, in seconds, a number of milliseconds after its base.
  static float seconds(int32_t milliseconds) { return static_cast<float>(milliseconds / 1000.0); }

 private:
  static uint32_t readMilliseconds() { return milliseconds_; }
  static uint32_t readTickCount() { return tickCount_; }

  static inline thread_local bool installed_ = false;
  static inline thread_local uint32_t milliseconds_ = 0;
  static inline thread_local uint32_t tickCount_ = 1;
};
