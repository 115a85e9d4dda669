// The core-profile renderer drawing from the vertices the engine wrote during the frame's update,
// against the same show drawn from its records. Two shows of one seed and one clock, each an App
// with its own CoreRenderer, window and framework context, run side by side in the 4.1 core
// context: one frames as the FFGL 2 adapter does (the renderer's vertices held open around the
// update and the draw), the other only updates and draws, so that its renderer packs the records
// as it always has. Between the steps a case may move every record: a frame drawn from the
// written vertices must not show the move, any other frame must.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "bridge/ofFFGLWindow.h"
#include "particles/Firework.h"
#include "platform/of/ofAppRunner.h"
#include "scene/App.h"
#include "scene/core/CoreRenderer.h"
#include "support/GLFixture.h"
#include "support/GLHelpers.h"
#include "support/InjectedClock.h"
#include "support/ShowProbe.h"

namespace {

constexpr uint32_t kClockStart = 4'000'000u;
constexpr uint32_t kSeed = 31337u;

// A step of a frame.
enum class Step {
  SHOOT,     // App::shoot: a rocket from the next slot
  BEGIN,     // App::holdFrameVertices: the renderer's vertices opened, as before a frame's update
  UPDATE,    // the window's update of the app
  MOVE,      // every live record of every slot 5 units along x, bypassing the engine
  RESTORE,   // the records as they were before the move
  DRAW,      // the window's draw of the app, then its frame clock
  END,       // the end of what BEGIN holds, as when the host call returns
  FRAME,     // App::updateAndDraw, as the FFGL 2 adapter runs a frame
  TEARDOWN,  // App::exit: the renderer frees its GL objects
};

// The show, whose update can be made to fail once after the slots have written their vertices.
class FailingApp : public App {
 public:
  FailingApp() : App(std::make_unique<CoreRenderer>()) {}
  void update() override {
    App::update();
    if (!failNextUpdate) return;
    failNextUpdate = false;
    throw std::runtime_error("the update failed");
  }
  bool failNextUpdate = false;
};

// One show: an App with its renderer in its own window and framework context.
class Stage {
 public:
  explicit Stage(int width, int height) {
    makeCurrent();
    ofSetupOpenGL(&window_, width, height, 0);
    ofRunApp(&app_);
  }
  ~Stage() {
    makeCurrent();
    held_.reset();
    app_.exit();
    ofSetCurrentContext(nullptr);
  }

  void makeCurrent() { ofSetCurrentContext(&framework_); }

  void run(Step step) {
    makeCurrent();
    switch (step) {
      case Step::SHOOT:
        app_.shoot();
        break;
      case Step::BEGIN:
        held_.emplace(app_.holdFrameVertices());
        break;
      case Step::UPDATE:
        window_.updateApp();
        break;
      case Step::MOVE:
        moved_.clear();
        for (Firework& slot : app_.slots) {
          move(slot.getParticleData(), slot.getParticleCount());
          move(slot.getTrailData(), slot.getTrailCount());
        }
        break;
      case Step::RESTORE: {
        size_t next = 0;
        for (Firework& slot : app_.slots) {
          restore(slot.getParticleData(), slot.getParticleCount(), next);
          restore(slot.getTrailData(), slot.getTrailCount(), next);
        }
        break;
      }
      case Step::DRAW:
        window_.drawApp();
        break;
      case Step::END:
        held_.reset();
        break;
      case Step::FRAME:
        app_.updateAndDraw(window_);
        break;
      case Step::TEARDOWN:
        app_.exit();
        break;
    }
  }
  void run(const std::vector<Step>& steps) {
    for (Step step : steps) run(step);
  }

  uint64_t fingerprint() { return show_probe::fingerprint(app_, window_); }
  FailingApp& app() { return app_; }

 private:
  void move(Particle* records, int count) {
    for (int i = 0; i < count; ++i) {
      moved_.push_back(records[i].position.x);
      records[i].position.x += 5.0f;
    }
  }
  void restore(Particle* records, int count, size_t& next) {
    for (int i = 0; i < count; ++i) records[i].position.x = moved_[next++];
  }

  std::vector<float> moved_;  // x of every record before the move, pool by pool
  ofFrameworkContext framework_;
  ofFFGLWindow window_;
  FailingApp app_;
  std::optional<FrameVertices::Scope> held_;  // after app_, so that it ends first
};

class CoreVertices : public CoreGLFixture {
 protected:
  void SetUp() override {
    CoreGLFixture::SetUp();
    clock_ = std::make_unique<InjectedClock>(kClockStart, kSeed);
    prepared_ = std::make_unique<Stage>(kWidth, kHeight);
    packed_ = std::make_unique<Stage>(kWidth, kHeight);
  }
  void TearDown() override {
    prepared_.reset();
    packed_.reset();
    clock_.reset();
    CoreGLFixture::TearDown();
  }

  void shootBoth() {
    prepared_->run(Step::SHOOT);
    packed_->run(Step::SHOOT);
  }

  // One frame of each show, by its own steps, and both pictures.
  void frameOfBoth(const std::vector<Step>& prepared, const std::vector<Step>& packed) {
    clock_->advance(16);
    prepared_->run(prepared);
    preparedPicture_ = hostFramebuffer().readPixels();
    packed_->run(packed);
    packedPicture_ = hostFramebuffer().readPixels();
  }

  static int litPixels(const std::vector<uint8_t>& picture) {
    int lit = 0;
    for (size_t i = 0; i < picture.size(); i += 4) lit += picture[i] + picture[i + 1] > 64;
    return lit;
  }

  std::unique_ptr<InjectedClock> clock_;
  std::unique_ptr<Stage> prepared_;
  std::unique_ptr<Stage> packed_;
  std::vector<uint8_t> preparedPicture_;
  std::vector<uint8_t> packedPicture_;
};

}  // namespace

