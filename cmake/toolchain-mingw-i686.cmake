# Cross-compiles for 32-bit Windows with Debian's MinGW-w64 (g++-mingw-w64-i686).
# Usage: cmake --preset build-win32 (CMakePresets.json)
# "x86" is what the top-level build tests to switch 32-bit x86 arithmetic to SSE2.
set(CMAKE_SYSTEM_PROCESSOR x86)
set(SPARKFALL_MINGW_TRIPLE i686-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/toolchain-mingw-common.cmake)
