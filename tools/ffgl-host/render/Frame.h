// One rendered frame on its way to the writers: RGBA bytes, bottom row first, as read from GL.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace ffglhost {

struct Frame {
  long index = 0;               // 0-based position in the render
  int width = 0;                // pixels
  int height = 0;               // pixels
  std::vector<uint8_t> pixels;  // width x height x 4
};

// Frames are shared by the PNG writers and the video writer; the last one done gives the
// buffer back to its pool.
using SharedFrame = std::shared_ptr<Frame>;

}  // namespace ffglhost
