/*
 * Re-executes the running GoogleTest test in a new process, so its checks start from fresh process
 * state. The test branches on isFreshCopy(): the parent calls runFreshCopy(), while the marked
 * copy must do the checks instead, or copies would spawn endlessly.
 */
#include "host/FreshProcess.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

extern char** environ;

namespace fresh_process {
namespace {

constexpr char kMarkerName[] = "SPARKFALL_MODULE_FIRST_CALLS";
constexpr char kMarker[] = "SPARKFALL_MODULE_FIRST_CALLS=1";

}  // namespace

bool isFreshCopy() { return std::getenv(kMarkerName) != nullptr; }

void runFreshCopy() {
  const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
  // Test Bar of suite Foo gives --gtest_filter=Foo.Bar; outside a running test there is no current
  // test info to read.
  const std::string filter =
      std::string("--gtest_filter=") + test->test_suite_name() + "." + test->name();
  std::vector<char*> environment;
  for (char** entry = environ; *entry; ++entry) environment.push_back(*entry);
  environment.push_back(const_cast<char*>(kMarker));
  environment.push_back(nullptr);
  char* arguments[] = {const_cast<char*>("fresh-copy"), const_cast<char*>(filter.c_str()), nullptr};

  // Puts the parent's buffered output ahead of the child's.
  std::fflush(nullptr);
  const pid_t child = fork();
  ASSERT_NE(child, -1);
  if (child == 0) {
    execve("/proc/self/exe", arguments, environment.data());
    // Reached only if execve fails; _exit skips the parent's inherited atexit handlers, and 127
    // fails the status check below.
    _exit(127);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  // WEXITSTATUS is meaningful only after a normal exit.
  ASSERT_TRUE(WIFEXITED(status)) << "child ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the checks failed in the fresh process (output above)";
}

}  // namespace fresh_process
