// For a test that makes a context of its own in a program that may hold no other: the headless
// display is terminated with the last context to go, which unloads Mesa's driver in mid-program,
// and the blocks that only the driver's static data pointed at then look leaked to the sanitizer
// build's leak check after the tests, with no module left to name them by (Mesa
// 22.3.6-1+deb12u2 leaves one such block behind every display it terminates). A context kept
// until the program ends keeps the display, and the driver, alive.
#pragma once

#include "headless/HeadlessGL.h"

namespace gltest {

// Makes a compatibility context that is never destroyed, once per program; it is current when
// this returns, so make the test's own context after it.
inline void keepDisplayUntilProgramEnds() {
  static headless::GLContext* const kept = new headless::GLContext;  // reachable, never freed
  static_cast<void>(kept);
}

}  // namespace gltest
