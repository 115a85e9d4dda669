/*
 * Decides which block kernels this process may run, from what the build compiled in and what the
 * CPU reports. Both the choice of the fastest path and the lookup of kernels pass through the
 * availability test, so AVX2 functions are not handed out on a CPU that lacks them. The CPU's
 * answer and the chosen path each sit in a function static, worked out on first use.
 */
#include "particles/UpdatePath.h"

#include "particles/BlockKernels.h"

namespace {

#if defined(SPARKFALL_SSE2_BLOCKS)
constexpr BlockKernels kSse2Kernels = {sse2_blocks::kWidth, &sse2_blocks::stepSparks,
                                       &sse2_blocks::stepDots};
#endif
#if defined(SPARKFALL_AVX2_BLOCKS)
constexpr BlockKernels kAvx2Kernels = {avx2_blocks::kWidth, &avx2_blocks::stepSparks,
                                       &avx2_blocks::stepDots};

// Asks the CPU once; the answer includes the operating system's saving of the 256-bit
// registers, without which AVX2 code must not run.
bool cpuRunsAvx2() {
  static const bool runs = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") != 0;
  }();
  return runs;
}
#endif

}  // namespace

bool isUpdatePathAvailable(UpdatePath path) {
  switch (path) {
    case UpdatePath::SCALAR:
      return true;
    case UpdatePath::SSE2:
#if defined(SPARKFALL_SSE2_BLOCKS)
      // Every x86 build of ours is compiled for SSE2 throughout: where it runs, SSE2 does.
      return true;
#else
      return false;
#endif
    case UpdatePath::AVX2:
#if defined(SPARKFALL_AVX2_BLOCKS)
      return cpuRunsAvx2();
#else
      return false;
#endif
  }
  // Reached only by a value outside the enum, such as a cast integer.
  return false;
}

UpdatePath fastestUpdatePath() {
  // Tested from widest to narrowest; the first available path wins, and SCALAR needs no test.
  static const UpdatePath fastest = isUpdatePathAvailable(UpdatePath::AVX2)   ? UpdatePath::AVX2
                                    : isUpdatePathAvailable(UpdatePath::SSE2) ? UpdatePath::SSE2
                                                                              : UpdatePath::SCALAR;
  return fastest;
}

const char* updatePathName(UpdatePath path) {
  switch (path) {
    case UpdatePath::SCALAR:
      return "scalar";
    case UpdatePath::SSE2:
      return "sse2";
    case UpdatePath::AVX2:
      return "avx2";
  }
  return "unknown";
}

const BlockKernels* blockKernelsOf(UpdatePath path) {
  // Null covers the scalar path as well as an unavailable one, so a caller cannot tell the two
  // apart by it.
  if (!isUpdatePathAvailable(path)) return nullptr;
  switch (path) {
#if defined(SPARKFALL_SSE2_BLOCKS)
    case UpdatePath::SSE2:
      return &kSse2Kernels;
#endif
#if defined(SPARKFALL_AVX2_BLOCKS)
    case UpdatePath::AVX2:
      return &kAvx2Kernels;
#endif
    default:
      return nullptr;
  }
}
