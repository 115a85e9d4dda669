// A Win32 TLS index: a pointer of which each thread holds its own value, null until the thread
// sets one (see ThreadPointer.h for why Windows modules use it instead of thread_local).
#pragma once

#include <cstdint>

namespace runtime {

class ThreadSlot {
 public:
  ThreadSlot();   // takes an index; when none is left, every thread shares one pointer
  ~ThreadSlot();  // gives the index back
  ThreadSlot(const ThreadSlot&) = delete;
  ThreadSlot& operator=(const ThreadSlot&) = delete;

  void* get() const;      // the calling thread's value
  void set(void* value);  // the calling thread's value from now on

 private:
  uint32_t index_;
  void* shared_ = nullptr;  // the one value when no index could be had
};

}  // namespace runtime
