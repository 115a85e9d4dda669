// A pointer of which every thread holds its own value, null until the thread sets one: what makes
// a plugin instance's clock, random generator and framework context current for the calls one
// thread makes, while another thread calls another instance.
//
// On Linux it is a thread_local. In a Windows module MinGW's thread_local is emulated: each thread
// that touches one is given a block from the heap, which is only freed when the thread ends inside
// the module's lifetime, so a host that unloads the module while its threads live on would lose
// those blocks. A Win32 TLS index holds a pointer per thread with no memory of its own instead,
// and is given back when the module unloads.
#pragma once

#if defined(_WIN32)
#include "platform/runtime/ThreadSlot.h"
#endif

namespace runtime {

// One pointer per thread to a T, an object or a function; Tag tells apart the pointers of one T.
template <typename T, typename Tag>
class ThreadPointer {
 public:
  ThreadPointer() = delete;

#if defined(_WIN32)
  // A function's address travels through the slot as an object's would, as Win32 allows.
  static T* get() { return reinterpret_cast<T*>(slot().get()); }
  static void set(T* value) { slot().set(reinterpret_cast<void*>(value)); }

 private:
  // Made on the first use, so that a call made while other objects are being constructed finds
  // it ready; given back with the module's other static objects.
  static ThreadSlot& slot() {
    static ThreadSlot made;
    return made;
  }
#else
  static T* get() { return value_; }
  static void set(T* value) { value_ = value; }

 private:
  static inline thread_local T* value_ = nullptr;
#endif
};

}  // namespace runtime
