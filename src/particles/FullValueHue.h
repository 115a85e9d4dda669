// Colour words of one hue at full value, made faster for the many particles that share a hue.
#pragma once

#include <cmath>
#include <cstdint>

#include "particles/HueWords.h"
#include "particles/PackedColor.h"

// Gives exactly the words hsvaToColor(hue, saturation, 1, alpha) gives, with the work that
// depends only on the hue (its sector and position f in the sector) done once in set.
//
// With value 1, hsvToRgb's channels are 1 (the sector's full one), p = 1 - s and either
// q = 1 - f * s or t = 1 - (1 - f) * s; those are the same roundings hsvToRgb makes, since
// multiplying by 1 is exact. Saturation 0 needs no case of its own: p, q and t are then 1.
// A hue that is not finite has no sector and goes through hsvaToColor itself.
class FullValueHue {
 public:
  // Prepares the colours of a hue in degrees.
  void set(double hue) {
    degrees = hue;
    const double h6 = hue * hueScale * 6.0;
    general = !std::isfinite(h6);
    if (general) return;
    const double i = packed_color_detail::floorExact(h6);
    const double f = h6 - i;
    // The channel each of v, p and x (q or t) lands in, by sector; 5 takes every other value.
    static constexpr Layout layouts[6] = {
        {0, 16, 8, false},  // (v, t, p)
        {8, 16, 0, true},   // (q, v, p)
        {8, 0, 16, false},  // (p, v, t)
        {16, 0, 8, true},   // (p, q, v)
        {16, 8, 0, false},  // (t, p, v)
        {0, 8, 16, true},   // (v, p, q)
    };
    const Layout& layout = layouts[(i >= 0.0 && i < 6.0) ? static_cast<int>(i) : 5];
    // q = 1 - f * s and t = 1 - (1 - f) * s: the factor of s is kept as it is rounded there.
    plain = {layout.usesQ ? f : 1.0 - f, 0xFFu << layout.fullShift, layout.pShift, layout.xShift};
  }

  // The word of this hue with the given saturation and alpha (value 1).
  uint32_t color(double saturation, double alpha) const {
    using packed_color_detail::channel;
    if (general) return hsvaToColor(degrees, saturation, 1.0, alpha);
    const double p = 1.0 - saturation;
    const double x = 1.0 - plain.xFactor * saturation;
    return plain.fullChannel | channel(p) << plain.pShift | channel(x) << plain.xShift |
           channel(alpha) << 24;
  }

  bool isGeneral() const { return general; }       // the hue is not finite: no words of its own
  const HueWords& words() const { return plain; }  // the prepared words; meaningless if general

 private:
  struct Layout {
    int fullShift;  // bit position of the channel that is v
    int pShift;     // bit position of p's channel
    int xShift;     // bit position of the channel that is q or t
    bool usesQ;     // x is q, else t
  };

  double degrees = 0.0;                  // the hue, for the general path
  HueWords plain = {1.0, 0xFFu, 16, 8};  // the words of hue 0 until set
  bool general = false;                  // the hue is not finite
};
