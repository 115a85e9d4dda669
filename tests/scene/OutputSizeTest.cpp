// The FFGL 2.1 plugin's picture at the output sizes hosts render at, linked into this program and
// driven through ffgl2::plugMain on one seed and the host's clock, each size in a framebuffer
// object of its own: with "scale to output" on, the same show at 480 x 270, 1280 x 720,
// 1920 x 1080 and 3840 x 2160, brought down to 480 x 270, covers the same share of the picture
// with sprites and bursts of the same extent; with it off, sprites keep their size in pixels.
// Sprites larger than the implementation's range of point sizes are drawn at their size: the
// range is forced down to 32 pixels through the renderer, as a driver with a small range has it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "HeldPoints.h"
#include "headless/HeadlessGL.h"
#include "scene/App.h"
#include "scene/core/CoreRenderer.h"
#include "support/GLFixture.h"
#include "support/PluginDriver.h"
#include "support/ShowModules.h"
#include "support/ShowParameters.h"

namespace {

using namespace show_parameters;

constexpr uint32_t kClockStart = 5'000'000u;
constexpr uint32_t kSeed = 13579u;
constexpr int kSmallWidth = 480;  // the size every picture is brought down to for comparing
constexpr int kSmallHeight = 270;
constexpr int kShowFrames = 36;
// "particle size" of the seeded show: 1.5 times the default, 3 pixels across at 270 lines at the
// scene's centre. At the default a sprite there is 2 pixels across, and their pixels make 5.6 %
// less of the picture lit than the 720-line frame brought down, for the same light (within 1 %):
// the soft rim the larger frames average into their pixels is a sample at that size.
constexpr float kShowParticleSize = 52.5f;
constexpr float kSmallRange = 32.0f;  // pixels: the top of a small driver's point-size range

struct OutputSize {
  int width;
  int height;
};
constexpr OutputSize kReferenceSize{1280, 720};
const OutputSize kSizes[] = {{480, 270}, {1280, 720}, {1920, 1080}, {3840, 2160}};

std::string nameOf(const OutputSize& size) {
  return std::to_string(size.width) + "x" + std::to_string(size.height);
}

// A frame read back: RGBA bytes, bottom row first.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;

  const uint8_t* at(int x, int y) const { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
};

// For each pixel of an axis `to` long, the pixels of the axis `from` long it covers, each with the
// share of it that it covers.
struct Cover {
  int first;
  std::vector<double> weights;
};

std::vector<Cover> coversOf(int from, int to) {
  std::vector<Cover> covers(static_cast<size_t>(to));
  const double step = static_cast<double>(from) / to;
  for (int i = 0; i < to; ++i) {
    const double begin = i * step, end = (i + 1) * step;
    Cover& cover = covers[static_cast<size_t>(i)];
    cover.first = static_cast<int>(std::floor(begin));
    for (int s = cover.first; s < end && s < from; ++s)
      cover.weights.push_back((std::min<double>(s + 1, end) - std::max<double>(s, begin)) / step);
  }
  return covers;
}

// The picture at width x height, each pixel the mean of the area of the picture it covers.
Picture scaledDown(const Picture& picture, int width, int height) {
  const std::vector<Cover> across = coversOf(picture.width, width);
  const std::vector<Cover> down = coversOf(picture.height, height);
  // Rows first, then columns of the rows.
  std::vector<double> rows(static_cast<size_t>(width) * picture.height * 4, 0.0);
  for (int y = 0; y < picture.height; ++y)
    for (int x = 0; x < width; ++x)
      for (size_t k = 0; k < across[x].weights.size(); ++k) {
        const uint8_t* p = picture.at(across[x].first + static_cast<int>(k), y);
        for (int c = 0; c < 4; ++c)
          rows[(static_cast<size_t>(y) * width + x) * 4 + c] += across[x].weights[k] * p[c];
      }
  Picture small{width, height, std::vector<uint8_t>(static_cast<size_t>(width) * height * 4)};
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      for (int c = 0; c < 4; ++c) {
        double sum = 0.0;
        for (size_t k = 0; k < down[y].weights.size(); ++k)
          sum += down[y].weights[k] *
                 rows[((down[y].first + k) * static_cast<size_t>(width) + x) * 4 + c];
        small.rgba[(static_cast<size_t>(y) * width + x) * 4 + c] =
            static_cast<uint8_t>(std::lround(std::min(sum, 255.0)));
      }
  return small;
}

// What a picture shows, as shares of it: the lit area, and how far its light spreads from its
// centre across and up.
struct Look {
  double litShare = 0.0;  // pixels with a colour channel above 24, of all pixels
  double spreadX = 0.0;   // the light's standard deviation across, of the width
  double spreadY = 0.0;   // and up, of the height
  double light = 0.0;     // the mean of the colour channels, 0..255
};

Look lookOf(const Picture& picture) {
  double light = 0.0, sumX = 0.0, sumY = 0.0, sumXX = 0.0, sumYY = 0.0;
  int lit = 0;
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      const uint8_t* p = picture.at(x, y);
      lit += std::max({p[0], p[1], p[2]}) > 24;
      const double l = p[0] + p[1] + p[2];
      const double cx = x + 0.5, cy = y + 0.5;
      light += l;
      sumX += l * cx;
      sumY += l * cy;
      sumXX += l * cx * cx;
      sumYY += l * cy * cy;
    }
  }
  Look look;
  const double pixels = static_cast<double>(picture.width) * picture.height;
  look.litShare = lit / pixels;
  look.light = light / (pixels * 3);
  if (light > 0.0) {
    const double meanX = sumX / light, meanY = sumY / light;
    look.spreadX = std::sqrt(std::max(sumXX / light - meanX * meanX, 0.0)) / picture.width;
    look.spreadY = std::sqrt(std::max(sumYY / light - meanY * meanY, 0.0)) / picture.height;
  }
  return look;
}