TEST_F(CoreVertices, FramesDrawnFromTheWrittenVerticesArePixelForPixelTheRecordsPicture) {
  int litFrames = 0;
  for (int frame = 0; frame < 240; ++frame) {
    if (frame % 60 == 0) shootBoth();
    frameOfBoth({Step::FRAME}, {Step::UPDATE, Step::DRAW});
    ASSERT_EQ(prepared_->fingerprint(), packed_->fingerprint()) << "frame " << frame;
    ASSERT_TRUE(preparedPicture_ == packedPicture_) << "frame " << frame;
    litFrames += litPixels(packedPicture_) > 200;
  }
  EXPECT_GT(litFrames, 120) << "the frames show bursts";
}

// A frame of each show by its own steps, of a table.
struct StepCase {
  const char* name;
  std::vector<Step> prepared;
  std::vector<Step> packed;
};

TEST_F(CoreVertices, EachFrameIsDrawnFromWhatItsLatestUpdateLeft) {
  using S = Step;
  const StepCase cases[] = {
      // Drawn from the written vertices: a move of the records after the update does not show.
      {"prepared, updated, drawn",
       {S::BEGIN, S::UPDATE, S::MOVE, S::DRAW, S::END, S::RESTORE},
       {S::UPDATE, S::DRAW}},
      // Every other frame is drawn from its records, moved or not.
      {"prepared but not updated",
       {S::BEGIN, S::MOVE, S::DRAW, S::END, S::RESTORE},
       {S::MOVE, S::DRAW, S::RESTORE}},
      {"updated twice after one preparation",
       {S::BEGIN, S::UPDATE, S::UPDATE, S::DRAW, S::END},
       {S::UPDATE, S::UPDATE, S::DRAW}},
      {"ended before its draw",
       {S::BEGIN, S::UPDATE, S::END, S::MOVE, S::DRAW, S::RESTORE},
       {S::UPDATE, S::MOVE, S::DRAW, S::RESTORE}},
      {"drawn again without an update",
       {S::BEGIN, S::UPDATE, S::DRAW, S::END, S::MOVE, S::DRAW, S::RESTORE},
       {S::UPDATE, S::DRAW, S::MOVE, S::DRAW, S::RESTORE}},
      {"not prepared",
       {S::UPDATE, S::MOVE, S::DRAW, S::RESTORE},
       {S::UPDATE, S::MOVE, S::DRAW, S::RESTORE}},
  };
  shootBoth();
  for (int frame = 0; frame < 110; ++frame) frameOfBoth({S::UPDATE, S::DRAW}, {S::UPDATE, S::DRAW});
  for (const StepCase& c : cases) {
    SCOPED_TRACE(c.name);
    frameOfBoth(c.prepared, c.packed);
    ASSERT_EQ(prepared_->fingerprint(), packed_->fingerprint());
    EXPECT_GT(litPixels(packedPicture_), 200) << "the frame shows a burst";
    EXPECT_TRUE(preparedPicture_ == packedPicture_) << "the pictures differ";
  }
}

TEST_F(CoreVertices, NoBufferStaysMappedWhenAFrameEnds) {
  shootBoth();
  for (int frame = 0; frame < 30; ++frame)
    frameOfBoth({Step::BEGIN, Step::UPDATE, Step::DRAW, Step::END}, {Step::UPDATE, Step::DRAW});
  EXPECT_TRUE(gltest::mappedBuffers().empty()) << "after whole frames";
  prepared_->run({Step::BEGIN, Step::UPDATE, Step::END});
  EXPECT_TRUE(gltest::mappedBuffers().empty()) << "after a frame ended before its draw";
  prepared_->run({Step::BEGIN, Step::END});
  EXPECT_TRUE(gltest::mappedBuffers().empty()) << "after a frame ended before its update";
  prepared_->run({Step::BEGIN, Step::UPDATE, Step::UPDATE});
  EXPECT_TRUE(gltest::mappedBuffers().empty()) << "after a second update";
  prepared_->run({Step::END, Step::BEGIN, Step::TEARDOWN});
  EXPECT_TRUE(gltest::mappedBuffers().empty()) << "after a tear-down while open";
  prepared_->run({Step::UPDATE, Step::END});  // writes no vertices where the buffer was
  EXPECT_TRUE(gltest::mappedBuffers().empty()) << "after an update that followed the tear-down";
}

// A frame whose update fails gives its vertices up as the failure leaves it; the next frame is
// drawn from its own update's vertices again, the picture of the show that packs its records.
TEST_F(CoreVertices, AFailedUpdateLeavesNothingMappedAndTheNextFrameIsDrawnAsEver) {
  shootBoth();
  for (int frame = 0; frame < 100; ++frame) frameOfBoth({Step::FRAME}, {Step::UPDATE, Step::DRAW});
  prepared_->app().failNextUpdate = true;
  clock_->advance(16);
  prepared_->makeCurrent();
  EXPECT_THROW(prepared_->run(Step::FRAME), std::runtime_error);
  EXPECT_TRUE(gltest::mappedBuffers().empty());
  packed_->run(Step::UPDATE);  // the same update, which drew nothing there either
  for (int frame = 0; frame < 3; ++frame) {
    frameOfBoth({Step::FRAME}, {Step::UPDATE, Step::DRAW});
    ASSERT_EQ(prepared_->fingerprint(), packed_->fingerprint()) << "frame " << frame;
    EXPECT_GT(litPixels(packedPicture_), 200) << "frame " << frame << " shows a burst";
    EXPECT_TRUE(preparedPicture_ == packedPicture_) << "frame " << frame;
  }
  EXPECT_TRUE(gltest::mappedBuffers().empty());
}
