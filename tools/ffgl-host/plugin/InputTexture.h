// A test-pattern texture handed to effect plugins as their input frames: hosts give an effect
// the frames it asks for (FF_CAP_MINIMUMINPUTFRAMES), and a source none.
#pragma once

#include <vector>

#include "platform/ffgl/FFGL.h"

namespace ffglhost {

class InputTexture {
 public:
  // A GL_TEXTURE_2D of width x height pixels (colour bars over a grey ramp), for `count` inputs.
  // Needs a current context; leaves texture binding 0.
  InputTexture(int width, int height, FFUInt32 count);
  ~InputTexture();
  InputTexture(const InputTexture&) = delete;
  InputTexture& operator=(const InputTexture&) = delete;

  FFUInt32 count() const { return static_cast<FFUInt32>(pointers_.size()); }
  FFGLTextureStruct** records() { return pointers_.empty() ? nullptr : pointers_.data(); }

 private:
  unsigned texture_ = 0;
  FFGLTextureStruct record_{};
  std::vector<FFGLTextureStruct*> pointers_;
};

// How many input frames to give a plugin: its minimum, capped at 8; 0 on FF_FAIL.
FFUInt32 inputFramesFor(FFUInt32 minimumAnswer);

}  // namespace ffglhost
