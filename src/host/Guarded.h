// The adapters' guard around every operation a host calls: whatever escapes it becomes the
// operation's failure answer, so no C++ exception reaches the host.
#pragma once

template <typename Result, typename Operation>
Result guarded(Result failure, Operation&& operation) {
  try {
    return operation();
  } catch (...) {
    return failure;
  }
}
