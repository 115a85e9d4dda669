#include "platform/runtime/Clock.h"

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
  return static_cast<uint32_t>(static_cast<uint64_t>(now.tv_sec) * 1000u +
                               static_cast<uint64_t>(now.tv_nsec) / 1000000u);
#endif
}

uint32_t systemTickCount() {
#if defined(_WIN32)
  return static_cast<uint32_t>(GetTickCount());
#else
  timespec now{};
  clock_gettime(CLOCK_BOOTTIME, &now);
  return static_cast<uint32_t>(static_cast<uint64_t>(now.tv_sec) * 1000u +
                               static_cast<uint64_t>(now.tv_nsec) / 1000000u);
#endif
}

MillisecondSource millisecondSource = nullptr;
MillisecondSource tickCountSource = nullptr;

}  // namespace

uint32_t milliseconds() { return millisecondSource ? millisecondSource() : systemMilliseconds(); }

uint32_t tickCount() { return tickCountSource ? tickCountSource() : systemTickCount(); }

void setMillisecondSource(MillisecondSource source) { millisecondSource = source; }

void setTickCountSource(MillisecondSource source) { tickCountSource = source; }

}  // namespace runtime
