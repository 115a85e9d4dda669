// Linked into every test program of a build with AddressSanitizer (see tests/CMakeLists.txt).
//
// The leak check normally runs at exit, after the static objects are gone. The shared headless GL
// context is one of them: destroying it terminates the EGL display, which unloads Mesa's driver,
// and the few blocks that only the driver's own static data pointed at then look leaked, with no
// module to name them by, so no suppression can reach them. Checking once all tests have run,
// while every library is still loaded, reports the same leaks of ours and none of those; the check
// at exit is then skipped.
#include <gtest/gtest.h>
#include <sanitizer/lsan_interface.h>

namespace {

class LeakCheckAtEnd : public ::testing::Environment {
 public:
  void TearDown() override { __lsan_do_leak_check(); }
};

::testing::Environment* const leakCheck = ::testing::AddGlobalTestEnvironment(new LeakCheckAtEnd);

}  // namespace
