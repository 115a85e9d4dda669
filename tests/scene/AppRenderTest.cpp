// The show's picture, drawn by each module's plugin through its entry into the host's framebuffer
// of the context its hosts give it (compatibility for FFGL 1.5, 4.1 core profile for FFGL 2.1)
// and read back: burst colours, point sizes, the sky flash, the sprite's halo and a golden image
// of one seeded frame for each renderer.
//
// Tests that need exact points hold the show still: the clock does not move, so every update
// steps the particles by zero and the points stay where the test put them.
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "HeldPoints.h"
#include "particles/PackedColor.h"
#include "png/PngFile.h"
#include "scene/App.h"
#include "support/GLFixture.h"
#include "support/GLHelpers.h"
#include "support/PluginDriver.h"
#include "support/ShowModules.h"
#include "support/ShowParameters.h"

namespace {

using namespace show_parameters;

constexpr uint32_t kClockStart = 7'000'000u;  // arbitrary: the show's time runs from its GL start
constexpr uint32_t kSeed = 20240611u;

struct Rgba {
  int r, g, b, a;
};

// A frame read back from a framebuffer: RGBA bytes, bottom row first.
class Picture {
 public:
  Picture(int width, int height, std::vector<uint8_t> bytes)
      : width_(width), height_(height), bytes_(std::move(bytes)) {}

  int width() const { return width_; }
  int height() const { return height_; }
  // x from the left, y from the bottom.
  Rgba at(int x, int y) const {
    const uint8_t* p = &bytes_[(static_cast<size_t>(y) * width_ + x) * 4];
    return {p[0], p[1], p[2], p[3]};
  }
  // Sum of one channel (0 red .. 3 alpha) over the whole frame.
  double channelSum(int channel) const {
    double sum = 0;
    for (size_t i = static_cast<size_t>(channel); i < bytes_.size(); i += 4) sum += bytes_[i];
    return sum;
  }
  bool allEqual(Rgba expected, int tolerance) const {
    for (int y = 0; y < height_; ++y) {
      for (int x = 0; x < width_; ++x) {
        const Rgba p = at(x, y);
        if (std::abs(p.r - expected.r) > tolerance || std::abs(p.g - expected.g) > tolerance ||
            std::abs(p.b - expected.b) > tolerance || std::abs(p.a - expected.a) > tolerance)
          return false;
      }
    }
    return true;
  }
  // Top row first, as image files store rows.
  pngfile::Image toImage() const {
    pngfile::Image image;
    image.width = width_;
    image.height = height_;
    image.rgba.resize(bytes_.size());
    const size_t row = static_cast<size_t>(width_) * 4;
    for (int y = 0; y < height_; ++y)
      std::copy_n(&bytes_[y * row], row, &image.rgba[(height_ - 1 - y) * row]);
    return image;
  }

 private:
  int width_;
  int height_;
  std::vector<uint8_t> bytes_;
};

// The largest difference of one channel of one pixel between two pictures of the same size.
int largestChannelDifference(const Picture& one, const Picture& other) {
  int worst = 0;
  for (int y = 0; y < one.height(); ++y) {
    for (int x = 0; x < one.width(); ++x) {
      const Rgba a = one.at(x, y), b = other.at(x, y);
      worst = std::max({worst, std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b),
                        std::abs(a.a - b.a)});
    }
  }
  return worst;
}

// Writes the picture, top row first, as an RGBA PNG file.
bool writeImage(const std::string& path, const pngfile::Image& image, std::string& error) {
  return pngfile::write(path, {image.rgba.data(), image.width, image.height, false},
                        pngfile::Channels::Rgba, error);
}

::testing::AssertionResult rgbaNear(Rgba actual, Rgba expected, int tolerance) {
  if (std::abs(actual.r - expected.r) <= tolerance &&
      std::abs(actual.g - expected.g) <= tolerance &&
      std::abs(actual.b - expected.b) <= tolerance && std::abs(actual.a - expected.a) <= tolerance)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "(" << actual.r << ", " << actual.g << ", " << actual.b << ", " << actual.a
         << ") is not within " << tolerance << " of (" << expected.r << ", " << expected.g << ", "
         << expected.b << ", " << expected.a << ")";
}

