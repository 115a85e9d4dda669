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
// placed there on purpose, whatever the heap looks like by then. How far off the first free block
// 16 bytes into a page lies follows the number of threads the driver starts: for each, the main
// thread allocates two small blocks, which that thread frees into a cache of its own.
#include <dlfcn.h>
#include <epoxy/gl.h>
#include <gtest/gtest.h>
#include <sanitizer/lsan_interface.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "headless/HeadlessGL.h"
#include "robustness/LeakCheckTlsModule.h"

namespace {

constexpr size_t kLeakedBytes = 1357;              // a size no other block of the program has
constexpr uintptr_t kPageBytes = 4096;             // the page size the sanitizer assumes
constexpr uintptr_t kOldGlibcTlsHeaderBytes = 16;  // the offset that it misreads
constexpr size_t kTlsBlockBytes = sizeof(void*);   // the module's one thread-local pointer
constexpr int kModuleNotLoaded = 3;                // child exit status: dlopen or dlsym failed
// Blocks of kTlsBlockBytes tried at most for one 16 bytes into a page. Every block of their size
// class (32 bytes with the sanitizer's header) freed before comes back first, wherever it lies,
// then fresh ones side by side, one in each 128 of which starts a page; this program frees a few
// thousand such blocks in all, and took at most 274 tries with 1 to 16 driver threads.
constexpr size_t kMaxBlocksTried = 1 << 16;
// The variable that names the file in which a child notes why its case ran without the block
// placed as asked (the allocator or glibc do not behave as the placement relies on).
constexpr const char kArrangementNotesVariable[] = "SPARKFALL_LEAK_CHECK_ARRANGEMENT_NOTES";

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

// Makes the next block of kTlsBlockBytes that this thread allocates start 16 bytes into a page;
// false if no block of the size started there within kMaxBlocksTried. With the options that the
// LeakCheck fixture gives the child, the sanitizer's allocator hands the block freed last on a
// thread straight back to that thread's next request of its size class; other threads allocate
// from caches of their own.
bool placeTheNextSmallBlockAtTheMisreadOffset() {
  void* placed = nullptr;
  {
    std::vector<void*> others;
    others.reserve(kMaxBlocksTried);  // at once, far too big to take a block of the size tried
    while (!placed && others.size() < kMaxBlocksTried) {
      void* block = std::malloc(kTlsBlockBytes);
      if (startsAtTheMisreadOffset(block))
        placed = block;
      else
        others.push_back(block);
    }
    for (void* block : others) std::free(block);
  }
  std::free(placed);
  return placed != nullptr;
}

// Adds a line to the file the parent named, if it did.
void noteForTheParent(const std::string& line) {
  const char* path = std::getenv(kArrangementNotesVariable);
  if (!path) return;
  if (FILE* notes = std::fopen(path, "a")) {
    std::fprintf(notes, "%s\n", line.c_str());
    std::fclose(notes);
  }
}

std::string addressText(const void* address) {
  char text[32];
  std::snprintf(text, sizeof text, "%p", address);
  return text;
}

// Touches the module's thread-local slot for the first time on this thread, which makes glibc
// allocate the thread's block of dynamic TLS for it, placed where the sanitizer misreads it if
// asked; where it could not be placed there, notes why for the parent and goes on.
void** firstTouchOfModuleTls(bool atTheMisreadOffset) {
  void* module = dlopen(SPARKFALL_LEAK_CHECK_TLS_MODULE, RTLD_NOW | RTLD_LOCAL);
  if (!module) {
    std::fprintf(stderr, "dlopen: %s\n", dlerror());
    std::_Exit(kModuleNotLoaded);
  }
  auto slotOf = reinterpret_cast<LeakCheckTlsSlot>(dlsym(module, kLeakCheckTlsSlotName));
  if (!slotOf) std::_Exit(kModuleNotLoaded);
  if (!atTheMisreadOffset) return slotOf();
  if (!placeTheNextSmallBlockAtTheMisreadOffset()) {
    noteForTheParent("none of " + std::to_string(kMaxBlocksTried) + " blocks of " +
                     std::to_string(kTlsBlockBytes) +
                     " bytes from malloc began 16 bytes into a page");
    return slotOf();
  }
  void** slot = slotOf();
  if (!startsAtTheMisreadOffset(slot))
    noteForTheParent("the TLS block lies at " + addressText(slot) +
                     ", not in the block freed last, 16 bytes into a page");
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

// The value of a variable of the environment, empty where it is not set.
std::string valueOf(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

// Sets a variable of the environment for the child processes of the death tests, which start this
// program afresh with its environment, and restores it afterwards.
class ChildVariable {
 public:
  ChildVariable(const char* name, const std::string& value)
      : name_(name), hadValue_(std::getenv(name) != nullptr), saved_(valueOf(name)) {
    setenv(name, value.c_str(), 1);
  }
  ~ChildVariable() {
    if (hadValue_)
      setenv(name_, saved_.c_str(), 1);
    else
      unsetenv(name_);
  }
  ChildVariable(const ChildVariable&) = delete;
  ChildVariable& operator=(const ChildVariable&) = delete;

 private:
  const char* name_;
  bool hadValue_;
  std::string saved_;
};

// The file in which the children of the death tests note why a case ran without its TLS block
// placed as asked. The parent names it; a child, which runs the test afresh, finds the name in its
// environment and keeps it.
class ArrangementNotes {
 public:
  ArrangementNotes() {
    if (std::getenv(kArrangementNotesVariable)) return;
    path_ = ::testing::TempDir() + "leak_check_arrangement_" + std::to_string(getpid());
    std::remove(path_.c_str());
    variable_ = std::make_unique<ChildVariable>(kArrangementNotesVariable, path_);
  }
  ~ArrangementNotes() {
    if (!path_.empty()) std::remove(path_.c_str());
  }
  ArrangementNotes(const ArrangementNotes&) = delete;
  ArrangementNotes& operator=(const ArrangementNotes&) = delete;

  // What the children noted, a line each; empty where every block lay where it was asked to.
  std::string read() const {
    std::ifstream notes(path_);
    return std::string(std::istreambuf_iterator<char>(notes), std::istreambuf_iterator<char>());
  }

 private:
  std::string path_;  // empty in a child
  std::unique_ptr<ChildVariable> variable_;
};

// Each case runs in a child that starts the program afresh, so that no GL context or driver
// thread of this process is copied into it half made, with an allocator that hands a thread the
// block it freed last: no quarantine, no shuffling of a size class's blocks.
class LeakCheck : public ::testing::Test {
 protected:
  LeakCheck() { GTEST_FLAG_SET(death_test_style, "threadsafe"); }

  // Runs each case in a child process and checks its exit status and error output.
  static void expectEach(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.what);
      EXPECT_EXIT(checkLeaksWithTheDriverLoaded(c), ::testing::ExitedWithCode(c.exitStatus),
                  c.report);
    }
  }

 private:
  static constexpr const char kLastFreedFirstReused[] =
      ":quarantine_size_mb=0:thread_local_quarantine_size_kb=0:random_shuffle_chunks=0";
  const ChildVariable allocatorOptions_{"ASAN_OPTIONS",
                                        valueOf("ASAN_OPTIONS") + kLastFreedFirstReused};
};

}  // namespace

