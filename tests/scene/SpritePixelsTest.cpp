/*
 * Checks the sprite's pixels against a glow that depends only on the distance from the image
 * centre. Pixels are grouped into rings by rounded distance; ringMeans averages each ring for the
 * profile and hue tests, while forEachPixel serves the rules that hold pixel by pixel and the
 * totals. The tests only read the image, so their order does not matter.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "scene/SpritePixels.h"

namespace {

struct Pixel {
  int r, g, b, a;
};

Pixel pixelAt(int i, int j) {
  // Rows follow one another, four bytes a pixel, so (2, 1) starts at byte (SPRITE_SIZE + 2) * 4.
  // Both indices must lie in 0..SPRITE_SIZE - 1; nothing checks them.
  const unsigned char* p = spritePixels + (j * SPRITE_SIZE + i) * 4;
  return {p[0], p[1], p[2], p[3]};
}

// Distance of pixel (i, j)'s centre from the image centre, where the four central pixels meet.
double distanceOf(int i, int j) {
  const double half = SPRITE_SIZE / 2.0;
  return std::hypot(i + 0.5 - half, j + 0.5 - half);
}

// Ring n covers distances from n - 0.5 up to n + 0.5. The central pixels lie at hypot(0.5, 0.5) =
// 0.71, which makes them ring 1; ring 0 stays empty.
int ringOf(int i, int j) { return static_cast<int>(std::floor(distanceOf(i, j) + 0.5)); }

struct Mean {
  double r = 0, g = 0, b = 0, a = 0;
};

// Mean colour of the pixels whose distance rounds to each ring number.
std::map<int, Mean> ringMeans() {
  std::map<int, Mean> sums;
  std::map<int, int> counts;
  for (int j = 0; j < SPRITE_SIZE; ++j) {
    for (int i = 0; i < SPRITE_SIZE; ++i) {
      const Pixel p = pixelAt(i, j);
      Mean& sum = sums[ringOf(i, j)];
      sum.r += p.r, sum.g += p.g, sum.b += p.b, sum.a += p.a;
      ++counts[ringOf(i, j)];
    }
  }
  for (auto& [ring, sum] : sums) {
    // A ring is in sums only once a pixel has been added to it, so n is at least 1.
    const int n = counts[ring];
    sum = {sum.r / n, sum.g / n, sum.b / n, sum.a / n};
  }
  return sums;
}

template <typename Check>
void forEachPixel(Check check) {
  for (int j = 0; j < SPRITE_SIZE; ++j) {
    for (int i = 0; i < SPRITE_SIZE; ++i) {
      SCOPED_TRACE(testing::Message() << "pixel (" << i << ", " << j << ")");
      check(i, j, pixelAt(i, j));
    }
  }
}

}  // namespace

TEST(SpritePixels, RingMeansFollowTheGlowProfile) {
  // White core, steep edge, pale yellow halo, grey fade to nothing.
  struct Case {
    int ring, r, g, b, a;
  };
  const Case cases[] = {
      {1, 255, 255, 255, 255}, {2, 255, 255, 255, 255}, {3, 255, 255, 255, 255},
      {4, 255, 255, 255, 255}, {5, 254, 254, 253, 253}, {6, 233, 232, 225, 218},
      {7, 196, 195, 175, 160}, {8, 179, 178, 151, 134}, {10, 167, 166, 132, 114},
      {12, 157, 155, 116, 98}, {14, 146, 145, 103, 85}, {16, 123, 122, 92, 74},
      {18, 96, 95, 81, 64},    {20, 75, 74, 70, 54},    {22, 60, 60, 59, 45},
      {24, 47, 47, 47, 35},    {26, 36, 36, 36, 27},    {28, 25, 25, 25, 20},
      {30, 14, 14, 14, 13},    {32, 6, 6, 6, 8},        {34, 2, 2, 2, 4},
      {36, 1, 1, 1, 2},        {38, 0, 0, 0, 1},
  };
  const std::map<int, Mean> means = ringMeans();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "ring " << c.ring);
    // at() throws for a ring without pixels, so an image too small for the table fails instead of
    // comparing zeros.
    const Mean& m = means.at(c.ring);
    EXPECT_NEAR(m.r, c.r, 3.0);
    EXPECT_NEAR(m.g, c.g, 3.0);
    EXPECT_NEAR(m.b, c.b, 3.0);
    EXPECT_NEAR(m.a, c.a, 3.0);
  }
}

TEST(SpritePixels, OnlyTheFarCornersAreTransparentAndThoseHoldWhite) {
  forEachPixel([](int i, int j, Pixel p) {
    // Ring 39 starts at distance 38.5. An alpha of 1 is still allowed there, and a pixel between
    // 38 and 38.5 may already be 0.
    if (ringOf(i, j) >= 39) {
      EXPECT_LE(p.a, 1);
    }
    if (p.a == 0) {
      EXPECT_GT(distanceOf(i, j), 38.0);
      EXPECT_EQ(p.r, 255);
      EXPECT_EQ(p.g, 255);
      EXPECT_EQ(p.b, 255);
    }
  });
}

TEST(SpritePixels, HaloIsPaleYellowInsideAndGreyOutside) {
  // A red and blue swap would turn the yellow ring blue.
  const std::map<int, Mean> means = ringMeans();
  for (int ring = 6; ring <= 20; ++ring) {
    SCOPED_TRACE(testing::Message() << "ring " << ring);
    const Mean& m = means.at(ring);
    EXPECT_NEAR(m.g, m.r, 3.0);
    // The margin is tightest at the outer end: the table has green 74 and blue 70 in ring 20.
    // Rings 21 and 22, where the yellow runs out, are in neither this loop nor the grey check.
    EXPECT_LT(m.b, m.g - 3.0);
  }
  // The table gives 116 / 157 = 0.74; with red and blue swapped it would be about 1.35.
  EXPECT_NEAR(means.at(12).b / means.at(12).r, 0.75, 0.03);

  forEachPixel([](int i, int j, Pixel p) {
    if (ringOf(i, j) < 23) return;
    EXPECT_EQ(p.g, p.r);
    EXPECT_EQ(p.b, p.r);
  });
}

TEST(SpritePixels, CoverageOfTheWholeImage) {
  double alphaSum = 0;
  int opaque = 0;
  forEachPixel([&](int, int, Pixel p) {
    alphaSum += p.a;
    if (p.a == 255) ++opaque;
  });
  EXPECT_NEAR(alphaSum / (SPRITE_SIZE * SPRITE_SIZE), 44.5, 1.5);
  // A disc of radius 5 has an area of about 78.5 pixels, in line with the profile, whose mean
  // alpha first drops below 255 at ring 5.
  EXPECT_NEAR(opaque, 79, 10);
}
