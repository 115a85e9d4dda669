// The geometry group: pictures placed as some hosts place them. A host that composes several
// layers into one framebuffer hands a plugin a viewport at an offset inside a larger one, where
// the plugin may draw and clear only inside the viewport (glClear ignores it: a plugin must clip
// its clear with the scissor test), and must give the viewport and scissor state back. A host
// whose textures are powers of two, or that reuses larger ones, hands an effect an input frame
// that fills only part of its texture: the used part is Width/HardwareWidth by
// Height/HardwareHeight, and an effect that samples the whole texture shows what lies past it.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "check/Answers.h"
#include "check/ChosenValues.h"
#include "check/GroupState.h"
#include "check/HostState.h"
#include "check/InstanceRun.h"
#include "check/Pictures.h"
#include "check/TestTexture.h"
#include "headless/HostGL.h"

namespace ffglhost {
namespace {

constexpr int kWidth = 320, kHeight = 180;  // the plugin's viewport and picture, pixels
// The larger framebuffer, and the viewport's offset in it.
constexpr int kLargeWidth = 480, kLargeHeight = 300, kOffsetX = 80, kOffsetY = 60;
constexpr FFGLViewportStruct kOffsetViewport = {kOffsetX, kOffsetY, kWidth, kHeight};
// What the host's larger framebuffer holds outside the viewport: a colour no plugin of ours draws.
constexpr Rgba kHostPicture = {64, 128, 192, 255};
// A padded input's storage, larger than the frame it holds.
constexpr int kHardwareWidth = 512, kHardwareHeight = 256;
// Pictures count as the same when no more than this share of their pixels differs by more than
// kNear in a channel: an effect that filters its input may blend the frame's last row and column
// with what lies past them.
constexpr double kDifferentShare = 0.01;
constexpr int kNear = 8;

bool isInside(int x, int y) {
  return x >= kOffsetX && x < kOffsetX + kWidth && y >= kOffsetY && y < kOffsetY + kHeight;
}

// The pixels outside the viewport that are no longer the host's, as text; "" when none.
std::string outsideChanged(const Picture& picture) {
  long changed = 0;
  std::string first;
  for (int y = 0; y < picture.height; ++y)
    for (int x = 0; x < picture.width; ++x) {
      if (isInside(x, y) || picture.at(x, y) == kHostPicture) continue;
      if (changed++ == 0)
        first = "the first at " + std::to_string(x) + "," + std::to_string(y) + ": " +
                rgbaText(picture.at(x, y)) + " instead of " + rgbaText(kHostPicture);
    }
  if (changed == 0) return "";
  return "drew or cleared " + std::to_string(changed) + " pixels outside the viewport (" + first +
         ")";
}

std::string boxText(const GLint* box) {
  return std::to_string(box[0]) + " " + std::to_string(box[1]) + " " + std::to_string(box[2]) +
         " " + std::to_string(box[3]);
}

struct Geometry : GroupState {
  using GroupState::GroupState;

  std::unique_ptr<headless::Framebuffer> large;
  std::unique_ptr<InputTexture> inputs;  // an effect's input frames
  FFInstanceID instance = nullptr;       // made at the offset viewport
  GLint scissorBox[4] = {};              // the host's, before the first frame

  void prepareLarge() { prepareHostState(protocol(), *large, kOffsetViewport); }

