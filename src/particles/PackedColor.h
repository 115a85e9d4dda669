// The packed 32-bit colour word that the renderer feeds to OpenGL, and its making from HSV.
//
// Channels: bits 0-7 red, 8-15 green, 16-23 blue, 24-31 alpha, so a little-endian machine
// stores the bytes R, G, B, A, which is what OpenGL reads as four unsigned bytes per vertex.
// These run for every live particle on every frame, so they are inline; FullValueHue.h makes
// the same words faster for many colours of one hue.
#pragma once

#include <cmath>
#include <cstdint>

#if defined(__SSE2__) || defined(_M_X64) || (defined(_M_IX86_FP) && _M_IX86_FP >= 2)
#include <emmintrin.h>
#endif

// 1/360: turns a hue in degrees into the 0..1 hue that hsvToRgb takes. Set at load.
extern const double hueScale;

namespace packed_color_detail {

// floor(x) without a library call for the values colours meet; exact, like floor itself.
inline double floorExact(double x) {
  if (x > -2147483648.0 && x < 2147483648.0) {
    const double truncated = static_cast<double>(static_cast<int32_t>(x));
    return truncated > x ? truncated - 1.0 : truncated;
  }
  return std::floor(x);
}

// One channel byte: value * 255 truncated toward zero, low 8 bits kept. Products an int cannot
// hold (drawn particles never make them) give 0, which is what the x86 conversion answers.
#if defined(__SSE2__) || defined(_M_X64) || (defined(_M_IX86_FP) && _M_IX86_FP >= 2)
inline uint32_t channel(double value) {
  // cvttsd2si answers 0x80000000 for a value out of range, whose low byte is 0.
  return static_cast<uint32_t>(_mm_cvttsd_si32(_mm_set_sd(value * 255.0))) & 0xFFu;
}
#else
inline uint32_t channel(double value) {
  const double scaled = value * 255.0;
  if (!(scaled > -2147483649.0 && scaled < 2147483648.0)) return 0u;
  return static_cast<uint32_t>(static_cast<int32_t>(scaled)) & 0xFFu;
}
#endif

}  // namespace packed_color_detail

// HSV to RGB in double precision: h in 0..1 (one turn), s and v in 0..1; results in r, g, b.
inline void hsvToRgb(double h, double s, double v, double& r, double& g, double& b) {
  if (s == 0.0) {
    r = g = b = v;
    return;
  }
  const double h6 = h * 6.0;
  const double i = packed_color_detail::floorExact(h6);
  const double f = h6 - i;
  const double p = (1.0 - s) * v;
  const double q = (1.0 - f * s) * v;
  const double t = (1.0 - (1.0 - f) * s) * v;
  // Sector 5 also takes every hue outside one turn.
  const int sector = (i >= 0.0 && i < 6.0) ? static_cast<int>(i) : 5;
  switch (sector) {
    case 0:
      r = v, g = t, b = p;
      break;
    case 1:
      r = q, g = v, b = p;
      break;
    case 2:
      r = p, g = v, b = t;
      break;
    case 3:
      r = p, g = q, b = v;
      break;
    case 4:
      r = t, g = p, b = v;
      break;
    default:
      r = v, g = p, b = q;
      break;
  }
}

// The packed colour word of a hue in degrees, saturation, value and alpha (each 0..1).
inline uint32_t hsvaToColor(double hue, double saturation, double value, double alpha) {
  double r, g, b;
  hsvToRgb(hue * hueScale, saturation, value, r, g, b);
  using packed_color_detail::channel;
  return channel(r) | channel(g) << 8 | channel(b) << 16 | channel(alpha) << 24;
}