std::string describe(const Look& look) {
  char text[128];
  std::snprintf(text, sizeof text, "lit %.4f, spread %.4f x %.4f, light %.3f", look.litShare,
                look.spreadX, look.spreadY, look.light);
  return text;
}

// The largest difference of a channel between two pictures of one size, and the mean one.
struct Difference {
  int largest = 0;
  double mean = 0.0;
};

Difference differenceOf(const Picture& one, const Picture& other) {
  Difference d;
  double sum = 0.0;
  for (size_t i = 0; i < one.rgba.size(); ++i) {
    const int difference = std::abs(one.rgba[i] - other.rgba[i]);
    d.largest = std::max(d.largest, difference);
    sum += difference;
  }
  d.mean = sum / static_cast<double>(one.rgba.size());
  return d;
}

::testing::AssertionResult agree(double value, double reference, double tolerance,
                                 const char* what) {
  if (reference > 0.0 && std::fabs(value / reference - 1.0) <= tolerance)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << what << " " << value << " against " << reference
                                       << ", not within " << 100.0 * tolerance << " %";
}

// How an instance draws.
struct Settings {
  bool scaleToOutput = true;  // the parameter
  float largestPoint = 0.0f;  // the renderer's point-size range forced to end there; 0 leaves it
};

class OutputSizes : public CoreGLFixture {
 protected:
  // A new instance at the size, drawing into a framebuffer of that size, set as settings say;
  // run(driver, show) then drives it, and the last frame is read back.
  template <typename Run>
  Picture draw(const OutputSize& size, const Settings& settings, Run&& run) {
    Picture picture{size.width, size.height, {}};
    {
      headless::Framebuffer target(size.width, size.height);
      PluginDriver driver(ffgl21Show().entry, kClockStart, kSeed);
      DrivenInstance show(driver, target);
      EXPECT_EQ(show.set(kScaleToOutput, settings.scaleToOutput ? 1.0f : 0.0f), FF_SUCCESS);
      if (settings.largestPoint > 0.0f) {
        rendererOf(show).limitPointSizes(settings.largestPoint);
      }
      run(driver, show);
      picture.rgba = target.readPixels();
    }
    hostFramebuffer().bind();
    return picture;
  }

  static App& appOf(DrivenInstance& show) { return ffgl21Show().appOf(show.id()); }
  static CoreRenderer& rendererOf(DrivenInstance& show) {
    return static_cast<CoreRenderer&>(*appOf(show).renderer());
  }

