// Writes RGBA images as PNG files without a compression library: the image data travels in
// stored (uncompressed) deflate blocks, which every PNG reader accepts.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace winrender {

// The PNG file for a width x height RGBA8 image given bottom row first, as glReadPixels
// delivers it; the file's first row is the image's top row. Without keepAlpha the file is RGB,
// the picture as an opaque output shows it.
std::vector<uint8_t> encodePng(int width, int height, const uint8_t* rgbaBottomUp, bool keepAlpha);

// encodePng written to a file; answers whether every byte was written.
bool writePng(const std::string& path, int width, int height, const uint8_t* rgbaBottomUp,
              bool keepAlpha);

uint32_t crc32(const uint8_t* data, size_t size, uint32_t crc = 0);  // as PNG chunks use it
uint32_t adler32(const uint8_t* data, size_t size);                  // as zlib streams end with

}  // namespace winrender
