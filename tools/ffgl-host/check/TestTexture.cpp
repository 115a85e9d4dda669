/*
 * Builds a test picture in memory, uploads it as an RGBA texture and fills the record that
 * describes it to a plugin. Each pixel of the storage is either pattern, computed by patternPixel
 * from its position, or padding. The texture lives as long as the object.
 */
#include "check/TestTexture.h"

#include <cstdint>
#include <vector>

#include "headless/HostGL.h"

namespace ffglhost {
namespace {

// Where the storage is larger than the frame: magenta, which neither pattern holds.
constexpr uint8_t kPadding[4] = {255, 0, 255, 255};

void patternPixel(TestTexture::Pattern pattern, int x, int y, int width, int height,
                  uint8_t* pixel) {
  if (pattern == TestTexture::Pattern::Checks) {
    // Squares of 16 pixels: (0, 0) gives 40, (16, 0) gives 230 and (16, 16) gives 40 again.
    const uint8_t level = ((x / 16 + y / 16) % 2) ? 230 : 40;
    pixel[0] = pixel[1] = pixel[2] = level;
  } else {
    // At width 320, x 160 gives 127 and x 319 gives 255. A width of 1 divides by 1, not 0.
    pixel[0] = static_cast<uint8_t>(255 * x / (width > 1 ? width - 1 : 1));
    pixel[1] = static_cast<uint8_t>(255 * y / (height > 1 ? height - 1 : 1));
    pixel[2] = (x / 8) % 2 ? 200 : 60;
  }
  pixel[3] = 255;
}

}  // namespace

TestTexture::TestTexture(int width, int height, int hardwareWidth, int hardwareHeight,
                         Pattern pattern) {
  std::vector<uint8_t> pixels(static_cast<size_t>(hardwareWidth) * hardwareHeight * 4);
  for (int y = 0; y < hardwareHeight; ++y)
    for (int x = 0; x < hardwareWidth; ++x) {
      uint8_t* pixel = &pixels[(static_cast<size_t>(y) * hardwareWidth + x) * 4];
      if (x < width && y < height)
        patternPixel(pattern, x, y, width, height, pixel);
      else
        for (int c = 0; c < 4; ++c) pixel[c] = kPadding[c];
    }
  glGenTextures(1, &texture_);
  glBindTexture(GL_TEXTURE_2D, texture_);
  // OpenGL's default minifying filter needs mipmaps; with only level 0 uploaded, the texture would
  // be incomplete.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, hardwareWidth, hardwareHeight, 0, GL_RGBA,
               GL_UNSIGNED_BYTE, pixels.data());
  glBindTexture(GL_TEXTURE_2D, 0);
  record_ = {static_cast<FFUInt32>(width), static_cast<FFUInt32>(height),
             static_cast<FFUInt32>(hardwareWidth), static_cast<FFUInt32>(hardwareHeight), texture_};
}

TestTexture::~TestTexture() {
  // A context that has the texture must be current here.
  if (texture_) glDeleteTextures(1, &texture_);
}

}  // namespace ffglhost