// A show of one module whose picture a test looks at; the derived fixture says which module.
class ShowPicture : public GLFixture {
 protected:
  virtual const ShowModule& module() const = 0;
  headless::Profile profile() const override { return module().profile; }

  void SetUp() override {
    GLFixture::SetUp();
    if (profile() == headless::Profile::Compatibility) gltest::resetToDefaults();
    driver_ = std::make_unique<PluginDriver>(module().entry, kClockStart, kSeed);
    startShow();
  }
  void TearDown() override {
    show_.reset();
    driver_.reset();
    GLFixture::TearDown();
  }

  // A new instance in place of the show, with automatic launches and blinking off, and sizes in
  // pixels whatever the output's height, as the FFGL 1.5 module has them, so that a point's
  // pixels are the same in both modules' pictures (OutputSizeTest.cpp scales them).
  void startShow() {
    show_.reset();
    show_ = std::make_unique<DrivenInstance>(*driver_, hostFramebuffer());
    set(kAutoShoot, 0.0f);
    set(kBlink, 0.0f);
    if (profile() == headless::Profile::Core41) set(kScaleToOutput, 0.0f);
  }

  DrivenInstance& show() { return *show_; }
  App& app() { return module().appOf(show_->id()); }
  // FF_SETPARAMETER of a field value, as the module's hosts send it.
  void set(Parameter parameter, float value) {
    ASSERT_EQ(module().set(*driver_, show_->id(), parameter, value), FF_SUCCESS) << parameter;
  }
  void shoot() { ASSERT_EQ(module().shoot(*driver_, show_->id()), FF_SUCCESS); }
  Picture picture() { return Picture(kWidth, kHeight, hostFramebuffer().readPixels()); }

  // One frame in which time stands still.
  Picture heldFrame() {
    EXPECT_EQ(show().frame(0), FF_SUCCESS);
    return picture();
  }

  // Points the test places, in a slot that holds still (HeldPoints.h).
  static void holdSlot(Firework& slot, bool exploded, bool twoStage) {
    held_points::holdSlot(slot, exploded, twoStage);
  }
  static Particle& placePoint(Firework& slot, float z, float hue) {
    return held_points::placePoint(slot, z, hue);
  }

 private:
  std::unique_ptr<PluginDriver> driver_;
  std::unique_ptr<DrivenInstance> show_;
};

// A show of the module a test's parameter names.
class ModulePicture : public ShowPicture, public ::testing::WithParamInterface<ShowModule> {
 protected:
  const ShowModule& module() const override { return GetParam(); }
};

// A show of the module the first of a test's parameters names, the case the second.
template <typename Case>
class ModuleCasePicture : public ShowPicture,
                          public ::testing::WithParamInterface<std::tuple<ShowModule, Case>> {
 protected:
  const ShowModule& module() const override { return std::get<0>(this->GetParam()); }
  const Case& testCase() const { return std::get<1>(this->GetParam()); }
};

const auto kBothModules = ::testing::Values(ffgl15Show(), ffgl21Show());

// "FFGL21_Green": the module's name and the case's.
template <typename Case>
std::string moduleAndCase(const ::testing::TestParamInfo<std::tuple<ShowModule, Case>>& info) {
  return showModuleName(std::get<0>(info.param)) + "_" + std::get<1>(info.param).name;
}

using held_points::zForPixelSize;

// ---- colours of a burst ------------------------------------------------------------------------

struct HueCase {
  const char* name;
  float hue;     // written into the rocket before it bursts; negative keeps its own
  int dominant;  // 0 red, 1 green, 2 blue; negative: worked out from the sparks' hue
};

using BurstColour = ModuleCasePicture<HueCase>;

