// The built FFGL 2.1 module on an FFGL 2 host's clock: loaded with dlopen, driven through plugMain
// in an OpenGL 4.1 core-profile context, with the host sending its time (FF_SETTIME) before
// frames and the frames read back. A clip that stands still shows the same picture, pixel for
// pixel, however long it stands; a frame the host sends no time for plays on by the module's own
// clock; readings that are no time are answered and count as none.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "headless/HeadlessGL.h"
#include "host/WideAnswer.h"
#include "platform/ffgl2/FFGL2.h"
#include "support/GLFixture.h"
#include "support/PluginDriver.h"
#include "support/ShowParameters.h"

namespace {

using namespace show_parameters;
using wide_answer::wide;

constexpr char kModulePath[] = SPARKFALL_MODULE2;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr double kFrame = 1.0 / 60.0;  // seconds of host time per frame of a 60 Hz clip
// Frames of a running clip before it stands: the shot rocket has climbed and burst, its sparks
// glow and blink.
constexpr int kRunningFrames = 150;
constexpr int kStandingFrames = 60;

int litPixels(const std::vector<uint8_t>& pixels) {
  int lit = 0;
  for (size_t p = 0; p < pixels.size(); p += 4)
    lit += pixels[p] > 24 || pixels[p + 1] > 24 || pixels[p + 2] > 24;
  return lit;
}

class HostTimeModule : public CoreGLFixture {
 protected:
  void SetUp() override {
    CoreGLFixture::SetUp();
    driver_ = std::make_unique<PluginDriver>(kModulePath);
    target_ = std::make_unique<headless::Framebuffer>(160, 120);
    target_->bind();
    show_ = std::make_unique<DrivenInstance>(*driver_, *target_);
    // Sprites as many pixels wide as at 720 lines, so that this small picture shows them well.
    ASSERT_EQ(show_->set(kScaleToOutput, 0.0f), FF_SUCCESS);
  }
  void TearDown() override {
    show_.reset();
    target_.reset();
    driver_.reset();
    CoreGLFixture::TearDown();
  }

  // FF_SETTIME with that reading; the call's result.
  uint64_t sendTime(double seconds) {
    return wide(driver_->call(FF_SETTIME, ffPointer(&seconds), show_->id()));
  }
  // One frame drawn and read back.
  std::vector<uint8_t> frame() {
    EXPECT_EQ(driver_->processFrame(show_->id(), *target_), FF_SUCCESS);
    return target_->readPixels();
  }
  // A running clip from host time 0, with a rocket shot at its second frame; the last picture.
  std::vector<uint8_t> runClip(int frames) {
    std::vector<uint8_t> last;
    for (int n = 0; n < frames; ++n) {
      if (n == 1) {
        EXPECT_EQ(show_->set(kShoot, 1.0f), FF_SUCCESS);
        EXPECT_EQ(show_->set(kShoot, 0.0f), FF_SUCCESS);
      }
      EXPECT_EQ(sendTime(n * kFrame), FF_SUCCESS);
      last = frame();
    }
    return last;
  }

  std::unique_ptr<PluginDriver> driver_;
  std::unique_ptr<headless::Framebuffer> target_;
  std::unique_ptr<DrivenInstance> show_;
};

// The blink and the trail dots would change the picture at every update, even one of no time:
// a clip that stands has none. With the orbit turning, any frame time but 0 would show too.
TEST_F(HostTimeModule, AStandingClipShowsTheSamePictureFrameAfterFrame) {
  ASSERT_EQ(show_->set(kOrbitSpeed, 90.0f), FF_SUCCESS);
  const std::vector<uint8_t> running = runClip(kRunningFrames);
  ASSERT_GT(litPixels(running), 50) << "sparks should be alive when the clip stands";
  const double stoodAt = (kRunningFrames - 1) * kFrame;
  for (int n = 0; n < kStandingFrames; ++n) {
    ASSERT_EQ(sendTime(stoodAt), FF_SUCCESS);
    ASSERT_TRUE(frame() == running) << "standing frame " << n << " differs";
  }
  // The clip runs on from where it stood.
  ASSERT_EQ(sendTime(stoodAt + kFrame), FF_SUCCESS);
  EXPECT_FALSE(frame() == running) << "the show should run on";
}

// A host that pauses by sending nothing: the show plays on by its own clock, right after a clip
// that stood, too.
TEST_F(HostTimeModule, AFrameWithoutTimePlaysOn) {
  std::vector<uint8_t> previous = runClip(kRunningFrames);
  const double stoodAt = (kRunningFrames - 1) * kFrame;
  ASSERT_EQ(sendTime(stoodAt), FF_SUCCESS);
  ASSERT_TRUE(frame() == previous) << "the clip should stand";
  for (int n = 0; n < 3; ++n) {
    std::vector<uint8_t> next = frame();
    ASSERT_GT(litPixels(next), 50);
    ASSERT_FALSE(next == previous) << "frame " << n << " without time should play on";
    previous = std::move(next);
  }
}

// The sky's flash decays as a frame is drawn, so the first standing picture may be a shade darker
// than the last running one; from then on it stays the same.
TEST_F(HostTimeModule, AStandingClipWithTheSkyFlashStaysTheSame) {
  ASSERT_EQ(show_->set(kSkyFlash, 1.0f), FF_SUCCESS);
  runClip(kRunningFrames);
  const double stoodAt = (kRunningFrames - 1) * kFrame;
  ASSERT_EQ(sendTime(stoodAt), FF_SUCCESS);
  const std::vector<uint8_t> standing = frame();
  ASSERT_GT(litPixels(standing), 50);
  for (int n = 1; n < kStandingFrames; ++n) {
    ASSERT_EQ(sendTime(stoodAt), FF_SUCCESS);
    ASSERT_TRUE(frame() == standing) << "standing frame " << n << " differs";
  }
}

// Hosts send such readings for their first frames: each is answered as any time is, and ignored,
// so that its frame plays on by the own clock as a frame without time does; a valid reading sent
// again after them is a clip that stands.
TEST_F(HostTimeModule, ReadingsThatAreNoTimeAreAnsweredAndIgnored) {
  std::vector<uint8_t> previous = runClip(kRunningFrames);
  ASSERT_GT(litPixels(previous), 50);
  for (double reading : {kNaN, kInfinity, -kInfinity, -1.0, -kFrame, -1e300}) {
    SCOPED_TRACE(reading);
    EXPECT_EQ(sendTime(reading), FF_SUCCESS);
    std::vector<uint8_t> next = frame();
    EXPECT_GT(litPixels(next), 50);
    EXPECT_FALSE(next == previous) << "the frame should play on";
    previous = std::move(next);
  }
  EXPECT_EQ(sendTime((kRunningFrames - 1) * kFrame), FF_SUCCESS);
  EXPECT_TRUE(frame() == previous) << "the reading sent again should stand";
}

}  // namespace
