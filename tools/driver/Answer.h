// Reading plugMain's answer as a host does. A number travels in the low 32 bits with every bit
// above them zero; an address in the whole value. A plugin that fails a query for an address may
// answer FF_FAIL, which is no address to read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "platform/ffgl/FFGL.h"

namespace driver {

// The answer at its whole width, as a host that takes it for an address-sized value reads it.
inline uint64_t wholeBits(FFMixed answer) {
  uint64_t bits = 0;
  std::memcpy(&bits, &answer, sizeof answer < sizeof bits ? sizeof answer : sizeof bits);
  return bits;
}

// Is every bit above the low 32 zero, as a number answer's must be?
inline bool upperBitsZero(FFMixed answer) { return (wholeBits(answer) >> 32) == 0; }

// Is the answer FF_FAIL, read as a number (the low 32 bits)?
inline bool isFail(FFMixed answer) { return answer.UIntValue == FF_FAIL; }

// The record, text or instance the answer points at; null when it is null or the whole value is
// FF_FAIL.
inline const void* addressIn(FFMixed answer) {
  if (answer.PointerValue == nullptr || wholeBits(answer) == FF_FAIL) return nullptr;
  return answer.PointerValue;
}

// The same for an answer that names an instance.
inline FFInstanceID instanceIn(FFMixed answer) { return const_cast<void*>(addressIn(answer)); }

// The most bytes of a plugin's text read when nothing smaller bounds it: a plugin that forgets a
// terminator is not followed through the rest of its memory.
constexpr size_t kLongestText = 4096;

// A zero-terminated text the plugin answered or copied, read to its terminator or `limit` bytes,
// whichever comes first; "" for none.
inline std::string readText(const void* address, size_t limit = kLongestText) {
  if (!address) return "";
  const char* text = static_cast<const char*>(address);
  return std::string(text, strnlen(text, limit));
}

}  // namespace driver
