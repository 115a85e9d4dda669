// A millisecond clock that a test sets by hand, installed as the runtime's millisecond source for
// the clock's lifetime. The framework's elapsed time and every frame clock read it.
#pragma once

#include <cstdint>

#include "platform/runtime/Clock.h"

class ManualClock {
 public:
  explicit ManualClock(uint32_t start = 0) {
    now() = start;
    runtime::setMillisecondSource(&read);
  }
  ~ManualClock() { runtime::setMillisecondSource(nullptr); }
  ManualClock(const ManualClock&) = delete;
  ManualClock& operator=(const ManualClock&) = delete;

  void set(uint32_t milliseconds) { now() = milliseconds; }
  void advance(uint32_t milliseconds) { now() += milliseconds; }
  uint32_t milliseconds() const { return now(); }

  // The framework's reading for a number of milliseconds after its clock base.
  static float seconds(int32_t milliseconds) { return static_cast<float>(milliseconds / 1000.0); }

 private:
  static uint32_t& now() {
    static uint32_t value = 0;
    return value;
  }
  static uint32_t read() { return now(); }
};
