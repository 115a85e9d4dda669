/*
 * Answers each clock read from the function the calling thread has set, or from the system when
 * its pointer is null. The two clocks keep separate pointers, so replacing one leaves the other on
 * system time. System readings are cut to 32 bits and wrap after about 49.7 days, so intervals
 * need unsigned subtraction.
 */
#include "platform/runtime/Clock.h"

#include "platform/runtime/ThreadPointer.h"

#if defined(_WIN32)
// mmsystem.h needs the types that windows.h declares, so it comes second.
// clang-format off
#include <windows.h>
#include <mmsystem.h>
// clang-format on
#else
#include <time.h>
#endif

namespace runtime {
namespace {

uint32_t systemMilliseconds() {
#if defined(_WIN32)
  return static_cast<uint32_t>(timeGetTime());
#else
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  // Seconds are widened to 64 bits before scaling; 2 s and 500000000 ns give 2000 + 500 = 2500.
  return static_cast<uint32_t>(static_cast<uint64_t>(now.tv_sec) * 1000u +
                               static_cast<uint64_t>(now.tv_nsec) / 1000000u);
#endif
}

uint32_t systemTickCount() {
#if defined(_WIN32)
  return static_cast<uint32_t>(GetTickCount());
#else
  timespec now{};
  // Unlike CLOCK_MONOTONIC, this clock also counts time the system spent suspended.
  clock_gettime(CLOCK_BOOTTIME, &now);
  return static_cast<uint32_t>(static_cast<uint64_t>(now.tv_sec) * 1000u +
                               static_cast<uint64_t>(now.tv_nsec) / 1000000u);
#endif
}

// Each thread's replacement, if it made one.
using MillisecondSourceOfThread = ThreadPointer<uint32_t(), struct MillisecondSourceTag>;
using TickCountSourceOfThread = ThreadPointer<uint32_t(), struct TickCountSourceTag>;

}  // namespace

uint32_t milliseconds() {
  const MillisecondSource source = MillisecondSourceOfThread::get();
  return source ? source() : systemMilliseconds();
}

uint32_t tickCount() {
  const MillisecondSource source = TickCountSourceOfThread::get();
  return source ? source() : systemTickCount();
}

void setMillisecondSource(MillisecondSource source) { MillisecondSourceOfThread::set(source); }

void setTickCountSource(MillisecondSource source) { TickCountSourceOfThread::set(source); }

}  // namespace runtime
