// What a plugin drew, as the checks compare it: the host's framebuffer read back, filled before a
// frame as a host clears it, and told apart from that fill, from another picture or from itself
// in another run.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "headless/HeadlessGL.h"

namespace ffglhost {

using Rgba = std::array<uint8_t, 4>;  // one pixel, 0..255 a channel

// What hosts clear their framebuffer to before a source draws: transparent black.
constexpr Rgba kHostClear = {0, 0, 0, 0};

struct Picture {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;    // bottom row first, as glReadPixels gives it
  Rgba at(int x, int y) const;  // the pixel x from the left, y from the bottom
  friend bool operator==(const Picture& a, const Picture& b) {
    return a.width == b.width && a.height == b.height && a.rgba == b.rgba;
  }
  friend bool operator!=(const Picture& a, const Picture& b) { return !(a == b); }
};

// The whole framebuffer as it is now.
Picture readPicture(headless::Framebuffer& framebuffer);
// Clears the whole framebuffer (bound after) to `colour`, the scissor test off; the clear colour
// goes back to GL's initial one.
void fillFramebuffer(headless::Framebuffer& framebuffer, const Rgba& colour);

// Does any pixel differ from `colour`?
bool differsFrom(const Picture& picture, const Rgba& colour);
// A checksum of the pixels, for telling runs apart without keeping every frame.
uint64_t checksum(const Picture& picture);
// "r g b a", for messages.
std::string rgbaText(const Rgba& colour);

}  // namespace ffglhost
