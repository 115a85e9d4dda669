// The leak check of the sanitizer build (tests/robustness/LeakCheckAtEnd.cpp), run in a child
// process that has the GL driver loaded, its threads running and a frame drawn, as every GL test
// program has when it checks: a block of ours that nothing points to fails the program, and
// nothing else does.
//
// Regression: the check crashed ("Tracer caught signal 11", "LeakSanitizer has encountered a
// fatal error") in about one arrangement of the heap out of 256, whenever the block of dynamic TLS
// that malloc gave the driver's shader compiler library on the main thread began 16 bytes into a
// page. The sanitizer took the 16 bytes before it, its own chunk header, for glibc's old TLS block
// header and scanned a range that began at a small number. Here a module of our own gets its block
// placed there on purpose.
#include <dlfcn.h>
#include <epoxy/gl.h>
#include <gtest/gtest.h>
#include <sanitizer/lsan_interface.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "headless/HeadlessGL.h"
#include "robustness/LeakCheckTlsModule.h"

namespace {

constexpr size_t kLeakedBytes = 1357;              // a size no other block of the program has
constexpr uintptr_t kPageBytes = 4096;             // the page size the sanitizer assumes
constexpr uintptr_t kOldGlibcTlsHeaderBytes = 16;  // the offset that it misreads
constexpr size_t kTlsBlockBytes = sizeof(void*);   // the module's one thread-local pointer
constexpr int kMaxBlocksTried = 256;               // two pages of the chunks they take
constexpr int kPreconditionFailed = 3;             // child exit status: the block lay elsewhere

// One frame through the driver, so that its threads run and its shader compiler has made its own
// thread-local state.
void drawAFrame() {
  glClearColor(0.0f, 0.0f, 0.5f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  glBegin(GL_TRIANGLES);
  glColor4f(1, 1, 0, 1);
  glVertex2f(-1, -1);
  glVertex2f(1, -1);
  glVertex2f(0, 1);
  glEnd();
  glFinish();
}

bool startsAtTheMisreadOffset(const void* block) {
  return reinterpret_cast<uintptr_t>(block) % kPageBytes == kOldGlibcTlsHeaderBytes;
}

// Makes the next block of kTlsBlockBytes that this thread allocates start 16 bytes into a page.
// With the quarantine off (see ChildOptions), the sanitizer's allocator hands the block freed last
// straight back to the next request of its size class.
void placeTheNextSmallBlockAtTheMisreadOffset() {
  void* tried[kMaxBlocksTried];
  int count = 0;
  while (count < kMaxBlocksTried) {
    tried[count] = std::malloc(kTlsBlockBytes);
    if (startsAtTheMisreadOffset(tried[count++])) break;
  }
  for (int i = 0; i + 1 < count; ++i) std::free(tried[i]);
  std::free(tried[count - 1]);
}

// Touches the module's thread-local slot for the first time on this thread, which makes glibc
// allocate the thread's block of dynamic TLS for it, placed where the sanitizer misreads it if
// asked; ends the child if the block lay elsewhere.
void** firstTouchOfModuleTls(bool atTheMisreadOffset) {
  void* module = dlopen(SPARKFALL_LEAK_CHECK_TLS_MODULE, RTLD_NOW | RTLD_LOCAL);
  if (!module) {
    std::fprintf(stderr, "dlopen: %s\n", dlerror());
    std::_Exit(kPreconditionFailed);
  }
  auto slotOf = reinterpret_cast<LeakCheckTlsSlot>(dlsym(module, kLeakCheckTlsSlotName));
  if (!slotOf) std::_Exit(kPreconditionFailed);
  if (atTheMisreadOffset) placeTheNextSmallBlockAtTheMisreadOffset();
  void** slot = slotOf();
  if (atTheMisreadOffset && !startsAtTheMisreadOffset(slot)) {
    std::fprintf(stderr, "the TLS block lies at %p, not 16 bytes into a page\n",
                 static_cast<void*>(slot));
    std::_Exit(kPreconditionFailed);
  }
  return slot;
}

// What becomes of a block of ours of kLeakedBytes.
enum class Block {
  NONE,               // no such block is made
  LEAKED,             // nothing points to it
  HELD_BY_MODULE_TLS  // only the module's thread-local slot points to it
};

// Makes the block and leaves the only pointer to it, if any, in the slot.
__attribute__((noinline)) void makeBlock(Block block, void** slot) {
  void* volatile address = std::malloc(kLeakedBytes);
  std::memset(address, 0x5a, kLeakedBytes);
  if (block == Block::HELD_BY_MODULE_TLS) *slot = address;
  address = nullptr;
}

// Overwrites the stack below the caller's frame, where a copy of the block's address may remain.
__attribute__((noinline)) void scrubTheStack() {
  volatile char scratch[4096];
  for (size_t i = 0; i < sizeof scratch; ++i) scratch[i] = 0;
}

struct Case {
  const char* what;
  bool tlsAtTheMisreadOffset;  // the module's TLS block starts 16 bytes into a page
  Block block;
  int exitStatus;      // of the child, which ends with status 0 when the check passes
  const char* report;  // a pattern the child's error output must hold
};

// Runs one case in this (child) process and ends it: status 0 if the leak check passes.
[[noreturn]] void checkLeaksWithTheDriverLoaded(const Case& c) {
  headless::GLContext context;
  headless::Framebuffer target(64, 64);
  drawAFrame();
  void** slot = firstTouchOfModuleTls(c.tlsAtTheMisreadOffset);
  if (c.block != Block::NONE) makeBlock(c.block, slot);
  slot = nullptr;
  scrubTheStack();
  __lsan_do_leak_check();
  std::_Exit(0);
}

// Turns the allocator's quarantine off in the child processes of the death tests, which start
// this program afresh with its environment, and restores the options afterwards.
class ChildOptions {
 public:
  static constexpr const char kNoQuarantine[] =
      ":quarantine_size_mb=0:thread_local_quarantine_size_kb=0";

  ChildOptions() {
    const char* options = std::getenv("ASAN_OPTIONS");
    if (options) saved_ = options;
    hadOptions_ = options != nullptr;
    setenv("ASAN_OPTIONS", (saved_ + kNoQuarantine).c_str(), 1);
  }
  ~ChildOptions() {
    if (hadOptions_)
      setenv("ASAN_OPTIONS", saved_.c_str(), 1);
    else
      unsetenv("ASAN_OPTIONS");
  }
  ChildOptions(const ChildOptions&) = delete;
  ChildOptions& operator=(const ChildOptions&) = delete;

 private:
  std::string saved_;
  bool hadOptions_ = false;
};

}  // namespace

TEST(LeakCheck, FailsTheProgramOnALeakOfOursAndOnNothingElse) {
  // Each child starts the program afresh: no GL context or driver thread of this process is
  // copied into it half made.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const ChildOptions childOptions;
  const Case cases[] = {
      {"nothing leaked", false, Block::NONE, 0, ""},
      {"a block of ours leaked", false, Block::LEAKED, 1, "Direct leak of 1357 byte"},
      {"a block of ours held by a module's thread-local", false, Block::HELD_BY_MODULE_TLS, 0, ""},
      {"TLS block 16 bytes into a page, nothing leaked", true, Block::NONE, 0, ""},
      {"TLS block 16 bytes into a page, a block of ours leaked", true, Block::LEAKED, 1,
       "Direct leak of 1357 byte"},
      {"TLS block 16 bytes into a page, holding a block of ours", true, Block::HELD_BY_MODULE_TLS,
       0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EXIT(checkLeaksWithTheDriverLoaded(c), ::testing::ExitedWithCode(c.exitStatus),
                c.report);
  }
}
