/*
 * Clears the host's framebuffer to a known colour and reads it back as bytes, so that what a
 * plugin drew in between can be told from the fill.
 */
#include "check/Pictures.h"

#include "headless/HostGL.h"

namespace ffglhost {

Rgba Picture::at(int x, int y) const {
  // Four bytes a pixel, row after row: in a picture 320 wide, (2, 1) starts at (320 + 2) * 4 =
  // 1288. Nothing checks x and y against the size.
  const size_t offset = (static_cast<size_t>(y) * static_cast<size_t>(width) + x) * 4;
  return {rgba[offset], rgba[offset + 1], rgba[offset + 2], rgba[offset + 3]};
}

Picture readPicture(headless::Framebuffer& framebuffer) {
  return {framebuffer.width(), framebuffer.height(), framebuffer.readPixels()};
}

void fillFramebuffer(headless::Framebuffer& framebuffer, const Rgba& colour) {
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer.name());
  // glClear keeps to the scissor box, so one left enabled would leave old pixels outside it.
  glDisable(GL_SCISSOR_TEST);
  glClearColor(colour[0] / 255.0f, colour[1] / 255.0f, colour[2] / 255.0f, colour[3] / 255.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glClearColor(0, 0, 0, 0);
}

bool differsFrom(const Picture& picture, const Rgba& colour) {
  for (size_t i = 0; i < picture.rgba.size(); i += 4)
    for (size_t c = 0; c < 4; ++c)
      if (picture.rgba[i + c] != colour[c]) return true;
  return false;
}

uint64_t checksum(const Picture& picture) {
  uint64_t hash = 14695981039346656037ull;  // FNV-1a
  for (uint8_t byte : picture.rgba) hash = (hash ^ byte) * 1099511628211ull;
  return hash;
}

std::string rgbaText(const Rgba& colour) {
  return std::to_string(colour[0]) + " " + std::to_string(colour[1]) + " " +
         std::to_string(colour[2]) + " " + std::to_string(colour[3]);
}

}  // namespace ffglhost
