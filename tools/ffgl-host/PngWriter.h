// PNG files through libpng, from RGBA pixels as OpenGL reads them (bottom row first).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace ffglhost {

// What to write: `pixels` holds width x height RGBA bytes, bottom row first when `bottomUp`.
struct PngImage {
  const uint8_t* pixels = nullptr;
  int width = 0;
  int height = 0;
  bool bottomUp = true;
};

// Writes the image as RGB (or RGBA when `keepAlpha`), rows top first. `level` is the zlib
// level, 1 being the fastest. Throws HostError with the path and the reason on failure.
void writePng(const std::string& path, const PngImage& image, bool keepAlpha, int level);

}  // namespace ffglhost
