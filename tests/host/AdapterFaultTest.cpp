// An exception thrown by the app, out of memory included, never reaches the host: the adapter's
// operation answers FF_FAIL, and a failed frame still hands the host its GL state back.
#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <stdexcept>

#include "host/AdapterGL.h"

namespace {

using AdapterFault = AdapterGL;

const struct Thrower {
  const char* what;
  void (*raise)();
} kThrowers[] = {
    {"out of memory", [] { throw std::bad_alloc(); }},
    {"runtime error", [] { throw std::runtime_error("app fault"); }},
    {"not a std::exception", [] { throw 42; }},
};

TEST_F(AdapterFault, AThrowingSetupOrFirstUpdateFailsStartGLAndLeavesTheInstanceIdle) {
  for (const Thrower& thrower : kThrowers) {
    for (bool inSetup : {true, false}) {
      SCOPED_TRACE(testing::Message() << thrower.what << (inSetup ? " in setup" : " in update"));
      ProbedPlugin probe;
      (inSetup ? probe.app->onSetup : probe.app->onUpdate) = thrower.raise;
      FFResult result = FF_SUCCESS;
      EXPECT_NO_THROW(result = start(*probe.plugin));
      EXPECT_EQ(result, FF_FAIL);
      EXPECT_FALSE(probe->isGLReady());

      probe.app->onSetup = probe.app->onUpdate = nullptr;
      const size_t calls = probe.app->log.size();
      EXPECT_EQ(frame(*probe.plugin), FF_SUCCESS);
      EXPECT_EQ(probe.app->log.size(), calls);  // an idle instance draws nothing
    }
  }
}

TEST_F(AdapterFault, AThrowingParameterChangedFailsTheWrite) {
  for (const Thrower& thrower : kThrowers) {
    SCOPED_TRACE(thrower.what);
    ProbedPlugin probe;
    probe.app->onChanged = thrower.raise;
    const SetParameterStruct write = floatValue(ProbeApp::kPower, 1.0f);
    FFResult result = FF_SUCCESS;
    EXPECT_NO_THROW(result = probe->setParameter(&write));
    EXPECT_EQ(result, FF_FAIL);
  }
}

TEST_F(AdapterFault, AThrowingExitFailsStopGL) {
  for (const Thrower& thrower : kThrowers) {
    SCOPED_TRACE(thrower.what);
    ProbedPlugin probe;
    ASSERT_EQ(start(*probe.plugin), FF_SUCCESS);
    probe.app->onExit = thrower.raise;
    FFResult result = FF_SUCCESS;
    EXPECT_NO_THROW(result = probe->stopGL());
    EXPECT_EQ(result, FF_FAIL);
  }
}

TEST_F(AdapterFault, AThrowingUpdateFailsTheFrameAndTheNextFrameRuns) {
  for (const Thrower& thrower : kThrowers) {
    SCOPED_TRACE(thrower.what);
    ProbedPlugin probe;
    ASSERT_EQ(start(*probe.plugin), FF_SUCCESS);
    probe.app->onUpdate = thrower.raise;
    const glstate::Snapshot before = hostState();
    FFResult result = FF_SUCCESS;
    EXPECT_NO_THROW(result = frame(*probe.plugin));
    EXPECT_EQ(result, FF_FAIL);
    EXPECT_EQ(glstate::differences(before, hostState()), "");
    EXPECT_TRUE(probe.app->draws.empty());

    probe.app->onUpdate = nullptr;
    EXPECT_EQ(frame(*probe.plugin), FF_SUCCESS);
    EXPECT_EQ(probe.app->draws.size(), 1u);
  }
}

TEST_F(AdapterFault, AThrowingDrawFailsTheFrame) {
  for (const Thrower& thrower : kThrowers) {
    SCOPED_TRACE(thrower.what);
    gltest::resetToDefaults();
    hostFramebuffer().bind();
    ProbedPlugin probe;
    ASSERT_EQ(start(*probe.plugin), FF_SUCCESS);
    probe.app->onDraw = thrower.raise;
    FFResult result = FF_SUCCESS;
    EXPECT_NO_THROW(result = frame(*probe.plugin));
    EXPECT_EQ(result, FF_FAIL);
  }
}

// Fault: a draw that throws leaves the saved matrices and attributes on their stacks, the app's
// state in force, the projection as the matrix mode and the app's framebuffer bound; every
// failing frame deepens the stacks by one more level.
TEST_F(AdapterFault, AThrowingDrawStillGivesTheHostItsStateBack) {
  for (const Thrower& thrower : kThrowers) {
    SCOPED_TRACE(thrower.what);
    gltest::resetToDefaults();
    hostFramebuffer().bind();
    ProbedPlugin probe;
    ASSERT_EQ(start(*probe.plugin), FF_SUCCESS);
    probe.app->onDraw = [&] {
      glEnable(GL_BLEND);
      glPointSize(9.0f);
      glMatrixMode(GL_PROJECTION);
      glScaled(2.0, 2.0, 2.0);
      gltest::bindFramebuffer(0);
      thrower.raise();
    };
    glMatrixMode(GL_TEXTURE);
    const glstate::Snapshot before = hostState();

    EXPECT_EQ(frame(*probe.plugin), FF_FAIL);

    EXPECT_EQ(glstate::differences(before, hostState()), "");
  }
}

}  // namespace
