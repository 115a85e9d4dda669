# What both MinGW-w64 cross builds share. Included by toolchain-mingw-i686.cmake and
# toolchain-mingw-x86_64.cmake after they have set SPARKFALL_MINGW_TRIPLE and the processor.
set(CMAKE_SYSTEM_NAME Windows)

# The posix thread model: its C++ runtime has std::thread and std::mutex, and winpthread is linked
# statically with the rest.
set(CMAKE_C_COMPILER ${SPARKFALL_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${SPARKFALL_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${SPARKFALL_MINGW_TRIPLE}-windres)

# Headers and libraries come from the cross sysroot only; programs (code generators) from the host.
set(CMAKE_FIND_ROOT_PATH /usr/${SPARKFALL_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Every program and DLL carries its C and C++ runtimes and winpthread inside, so a Windows machine
# needs only its own system DLLs to run them (a missing runtime DLL is load error 126).
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "-static")

# Cross-built test programs and the Windows cases run under Wine as scripts/wine.sh runs it here.
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../scripts/wine.sh)