// A real launch and burst. The rocket's hue is chosen before the burst so that each channel is
// the dominant one in some case, or left as launched. Small points, so that most of the burst is
// not saturated white.
TEST_P(BurstColour, BurstDrawsBrightAdditivePointsOfTheRocketsHue) {
  set(kParticleSize, 17.5f);  // doubled to 35 for the burst
  shoot();
  ASSERT_EQ(show().frame(16), FF_SUCCESS);
  Firework& slot = app().slots[0];
  ASSERT_EQ(slot.getParticleCount(), 1);
  if (testCase().hue >= 0.0f) slot.getParticleData()->hue = testCase().hue;
  const float rocketHue = slot.getParticleData()->hue;
  slot.twoStage = false;
  for (int i = 0; i < 200 && !slot.exploded; ++i) show().frames(1);
  ASSERT_TRUE(slot.exploded);
  show().frames(40);
  ASSERT_GT(slot.getParticleCount(), Firework::kSingleStageSparks / 2);
  // Sparks take the rocket's hue in whole degrees; early in their life their colour is that hue
  // at saturation 0.5.
  const float sparkHue = slot.getParticleData()[1].hue;
  EXPECT_EQ(sparkHue, std::floor(rocketHue));
  int dominant = testCase().dominant;
  if (dominant < 0) {
    double rgb[3];
    hsvToRgb(sparkHue * hueScale, 0.5, 1.0, rgb[0], rgb[1], rgb[2]);
    dominant = static_cast<int>(std::max_element(rgb, rgb + 3) - rgb);
    double second = 0;
    for (int c = 0; c < 3; ++c)
      if (c != dominant) second = std::max(second, rgb[c]);
    ASSERT_GT(rgb[dominant] - second, 0.15) << "hue " << sparkHue << " leads with no channel";
  }

  const Picture frame = picture();
  int lit = 0, unsaturated = 0, ofTheHue = 0, brightest = 0;
  for (int y = 0; y < frame.height(); ++y) {
    for (int x = 0; x < frame.width(); ++x) {
      const Rgba p = frame.at(x, y);
      const int channels[3] = {p.r, p.g, p.b};
      const int peak = std::max({p.r, p.g, p.b});
      brightest = std::max(brightest, peak);
      if (peak < 32) continue;
      ++lit;
      if (peak >= 250) continue;
      ++unsaturated;
      bool leads = true;
      for (int c = 0; c < 3; ++c)
        leads = leads && (c == dominant || channels[dominant] > channels[c]);
      ofTheHue += leads;
    }
  }
  EXPECT_GT(lit, 3000) << "the burst covers part of the sky";
  EXPECT_GE(brightest, 250) << "overlapping sparks add up to full brightness";
  ASSERT_GT(unsaturated, 1000);
  EXPECT_GT(ofTheHue, 0.95 * unsaturated)
      << "pixels led by channel " << dominant << ": " << ofTheHue << " of " << unsaturated;
}

INSTANTIATE_TEST_SUITE_P(
    Hues, BurstColour,
    ::testing::Combine(kBothModules,
                       ::testing::Values(HueCase{"Red", 0.0f, 0}, HueCase{"Green", 120.0f, 1},
                                         HueCase{"Blue", 240.0f, 2}, HueCase{"Pink", 330.0f, 0},
                                         HueCase{"AsLaunched", -1.0f, -1})),
    moduleAndCase<HueCase>);

// ---- point size --------------------------------------------------------------------------------

struct SizeCase {
  const char* state;
  bool exploded;
  bool twoStage;
  double scale;  // of the point's width, against a slot that has not burst
};

class PointSize : public ModuleCasePicture<SizeCase> {
 protected:
  // Width of one red point in pixels, from the light it adds: the red sum grows with the area.
  double pointWidth(bool exploded, bool twoStage) {
    for (Firework& slot : app().slots) holdSlot(slot, false, false);
    Firework& slot = app().slots[7];
    holdSlot(slot, exploded, twoStage);
    placePoint(slot, 0.0f, 0.0f);
    const Picture frame = heldFrame();
    EXPECT_EQ(frame.at(0, 0).r, 0) << "the point stays clear of the frame's corner";
    return std::sqrt(frame.channelSum(0) / 255.0);
  }
};

TEST_P(PointSize, BurstSlotsOfASingleStageDrawAtTwiceTheParticleSize) {
  set(kParticleSize, 130.0f);  // about 20 pixels at the scene's centre
  const double reference = pointWidth(false, false);
  ASSERT_GT(reference, 3.0);
  const double width = pointWidth(testCase().exploded, testCase().twoStage);
  EXPECT_NEAR(width / reference, testCase().scale, 0.05 * testCase().scale) << testCase().state;
}

