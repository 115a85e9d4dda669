// An input frame of the checks' own: a pattern of `width` x `height` pixels in the corner of a
// texture whose storage (its hardware size) may be larger, the rest of the storage a colour no
// picture of ours has, so that a plugin that reads past the frame's size shows it.
#pragma once

#include "platform/ffgl/FFGL.h"

namespace ffglhost {

class TestTexture {
 public:
  enum class Pattern {
    Ramps,   // red across, green up, blue in stripes
    Checks,  // a checkerboard of white and dark grey, unlike the ramps everywhere
  };
  // Needs a current context; leaves texture binding 0.
  TestTexture(int width, int height, int hardwareWidth, int hardwareHeight, Pattern pattern);
  ~TestTexture();
  TestTexture(const TestTexture&) = delete;
  TestTexture& operator=(const TestTexture&) = delete;

  FFGLTextureStruct* record() { return &record_; }  // as a frame hands it to the plugin

 private:
  unsigned texture_ = 0;
  FFGLTextureStruct record_{};
};

}  // namespace ffglhost
