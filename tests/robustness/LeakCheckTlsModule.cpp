// A module that a test loads at run time, with one thread-local slot. glibc gives each thread that
// first touches the slot a block of dynamic TLS from malloc, as it does for the GL driver's shader
// compiler library, which is loaded at run time too.
#include "robustness/LeakCheckTlsModule.h"

extern "C" __attribute__((visibility("default"))) void** leakCheckTlsSlot() {
  thread_local void* slot = nullptr;
  return &slot;
}
