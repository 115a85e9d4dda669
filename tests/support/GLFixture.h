// Test fixture: a real OpenGL compatibility context (Mesa through EGL, surfaceless) made once per
// test process, a fresh framebuffer object standing as the host's framebuffer for each test, and
// the host's GL state as the snapshot of the compatibility set reads it.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "glstate/Snapshot.h"
#include "platform/egl/HeadlessGL.h"

class GLFixture : public ::testing::Test {
 protected:
  static constexpr int kWidth = 640;
  static constexpr int kHeight = 480;

  static headless::GLContext& context() {
    static std::unique_ptr<headless::GLContext> shared = std::make_unique<headless::GLContext>();
    return *shared;
  }

  void SetUp() override {
    context().makeCurrent();
    host_ = std::make_unique<headless::Framebuffer>(kWidth, kHeight);
    host_->bind();
  }

  void TearDown() override { host_.reset(); }

  headless::Framebuffer& hostFramebuffer() { return *host_; }

  // The current GL state as an FFGL 1.5 plugin must hand it back.
  static glstate::Snapshot hostState() { return glstate::capture(glstate::compatibilitySet()); }

 private:
  std::unique_ptr<headless::Framebuffer> host_;
};