  // The seeded show with four launches, 3.6 s of the host's time in its largest steps (100 ms),
  // at its bursts: single-stage ones at twice "particle size", a second stage's, trails.
  Picture seededShow(const OutputSize& size, const Settings& settings) {
    return draw(size, settings, [](PluginDriver& driver, DrivenInstance& show) {
      EXPECT_EQ(show.set(kParticleSize, kShowParticleSize), FF_SUCCESS);
      EXPECT_EQ(ffgl21Show().shoot(driver, show.id()), FF_SUCCESS);
      for (int frame = 0; frame <= kShowFrames; ++frame) {
        double seconds = 0.1 * frame;
        if (frame % 3 == 0 && frame < 12) {
          EXPECT_EQ(ffgl21Show().shoot(driver, show.id()), FF_SUCCESS);
        }
        EXPECT_EQ(driver.call(FF_SETTIME, ffPointer(&seconds), show.id()).UIntValue, FF_SUCCESS);
        EXPECT_EQ(show.frame(100), FF_SUCCESS);
      }
      int burst = 0;
      for (const Firework& slot : appOf(show).slots) burst += slot.exploded;
      EXPECT_GE(burst, 2) << "the frame shows bursts";
    });
  }

  // One white sprite of "particle size" 130, at rest at (x, 0, z), in a frame of its own; in a
  // burst slot, drawn at 260 before the attenuation.
  Picture heldSprite(const OutputSize& size, const Settings& settings, float z, bool burst,
                     float x = 0.0f) {
    return draw(size, settings, [&](PluginDriver&, DrivenInstance& show) {
      EXPECT_EQ(show.set(kAutoShoot, 0.0f), FF_SUCCESS);
      EXPECT_EQ(show.set(kParticleSize, 130.0f), FF_SUCCESS);
      App& app = appOf(show);
      for (Firework& slot : app.slots) held_points::holdSlot(slot, false, false);
      held_points::holdSlot(app.slots[5], burst, false);
      held_points::placePoint(app.slots[5], z, 0.0f, x).color = 0xFFFFFFFFu;
      EXPECT_EQ(show.frame(0), FF_SUCCESS);
    });
  }
};

// With "scale to output" on, the show brought down to 480 x 270 looks the same at every size:
// lit area and the spread of its light, the bursts' extent, within 5 % of the 1280 x 720
// frame's; and so does one large sprite's extent. At 3840 x 2160 with a point-size range of
// 32 pixels, every sprite drawn as a quad, the picture is the one points draw.
TEST_F(OutputSizes, TheSameShowLooksTheSameAtEveryOutputSize) {
  const float z = held_points::zForPixelSize(260.0f, 96.0f);  // 96 pixels wide at 720 lines
  const Look reference =
      lookOf(scaledDown(seededShow(kReferenceSize, {}), kSmallWidth, kSmallHeight));
  const Look referenceSprite =
      lookOf(scaledDown(heldSprite(kReferenceSize, {}, z, true), kSmallWidth, kSmallHeight));
  std::printf("%s: show %s; sprite %s\n", nameOf(kReferenceSize).c_str(),
              describe(reference).c_str(), describe(referenceSprite).c_str());
  ASSERT_GT(reference.litShare, 0.02) << "the show has bursts to compare";
  auto expectTheLookOf = [&](const Look& look, const Look& sprite) {
    EXPECT_TRUE(agree(look.litShare, reference.litShare, 0.05, "lit area"));
    EXPECT_TRUE(agree(look.spreadX, reference.spreadX, 0.05, "the bursts' extent across"));
    EXPECT_TRUE(agree(look.spreadY, reference.spreadY, 0.05, "the bursts' extent up"));
    EXPECT_TRUE(agree(sprite.spreadX, referenceSprite.spreadX, 0.05, "a sprite's extent across"));
    EXPECT_TRUE(agree(sprite.spreadY, referenceSprite.spreadY, 0.05, "a sprite's extent up"));
    EXPECT_TRUE(agree(sprite.litShare, referenceSprite.litShare, 0.05, "a sprite's lit area"));
  };
  for (const OutputSize& size : kSizes) {
    if (size.height == kReferenceSize.height) continue;
    SCOPED_TRACE(nameOf(size));
    const Picture show = scaledDown(seededShow(size, {}), kSmallWidth, kSmallHeight);
    const Look look = lookOf(show);
    const Look sprite =
        lookOf(scaledDown(heldSprite(size, {}, z, true), kSmallWidth, kSmallHeight));
    std::printf("%s: show %s; sprite %s\n", nameOf(size).c_str(), describe(look).c_str(),
                describe(sprite).c_str());
    expectTheLookOf(look, sprite);

    if (size.height != 2160) continue;
    SCOPED_TRACE("the point-size range at 32 pixels");
    const Settings smallRange{true, kSmallRange};
    const Picture quads = scaledDown(seededShow(size, smallRange), kSmallWidth, kSmallHeight);
    const Look quadSprite =
        lookOf(scaledDown(heldSprite(size, smallRange, z, true), kSmallWidth, kSmallHeight));
    const Difference d = differenceOf(show, quads);
    std::printf(
        "%s with the range at %.0f px: show %s; sprite %s; against the driver's range: "
        "largest channel difference %d, mean %.4f\n",
        nameOf(size).c_str(), kSmallRange, describe(lookOf(quads)).c_str(),
        describe(quadSprite).c_str(), d.largest, d.mean);
    expectTheLookOf(lookOf(quads), quadSprite);
    EXPECT_LT(d.mean, 0.05) << "quads draw what points draw";
    EXPECT_LE(d.largest, 8);
  }
}

