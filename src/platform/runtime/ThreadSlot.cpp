/*
 * Keeps one pointer per thread in a TLS index; TLS_OUT_OF_INDEXES marks the state in which get and
 * set use the shared member instead.
 */
#include "platform/runtime/ThreadSlot.h"

#include <windows.h>

namespace runtime {

ThreadSlot::ThreadSlot() : index_(TlsAlloc()) {}

ThreadSlot::~ThreadSlot() {
  if (index_ != TLS_OUT_OF_INDEXES) TlsFree(index_);
  index_ = TLS_OUT_OF_INDEXES;
}

void* ThreadSlot::get() const {
  return index_ == TLS_OUT_OF_INDEXES ? shared_ : TlsGetValue(index_);
}

void ThreadSlot::set(void* value) {
  if (index_ == TLS_OUT_OF_INDEXES)
    shared_ = value;
  else
    TlsSetValue(index_, value);
}

}  // namespace runtime
