#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "particles/FullValueHue.h"
#include "particles/PackedColor.h"

TEST(HsvaToColor, PacksRedGreenBlueAlphaFromTheLowByteUp) {
  struct Case {
    double hue, saturation, value, alpha;
    uint32_t expected;
  };
  const Case cases[] = {
      {0, 1, 1, 1, 0xFF0000FFu},        // red
      {60, 1, 1, 1, 0xFF00FFFFu},       // yellow
      {120, 1, 1, 1, 0xFF00FF00u},      // green
      {180, 1, 1, 1, 0xFFFFFF00u},      // cyan
      {240, 1, 1, 1, 0xFFFF0000u},      // blue
      {300, 1, 1, 1, 0xFFFF00FFu},      // magenta
      {360, 1, 1, 1, 0xFFFF00FFu},      // a full turn is sector 6, taken as 5 with f = 0
      {200, 0, 0.5, 0.5, 0x7F7F7F7Fu},  // no saturation: grey whatever the hue, 127.5 gives 127
      {30, 0.5, 1, 1, 0xFF7FBFFFu},     // R 255, G 191, B 127
      {0, 1, 1, 0, 0x000000FFu},        // transparent
      {90, 1, 0, 1, 0xFF000000u},       // black
      {0, 1, 1, -0.07, 0xEF0000FFu},    // below 0: -17 kept to its low byte
      {0, 1, 1, 1e10, 0x000000FFu},     // beyond an int: 0
  };
  for (const Case& c : cases) {
    EXPECT_EQ(hsvaToColor(c.hue, c.saturation, c.value, c.alpha), c.expected)
        << "hue " << c.hue << " s " << c.saturation << " v " << c.value << " a " << c.alpha;
  }
}

TEST(HsvaToColor, StoresTheBytesAsOpenGLReadsThem) {
  const uint32_t color = hsvaToColor(30, 0.5, 1, 0.5);
  unsigned char bytes[4];
  std::memcpy(bytes, &color, sizeof bytes);
  EXPECT_EQ(bytes[0], 255);  // R
  EXPECT_EQ(bytes[1], 191);  // G
  EXPECT_EQ(bytes[2], 127);  // B
  EXPECT_EQ(bytes[3], 127);  // A
}

TEST(HsvToRgb, FollowsTheSixSectors) {
  // h in turns; f = 0.5 inside each sector, s = 0.5, v = 1: p = 0.5, q = t = 0.75.
  struct Case {
    double h, r, g, b;
  };
  const Case cases[] = {
      {0.5 / 6, 1, 0.75, 0.5},       {1.5 / 6, 0.75, 1, 0.5}, {2.5 / 6, 0.5, 1, 0.75},
      {3.5 / 6, 0.5, 0.75, 1},       {4.5 / 6, 0.75, 0.5, 1}, {5.5 / 6, 1, 0.5, 0.75},
      {-0.5 / 6, 1, 0.5, 0.75},       // below one turn: sector 5
      {1.5 + 0.5 / 6, 1, 0.5, 0.75},  // beyond one turn: sector 5
  };
  for (const Case& c : cases) {
    double r, g, b;
    hsvToRgb(c.h, 0.5, 1.0, r, g, b);
    EXPECT_DOUBLE_EQ(r, c.r) << c.h;
    EXPECT_DOUBLE_EQ(g, c.g) << c.h;
    EXPECT_DOUBLE_EQ(b, c.b) << c.h;
  }
}

TEST(HsvToRgb, GreyWithoutSaturation) {
  double r = -1, g = -1, b = -1;
  hsvToRgb(0.3, 0.0, 0.25, r, g, b);
  EXPECT_EQ(r, 0.25);
  EXPECT_EQ(g, 0.25);
  EXPECT_EQ(b, 0.25);
}

TEST(FullValueHue, GivesExactlyTheWordsOfHsvaToColor) {
  // Every hue the engine meets (whole degrees of sparks, random hues of rockets, the ends of
  // the turn) and some it never should, against saturations and alphas inside and outside
  // 0..1, as dying particles make them.
  std::vector<double> hues;
  for (int degrees = -10; degrees <= 370; ++degrees) hues.push_back(degrees);
  for (double h : {0.1, 59.999, 60.001, 71.3, 311.25, 359.99, 360.0 - 1e-9, 1e-30, -0.0, 1e6,
                   std::nan(""), double(INFINITY), -double(INFINITY)}) {
    hues.push_back(h);
  }
  const double saturations[] = {0.0, -0.0, 0.5, 0.5000001, 0.75, 0.99, 1.0, 1.03, -0.3, 3e9};
  const double alphas[] = {0.0, 1.0, 0.5, 0.123, -0.07, 1e10, -1e10, std::nan("")};
  for (double hue : hues) {
    FullValueHue colors;
    colors.set(hue);
    for (double s : saturations) {
      for (double a : alphas) {
        ASSERT_EQ(colors.color(s, a), hsvaToColor(hue, s, 1.0, a))
            << "hue " << hue << " s " << s << " a " << a;
      }
    }
  }
}