INSTANTIATE_TEST_SUITE_P(
    SlotStates, PointSize,
    ::testing::Combine(
        kBothModules,
        ::testing::Values(SizeCase{"climbing two-stage rocket", false, true, 1.0},
                          SizeCase{"two-stage burst before its second stage", true, true, 1.0},
                          SizeCase{"single-stage burst, or a second stage", true, false, 2.0})),
    [](const ::testing::TestParamInfo<PointSize::ParamType>& info) {
      const SizeCase& size = std::get<1>(info.param);
      return showModuleName(std::get<0>(info.param)) + "_" +
             (size.exploded ? "Burst" : "Climbing") + (size.twoStage ? "TwoStage" : "SingleStage");
    });

// ---- sky flash ---------------------------------------------------------------------------------

struct FlashCase {
  const char* name;
  bool skyFlash;
  float level;
  Rgba sky;
};

using SkyFlash = ModuleCasePicture<FlashCase>;

TEST_P(SkyFlash, ClearsTheSkyToTheGreyOfTheFlashLevel) {
  set(kSkyFlash, testCase().skyFlash ? 1.0f : 0.0f);
  app().flashLevel = testCase().level;
  EXPECT_TRUE(heldFrame().allEqual(testCase().sky, 1));
}

INSTANTIATE_TEST_SUITE_P(
    Levels, SkyFlash,
    ::testing::Combine(
        kBothModules,
        ::testing::Values(FlashCase{"HalfGrey", true, 0.5f, {128, 128, 128, 128}},
                          FlashCase{"Dim", true, 0.1f, {26, 26, 26, 26}},
                          FlashCase{"AboveOneIsWhite", true, 1.7f, {255, 255, 255, 255}},
                          FlashCase{"NegativeIsBlack", true, -0.4f, {0, 0, 0, 0}},
                          FlashCase{"OffIgnoresTheLevel", false, 0.9f, {0, 0, 0, 0}})),
    moduleAndCase<FlashCase>);

TEST_P(ModulePicture, SkyFlashFadesFrameByFrame) {
  set(kSkyFlash, 1.0f);
  app().flashLevel = 0.5f;
  // Each frame clears with the level left by the one before, which decays it by 1 - 10 x (the
  // frame time it sees); the first frame sees a frame time of 0.
  const int expected[] = {128, 128, 107, 90, 75};
  for (int grey : expected) {
    ASSERT_EQ(show().frame(16), FF_SUCCESS);
    EXPECT_TRUE(rgbaNear(picture().at(5, 5), {grey, grey, grey, grey}, 1));
  }
}

// ---- the sprite on screen ----------------------------------------------------------------------

class SpriteOnScreen : public ModulePicture {
 protected:
  static constexpr int kSize = 64;  // the sprite's own size: one texel per pixel

  // `points` white points on top of each other at the middle of the frame, 64 pixels wide.
  Picture whitePoints(int points) {
    app().particleSize = 130.0f;
    for (Firework& slot : app().slots) holdSlot(slot, false, false);
    const float z = zForPixelSize(130.0f, static_cast<float>(kSize));
    for (int i = 0; i < points; ++i) placePoint(app().slots[3], z, 0.0f).color = 0xFFFFFFFFu;
    return heldFrame();
  }
  // The pixel r to the left of the point's centre, along its middle row.
  Rgba leftOfCentre(const Picture& frame, int r) {
    return frame.at(kWidth / 2 - 1 - r, kHeight / 2);
  }
};

TEST_P(SpriteOnScreen, WhitePointShowsAWhiteCoreInsideAPaleYellowHalo) {
  const Picture frame = whitePoints(1);
  EXPECT_TRUE(rgbaNear(leftOfCentre(frame, 0), {255, 255, 255, 255}, 2)) << "core";
  // From the core outwards the glow dims; red and green stay level and blue stays below them.
  int previous = 256;
  for (int r = 8; r <= 16; r += 2) {
    const Rgba p = leftOfCentre(frame, r);
    SCOPED_TRACE("radius " + std::to_string(r));
    EXPECT_GE(p.r, p.g);
    EXPECT_LE(p.r - p.g, 3);
    EXPECT_LT(p.b, 0.9 * p.g) << "the halo is yellow, not blue: red and blue are not swapped";
    EXPECT_LT(p.r, previous);
    EXPECT_GT(p.r, 10);
    previous = p.r;
  }
  // The square's corners are the sprite's transparent corners.
  EXPECT_TRUE(rgbaNear(frame.at(kWidth / 2 - 31, kHeight / 2 - 31), {0, 0, 0, 0}, 1));
  EXPECT_TRUE(rgbaNear(frame.at(kWidth / 2 + 30, kHeight / 2 + 30), {0, 0, 0, 0}, 1));
  EXPECT_TRUE(rgbaNear(leftOfCentre(frame, 40), {0, 0, 0, 0}, 0)) << "outside the point";
}