// With the switch off, sizes are pixels at every output size, as before they could follow the
// output: at 720 lines the frame is the one drawn with it on, pixel for pixel, and a sprite is
// as many pixels wide at every size.
TEST_F(OutputSizes, WithTheSwitchOffSizesArePixelsAtEverySize) {
  const Settings off{false, 0.0f};
  const Picture on = seededShow(kReferenceSize, {});
  EXPECT_EQ(differenceOf(seededShow(kReferenceSize, off), on).largest, 0)
      << "at 720 lines the switch changes nothing";
  const float z = held_points::zForPixelSize(260.0f, 40.0f);
  const Look reference = lookOf(heldSprite(kReferenceSize, off, z, true));
  for (const OutputSize& size : kSizes) {
    if (size.height == kReferenceSize.height) continue;
    SCOPED_TRACE(nameOf(size));
    const Look sprite = lookOf(heldSprite(size, off, z, true));
    // In pixels: the spread's share of the picture times the picture's size.
    EXPECT_TRUE(agree(sprite.spreadX * size.width, reference.spreadX * kReferenceSize.width, 0.01,
                      "the sprite's width in pixels"));
    EXPECT_TRUE(agree(sprite.litShare * size.width * size.height,
                      reference.litShare * kReferenceSize.width * kReferenceSize.height, 0.02,
                      "the sprite's lit pixels"));
  }
}

// A quad covers the pixels a point sprite of its size covers, with the same texels: sprites
// drawn as points at 1280 x 720 and, with the range forced to 32 pixels, as quads, at the middle
// and off the pixel grid.
TEST_F(OutputSizes, AQuadDrawsWhatAPointOfItsSizeDraws) {
  const float z = held_points::zForPixelSize(130.0f, 96.0f);  // a slot that has not burst
  for (float x : {0.0f, 0.37f, -4.71f}) {
    SCOPED_TRACE("x " + std::to_string(x));
    const Picture point = heldSprite(kReferenceSize, {}, z, false, x);
    const Picture quad = heldSprite(kReferenceSize, {true, kSmallRange}, z, false, x);
    const Difference d = differenceOf(point, quad);
    std::printf("x %.2f: point against quad, largest channel difference %d, mean %.5f\n", x,
                d.largest, d.mean);
    EXPECT_GT(lookOf(point).litShare, 0.001) << "the sprite shows";
    EXPECT_LE(d.largest, 2);
    EXPECT_LT(d.mean, 0.01);
  }
}

// "particle size" at its largest, a burst slot (twice the size) at 3840 x 2160 with the range
// forced to 32 pixels: the sprite is drawn at its size, 6 times (twice, and three times the
// lines) as wide as the slot's sprite before its burst at 720 lines, a point within the range
// there; not held at 32 pixels.
TEST_F(OutputSizes, ASpriteLargerThanThePointSizeRangeIsDrawnAtItsSize) {
  const OutputSize large{3840, 2160};
  const float z = held_points::zForPixelSize(130.0f, 80.0f);  // 80 pixels wide at 720 lines
  const Look point = lookOf(heldSprite(kReferenceSize, {}, z, false));
  const Look quad = lookOf(heldSprite(large, {true, kSmallRange}, z, true));
  const double pointSpread = point.spreadX * kReferenceSize.width;
  const double quadSpread = quad.spreadX * large.width;
  std::printf(
      "the sprite's spread: %.2f px at 1280x720 as a point 80 px wide; %.2f px at 3840x2160, "
      "burst, with the range at %.0f px: %.1f px wide\n",
      pointSpread, quadSpread, kSmallRange, 80.0 * quadSpread / pointSpread);
  EXPECT_TRUE(agree(quadSpread, 6.0 * pointSpread, 0.01, "the sprite's spread in pixels"));
}

}  // namespace
