// Test fixture: a real OpenGL context (Mesa through EGL, surfaceless) of the profile a plugin
// draws in, made once per test process and profile, a fresh framebuffer object standing as the
// host's framebuffer for each test, and the host's GL state as the snapshot of that profile's set
// reads it.
//
// GLFixture gives the compatibility context of FFGL 1.5 plugins, CoreGLFixture the OpenGL 4.1
// core-profile context of FFGL 2 plugins; a fixture that tests either kind answers profile()
// from its parameter.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "glstate/Snapshot.h"
#include "headless/HeadlessGL.h"

class GLFixture : public ::testing::Test {
 protected:
  static constexpr int kWidth = 640;
  static constexpr int kHeight = 480;

  // The program's context of that profile, made on first use and kept until the program ends.
  static headless::GLContext& context(
      headless::Profile profile = headless::Profile::Compatibility) {
    static std::unique_ptr<headless::GLContext> shared[2];
    std::unique_ptr<headless::GLContext>& made = shared[profile == headless::Profile::Core41];
    if (!made) made = std::make_unique<headless::GLContext>(profile);
    return *made;
  }

  // What a plugin drawing in a context of that profile must hand back.
  static const glstate::FieldSet& stateSet(headless::Profile profile) {
    return profile == headless::Profile::Core41 ? glstate::coreSet() : glstate::compatibilitySet();
  }

  // The profile of this fixture's context.
  virtual headless::Profile profile() const { return headless::Profile::Compatibility; }

  void SetUp() override {
    context(profile()).makeCurrent();
    host_ = std::make_unique<headless::Framebuffer>(kWidth, kHeight);
    host_->bind();
  }

  void TearDown() override { host_.reset(); }

  headless::Framebuffer& hostFramebuffer() { return *host_; }

  // The current GL state as a plugin of this fixture's profile must hand it back.
  glstate::Snapshot hostState() const { return glstate::capture(stateSet(profile())); }

 private:
  std::unique_ptr<headless::Framebuffer> host_;
};

// The OpenGL 4.1 core-profile context an FFGL 2 host gives its plugins.
class CoreGLFixture : public GLFixture {
 protected:
  headless::Profile profile() const override { return headless::Profile::Core41; }
};