TEST_P(SpriteOnScreen, PointsOnTopOfEachOtherAddUp) {
  std::vector<Rgba> single, doubled;
  const Picture one = whitePoints(1);
  for (int r = 10; r <= 20; r += 2) single.push_back(leftOfCentre(one, r));
  const Picture two = whitePoints(2);
  for (int r = 10; r <= 20; r += 2) doubled.push_back(leftOfCentre(two, r));
  for (size_t i = 0; i < single.size(); ++i) {
    const Rgba s = single[i];
    EXPECT_TRUE(rgbaNear(doubled[i], {2 * s.r, 2 * s.g, 2 * s.b, 2 * s.a}, 2)) << "sample " << i;
  }
}

// A host that keeps pixel-store settings of its own for its uploads (rows of another length,
// skipped rows and pixels, another alignment) hands them to the plugin's instantiation too:
// the FFGL 2 plugin's sprite must come out the same, and its upload must not read past the
// sprite's pixels.
using CoreSpriteOnScreen = SpriteOnScreen;

TEST_P(CoreSpriteOnScreen, IsTheSameWhateverPixelStoreTheHostKeeps) {
  const Picture plain = whitePoints(1);
  const gltest::UnpackState hosts{32, 3, 5, 8};
  const gltest::UnpackState defaults = gltest::setUnpackState(hosts);
  startShow();
  const gltest::UnpackState after = gltest::setUnpackState(defaults);
  EXPECT_TRUE(after == hosts) << "the host's pixel store changed";
  const Picture underHosts = whitePoints(1);
  EXPECT_EQ(largestChannelDifference(plain, underHosts), 0);
}

// The same for every host a module may meet: rows of 37 pixels with 3 rows and 5 pixels skipped,
// alone and, where all of the host's state is its own to keep (FFGL 1.5; an FFGL 2 host hands
// the default, no buffer bound), with a pixel-unpack buffer of the host's bound, far smaller than
// the sprite. The sprite must come out as under GL's initial settings, read from the sprite's
// pixels and nowhere else, and the host's settings must come back.
TEST_P(SpriteOnScreen, IsTheSameWhateverUnpackingTheHostLeavesSet) {
  const Picture plain = whitePoints(1);
  const bool buffers[] = {false, true};
  for (bool ownBuffer : buffers) {
    if (ownBuffer && profile() != headless::Profile::Compatibility) continue;
    SCOPED_TRACE(ownBuffer ? "with the host's unpack buffer bound" : "in client memory");
    GLuint buffer = 0;
    if (ownBuffer) {
      glGenBuffers(1, &buffer);
      glBindBuffer(GL_PIXEL_UNPACK_BUFFER, buffer);
      const unsigned char bytes[64] = {0x5A};
      glBufferData(GL_PIXEL_UNPACK_BUFFER, sizeof bytes, bytes, GL_STATIC_DRAW);
    }
    const gltest::UnpackState hosts{37, 3, 5, 4};
    const gltest::UnpackState defaults = gltest::setUnpackState(hosts);
    startShow();
    const Picture underHosts = whitePoints(1);
    const gltest::UnpackState after = gltest::setUnpackState(defaults);
    EXPECT_TRUE(after == hosts) << "the host's pixel store changed";
    if (ownBuffer) {
      GLint bound = 0;
      glGetIntegerv(GL_PIXEL_UNPACK_BUFFER_BINDING, &bound);
      EXPECT_EQ(static_cast<GLuint>(bound), buffer)
          << "the host's unpack buffer was not given back";
      glBindBuffer(GL_PIXEL_UNPACK_BUFFER, 0);
      glDeleteBuffers(1, &buffer);
    }
    EXPECT_EQ(largestChannelDifference(plain, underHosts), 0);
  }
}

