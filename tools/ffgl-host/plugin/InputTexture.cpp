/*
 * Draws a test pattern in memory, uploads it once and offers that single texture as every input a
 * plugin asks for. inputFramesFor turns the plugin's answer into the count that the constructor
 * takes.
 */
#include "plugin/InputTexture.h"

#include <cstdint>

#include "headless/HostGL.h"

namespace ffglhost {

InputTexture::InputTexture(int width, int height, FFUInt32 count) {
  // Without inputs no GL call is made: texture_ stays 0 and records() gives null.
  if (count == 0) return;
  static const uint8_t bars[7][3] = {{191, 191, 191}, {191, 191, 0}, {0, 191, 191}, {0, 191, 0},
                                     {191, 0, 191},   {191, 0, 0},   {0, 0, 191}};
  std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      uint8_t* p = &pixels[(static_cast<size_t>(y) * width + x) * 4];
      const bool ramp = y < height / 4;  // rows start at the bottom
      for (int c = 0; c < 3; ++c)
        p[c] = ramp ? static_cast<uint8_t>(255 * x / (width > 1 ? width - 1 : 1))
                    : bars[x * 7 / width][c];
      p[3] = 255;
    }
  glGenTextures(1, &texture_);
  glBindTexture(GL_TEXTURE_2D, texture_);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
               pixels.data());
  glBindTexture(GL_TEXTURE_2D, 0);
  const FFUInt32 w = static_cast<FFUInt32>(width), h = static_cast<FFUInt32>(height);
  record_ = {w, h, w, h, texture_};
  // All entries point at this object's own record_, so it must not be copied or moved.
  pointers_.assign(count, &record_);
}

InputTexture::~InputTexture() {
  if (texture_) glDeleteTextures(1, &texture_);
}

FFUInt32 inputFramesFor(FFUInt32 minimumAnswer) {
  // Tested before the cap, which would turn FF_FAIL into 8.
  if (minimumAnswer == FF_FAIL) return 0;
  return minimumAnswer > 8 ? 8 : minimumAnswer;
}

}  // namespace ffglhost
