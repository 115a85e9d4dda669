// Minimal RGBA8 PNG files for golden images: rows stored top first, as image files keep them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace golden_png {

struct Image {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;  // width * height * 4 bytes, top row first
};

// False (with the reason in error) when the file cannot be read or written.
bool read(const std::string& path, Image& image, std::string& error);
bool write(const std::string& path, const Image& image, std::string& error);

}  // namespace golden_png
