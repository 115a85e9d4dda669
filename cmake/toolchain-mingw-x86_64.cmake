# Cross-compiles for 64-bit Windows with Debian's MinGW-w64 (g++-mingw-w64-x86-64).
# Usage: cmake --preset build-win64 (CMakePresets.json)
set(CMAKE_SYSTEM_PROCESSOR AMD64)
set(SPARKFALL_MINGW_TRIPLE x86_64-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/toolchain-mingw-common.cmake)
