// Test fixture: a real OpenGL compatibility context (Mesa through EGL, surfaceless) made once per
// test process, and a fresh framebuffer object standing as the host's framebuffer for each test.
#pragma once

#include <gtest/gtest.h>

#include <memory>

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

 private:
  std::unique_ptr<headless::Framebuffer> host_;
};
