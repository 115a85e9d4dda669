// plugMain's answer read at its whole width, as a host that takes it for an address-sized value
// reads it: a number must leave every bit above its 32 zero, so that host sees the same number.
#pragma once

#include <cstdint>

#include "driver/Answer.h"

namespace wide_answer {

constexpr uint64_t kFail = FF_FAIL;  // FF_FAIL, nothing above its 32 bits

inline uint64_t wide(FFMixed answer) { return driver::wholeBits(answer); }

}  // namespace wide_answer
