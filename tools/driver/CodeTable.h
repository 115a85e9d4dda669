// Every function code of FFGL 1.5 and FFGL 2 as a host sees it: its name, whether it is sent to
// an instance, the record its input value points at, and the version that brought it.
#pragma once

#include <cstddef>

#include "driver/Version.h"
#include "platform/ffgl2/FFGL2.h"  // the codes and records of both standards

namespace driver {

struct FunctionCode {
  FFUInt32 code;
  const char* name;           // as the standard spells it: "FF_PROCESSOPENGL"
  bool needsInstance;         // answers FF_FAIL without an instance made by FF_INSTANTIATEGL
  size_t recordSize;          // bytes read through the input value; 0 for a number or nothing
  bool recordHoldsAddresses;  // every record carries addresses (texts, buffers, textures)
  Version since;              // the first version with the code (1.5 for all of FFGL 1.5's)
  bool keptInFFGL2;           // false for the handshake and the CPU-frame codes FFGL 2 dropped
};

// The entry for a code, or null for a code no version assigns. Reads a constant table only, so
// a signal handler may call it.
const FunctionCode* findCode(FFUInt32 code);

// Every entry, in code order.
struct FunctionCodeList {
  const FunctionCode* first;
  size_t count;
  const FunctionCode* begin() const { return first; }
  const FunctionCode* end() const { return first + count; }
};
FunctionCodeList allCodes();

// The first code after every assigned one.
constexpr FFUInt32 kFirstFreeCode = FF_GET_PARAM_DISPLAY_NAME + 1;

}  // namespace driver
