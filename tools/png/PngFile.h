// PNG files: RGBA8 pixels written as 8-bit RGB or RGBA PNGs, and PNGs read back as RGBA8. The one
// PNG path of ffgl-host, win-render and the tests; it builds for Windows with MinGW too.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace pngfile {

// RGBA8 pixels in memory, row after row.
struct Pixels {
  const uint8_t* rgba = nullptr;  // width x height x 4 bytes
  int width = 0;                  // pixels
  int height = 0;                 // pixels
  bool bottomUp = false;          // the first row is the picture's bottom one, as GL reads pixels
};

// What a file keeps: the colour alone, as an opaque output shows it, or the alpha channel too.
enum class Channels { Rgb, Rgba };

// A picture read from a file: RGBA8, top row first.
struct Image {
  int width = 0;   // pixels
  int height = 0;  // pixels
  std::vector<uint8_t> rgba;
};

// The PNG file's bytes, rows stored top first; empty when there is nothing to encode (no pixels,
// a size of 0, or one too large for the encoder).
std::vector<uint8_t> encode(const Pixels& pixels, Channels channels);
// Writes encode()'s bytes to `path`; false with "cannot write PATH: reason" in `error`.
bool write(const std::string& path, const Pixels& pixels, Channels channels, std::string& error);

// Decodes PNG bytes of any colour type and bit depth to RGBA8; false with the reason in `error`.
bool decode(const uint8_t* bytes, size_t size, Image& image, std::string& error);
// Reads and decodes the file at `path`; false with "cannot read PATH: reason" in `error`.
bool read(const std::string& path, Image& image, std::string& error);

}  // namespace pngfile
