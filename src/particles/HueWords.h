// The colour words of one hue at full value, as plain numbers: what FullValueHue prepares.
#pragma once

#include <cstdint>

// With value 1 the word of saturation s and alpha a is
//   fullChannel | channel(1 - s) << pShift | channel(1 - xFactor * s) << xShift
//               | channel(a) << 24,
// channel being PackedColor.h's byte conversion. No functions, so that code built for another
// instruction set can take it without building any of the colour code.
struct HueWords {
  double xFactor;        // f for the sectors whose third channel is q, else 1 - f
  uint32_t fullChannel;  // 0xFF at the bit position of the channel that is v
  int pShift;            // bit position of p's channel
  int xShift;            // bit position of the channel that is q or t
};
