// Linked into every test program of a build with AddressSanitizer (see tests/CMakeLists.txt).
//
// The leak check normally runs at exit, after the static objects are gone. The shared headless GL
// context is one of them: destroying it terminates the EGL display, which unloads Mesa's driver,
// and the few blocks that only the driver's own static data pointed at then look leaked, with no
// module to name them by, so no suppression can reach them. Checking once all tests have run,
// while every library is still loaded, reports the same leaks of ours and none of those; the check
// at exit is then skipped.
//
// The check also runs without the sanitizer's record of dynamic TLS blocks (the blocks glibc
// gives a thread for a library loaded at run time, such as the driver's shader compiler). With
// this glibc the record only ever holds empty ranges: blocks placed in static TLS, which is
// scanned whole, and blocks from malloc, whose size the sanitizer cannot tell. Except when a block
// from malloc happens to start 16 bytes into a page: the sanitizer then takes its own chunk header
// in front of the block for the TLS header of glibc 2.19 and records a range that starts at a
// small number, and the leak check crashes scanning it ("Tracer caught signal 11"), in about one
// heap arrangement out of 256. The blocks themselves, allocated by the dynamic linker, are still
// scanned for pointers to ours (tests/robustness/LeakCheckTest.cpp shows both).
#include <gtest/gtest.h>
#include <sanitizer/lsan_interface.h>

extern "C" const char* __lsan_default_options() { return "intercept_tls_get_addr=0"; }

namespace {

class LeakCheckAtEnd : public ::testing::Environment {
 public:
  void TearDown() override { __lsan_do_leak_check(); }
};

::testing::Environment* const leakCheck = ::testing::AddGlobalTestEnvironment(new LeakCheckAtEnd);

}  // namespace