const auto kModuleName = [](const ::testing::TestParamInfo<ShowModule>& info) {
  return showModuleName(info.param);
};
INSTANTIATE_TEST_SUITE_P(Modules, ModulePicture, kBothModules, kModuleName);
INSTANTIATE_TEST_SUITE_P(Modules, SpriteOnScreen, kBothModules, kModuleName);
INSTANTIATE_TEST_SUITE_P(Modules, CoreSpriteOnScreen, ::testing::Values(ffgl21Show()), kModuleName);

// ---- golden image ------------------------------------------------------------------------------

// A module and the golden file of its renderer.
struct GoldenCase {
  ShowModule module;
  const char* file;
};

void PrintTo(const GoldenCase& golden, std::ostream* out) { *out << golden.module.name; }

class GoldenFrame : public GLFixture, public ::testing::WithParamInterface<GoldenCase> {
 protected:
  headless::Profile profile() const override { return GetParam().module.profile; }
  void SetUp() override {
    GLFixture::SetUp();
    if (profile() == headless::Profile::Compatibility) gltest::resetToDefaults();
  }
};

// One frame of a seeded show, 5 s after a manual launch with automatic launches on, the camera
// tilted and orbiting, as each module's renderer draws it. Rewrite the files with
// SPARKFALL_UPDATE_GOLDEN=1 when the picture changes on purpose, and look at them before
// committing.
TEST_P(GoldenFrame, SeededShowMatchesTheGoldenImage) {
  constexpr int kGoldenWidth = 320, kGoldenHeight = 240;
  const ShowModule& module = GetParam().module;
  headless::Framebuffer target(kGoldenWidth, kGoldenHeight);
  Picture frame(0, 0, {});
  {
    PluginDriver driver(module.entry, kClockStart, 4711u);
    DrivenInstance show(driver, target);
    // Sizes in pixels, as the frame was drawn before they could follow the output.
    if (module.profile == headless::Profile::Core41)
      module.set(driver, show.id(), kScaleToOutput, 0.0f);
    module.set(driver, show.id(), kRotation, -9.0f);    // degrees
    module.set(driver, show.id(), kOrbitSpeed, 18.0f);  // degrees per second
    module.shoot(driver, show.id());
    show.frames(300);
    frame = Picture(kGoldenWidth, kGoldenHeight, target.readPixels());
  }
  hostFramebuffer().bind();

  const std::string name = GetParam().file;
  const std::string path = std::string(SPARKFALL_SCENE_GOLDEN_DIR) + "/" + name;
  std::string error;
  const char* update = std::getenv("SPARKFALL_UPDATE_GOLDEN");
  if (update && std::string(update) == "1") {
    ASSERT_TRUE(writeImage(path, frame.toImage(), error)) << error;
    GTEST_SKIP() << "rewrote " << path;
  }
  pngfile::Image golden;
  ASSERT_TRUE(pngfile::read(path, golden, error))
      << error << " (make it with SPARKFALL_UPDATE_GOLDEN=1)";
  ASSERT_EQ(golden.width, kGoldenWidth);
  ASSERT_EQ(golden.height, kGoldenHeight);

  const pngfile::Image actual = frame.toImage();
  size_t differing = 0, lit = 0;
  for (size_t i = 0; i < actual.rgba.size(); i += 4) {
    int worst = 0;
    for (int c = 0; c < 4; ++c)
      worst = std::max(worst, std::abs(actual.rgba[i + c] - golden.rgba[i + c]));
    if (worst > 8) ++differing;
    if (std::max({golden.rgba[i], golden.rgba[i + 1], golden.rgba[i + 2]}) > 32) ++lit;
  }
  const size_t pixels = actual.rgba.size() / 4;
  EXPECT_GT(lit, pixels / 50) << "the golden frame shows fireworks";
  if (differing * 1000 > pixels * 5) {
    const std::string actualName = name.substr(0, name.size() - 4) + ".actual.png";
    writeImage(actualName, actual, error);
    ADD_FAILURE() << differing << " of " << pixels
                  << " pixels differ by more than 8; the frame drawn is in " << actualName
                  << " of the build directory";
  }
}

INSTANTIATE_TEST_SUITE_P(Modules, GoldenFrame,
                         ::testing::Values(GoldenCase{ffgl15Show(), "seeded-show.png"},
                                           GoldenCase{ffgl21Show(), "seeded-show-core.png"}),
                         [](const ::testing::TestParamInfo<GoldenCase>& info) {
                           return showModuleName(info.param.module);
                         });

}  // namespace