  // What the frame changed of the viewport and scissor state; "" when nothing.
  std::string stateChanged() const {
    GLint viewport[4] = {}, box[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    glGetIntegerv(GL_SCISSOR_BOX, box);
    const GLint expected[4] = {kOffsetX, kOffsetY, kWidth, kHeight};
    std::string found;
    if (!std::equal(viewport, viewport + 4, expected))
      found = "left the viewport at " + boxText(viewport) + " (was " + boxText(expected) + ")";
    if (glIsEnabled(GL_SCISSOR_TEST))
      found += std::string(found.empty() ? "" : ", ") + "left the scissor test on";
    if (!std::equal(box, box + 4, scissorBox))
      found += (found.empty() ? "" : ", ") + std::string("left the scissor box at ") +
               boxText(box) + " (was " + boxText(scissorBox) + ")";
    return found;
  }

  // One frame into the larger framebuffer at the offset viewport, and what it changed; "" when
  // nothing it should not.
  std::string offsetFrame(int number) {
    const std::string at = "frame " + std::to_string(number) + " ";
    if (takesHostTime(module())) {
      double seconds = 0.25 * number;
      prepareLarge();
      module().call(FF_SETTIME, &seconds, instance);
    }
    prepareLarge();
    const Outcome drawn = expectSuccess(
        callFrame(module(), instance, *large, kOffsetViewport, inputs->count(), inputs->records()));
    if (!drawn.passed) return at + drawn.reason;
    const std::string state = stateChanged();
    const std::string outside = outsideChanged(readPicture(*large));
    if (state.empty() && outside.empty()) return "";
    return at + outside + (outside.empty() || state.empty() ? "" : ", ") + state;
  }
};

// Three frames with the default values and three after every parameter changed, at the offset.
Outcome offsetViewport(Geometry& s) {
  s.large = std::make_unique<headless::Framebuffer>(kLargeWidth, kLargeHeight);
  s.inputs = std::make_unique<InputTexture>(kWidth, kHeight, s.session.inputCount());
  fillFramebuffer(*s.large, kHostPicture);
  s.prepareLarge();
  glGetIntegerv(GL_SCISSOR_BOX, s.scissorBox);
  const FFMixed answer = s.session.instantiateAt(kOffsetViewport);
  s.instance = instanceIn(answer);
  if (!s.instance)
    return failure("FF_INSTANTIATEGL at the offset answered " + describeAnswer(answer));
  std::string found;
  for (int number = 1; number <= 6 && found.empty(); ++number) {
    if (number == 4)
      for (const ParameterState& value : chosenValues(s.session.table())) {
        s.prepareLarge();
        sendValue(s.module(), s.instance, value);
      }
    found = s.offsetFrame(number);
  }
  s.prepareLarge();
  s.module().call(FF_DEINSTANTIATEGL, 0u, s.instance);
  s.instance = nullptr;
  return found.empty() ? pass() : failure(found);
}

// The share of pixels that differ by more than kNear in a channel.
double differentShare(const Picture& a, const Picture& b) {
  if (a.width != b.width || a.height != b.height) return 1.0;
  long different = 0;
  for (size_t i = 0; i < a.rgba.size(); i += 4)
    for (size_t c = 0; c < 4; ++c)
      if (std::abs(a.rgba[i + c] - b.rgba[i + c]) > kNear) {
        ++different;
        break;
      }
  return a.rgba.empty() ? 0.0 : static_cast<double>(different) * 4 / a.rgba.size();
}

Outcome paddedInput(Geometry& s) {
  TestTexture exact(kWidth, kHeight, kWidth, kHeight, TestTexture::Pattern::Ramps);
  TestTexture padded(kWidth, kHeight, kHardwareWidth, kHardwareHeight, TestTexture::Pattern::Ramps);
  RunPlan plan;
  plan.frames = 3;
  const auto run = [&s, &plan](TestTexture& input) {
    return runInstanceOnInput(s.module(), s.protocol(), kWidth, kHeight, s.session.inputCount(),
                              input.record(), plan);
  };
  const RunResult first = run(exact), again = run(exact), inPadding = run(padded);
  if (!first.succeeded())
    return failure("with an input frame that fills its texture: " + first.failure);
  if (!inPadding.succeeded()) return failure(inPadding.failure);
  const std::string unlike = notComparable(s.module(), first, again);
  if (!unlike.empty()) return pass("with the same input, " + unlike + ": not compared");
  const double share = differentShare(first.last, inPadding.last);
  if (share <= kDifferentShare) return pass();
  char text[200];
  std::snprintf(text, sizeof text,
                "with its %dx%d input frame in a %dx%d texture, %.0f%% of the picture differs from "
                "the same frame in a %dx%d texture: the effect reads past Width/HardwareWidth or "
                "Height/HardwareHeight",
                kWidth, kHeight, kHardwareWidth, kHardwareHeight, 100 * share, kWidth, kHeight);
  return failure(text);
}

Steps geometrySteps(Geometry& s) {
  return {
      s.session.load(),
      s.session.initialise(),
      s.session.readParameters(),
      s.session.openGL(kWidth, kHeight),
      check("offset-viewport", Severity::BreaksSomeHosts,
            "at a 320x180 viewport at 80,60 in a 480x300 framebuffer, a frame draws and clears "
            "only inside it and gives the viewport and scissor state back",
            [&s] { return offsetViewport(s); }),
      check("padded-input", Severity::BreaksSomeHosts,
            "an effect given its input frame in a texture larger than the frame draws what it "
            "draws with a texture of the frame's size",
            [&s] { return paddedInput(s); })
          .when([&s] { return s.session.inputCount() > 0; }),
      s.session.deinitialise(),
  };
}

}  // namespace

const CheckGroup& geometryGroup() {
  static const CheckGroup group = declareGroup<Geometry>("geometry", "geometry", geometrySteps);
  return group;
}

}  // namespace ffglhost
