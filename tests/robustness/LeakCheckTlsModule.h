// The one entry of tests/robustness/LeakCheckTlsModule.cpp, found with dlsym.
#pragma once

// Name of the entry, for dlsym.
inline constexpr const char kLeakCheckTlsSlotName[] = "leakCheckTlsSlot";

// The calling thread's thread-local slot of the module: the start of its block of dynamic TLS.
extern "C" void** leakCheckTlsSlot();
using LeakCheckTlsSlot = void** (*)();