TEST_F(LeakCheck, FailsTheProgramOnALeakOfOursAndOnNothingElse) {
  expectEach({
      {"nothing leaked", false, Block::NONE, 0, ""},
      {"a block of ours leaked", false, Block::LEAKED, 1, "Direct leak of 1357 byte"},
      {"a block of ours held by a module's thread-local", false, Block::HELD_BY_MODULE_TLS, 0, ""},
  });
}

// The regression: with the module's block of dynamic TLS 16 bytes into a page, the check neither
// crashes nor changes its verdict.
TEST_F(LeakCheck, GivesTheSameVerdictsWithATlsBlock16BytesIntoAPage) {
  const ArrangementNotes notes;
  expectEach({
      {"TLS block 16 bytes into a page, nothing leaked", true, Block::NONE, 0, ""},
      {"TLS block 16 bytes into a page, a block of ours leaked", true, Block::LEAKED, 1,
       "Direct leak of 1357 byte"},
      {"TLS block 16 bytes into a page, holding a block of ours", true, Block::HELD_BY_MODULE_TLS,
       0, ""},
  });
  const std::string missed = notes.read();
  if (!missed.empty())
    GTEST_SKIP() << "the cases ran with the TLS block elsewhere, as this allocator and glibc "
                    "would not place it 16 bytes into a page:\n"
                 << missed;
}
