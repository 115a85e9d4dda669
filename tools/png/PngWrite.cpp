// Writing goes through stb_image_write.h, whose implementation is compiled here and nowhere else.
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>

#include "png/PngFile.h"

#if defined(SPARKFALL_PNG_WITH_ZLIB)
#include <zlib.h>

#include <cstdlib>

namespace {

// The picture's compressed stream made by zlib at its fastest level, which is about three times
// as fast as the encoder's own deflate on show frames and keeps a 1080p render to files at the
// show's pace. The result is freed by the encoder with free().
unsigned char* compressWithZlib(unsigned char* data, int size, int* compressedSize, int) {
  uLongf capacity = compressBound(static_cast<uLong>(size));
  auto* out = static_cast<unsigned char*>(std::malloc(capacity));
  if (!out) return nullptr;
  if (compress2(out, &capacity, data, static_cast<uLong>(size), Z_BEST_SPEED) != Z_OK) {
    std::free(out);
    return nullptr;
  }
  *compressedSize = static_cast<int>(capacity);
  return out;
}

}  // namespace

#define STBIW_ZLIB_COMPRESS compressWithZlib
#endif

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#define STBI_WRITE_NO_STDIO
#include <stb_image_write.h>

namespace pngfile {
namespace {

// The encoder's settings are globals of the implementation above. They are set once, before the
// first picture is encoded (a function-local static is made exactly once, also when several
// threads encode), and only read after that.
bool configureEncoder() {
  // Every row unfiltered at the lowest effort: of the encoder's choices the fastest by about half
  // on show frames, with files no larger, since the dark sky compresses as it is.
  stbi_write_force_png_filter = 0;
  stbi_write_png_compression_level = 5;
  return true;
}

void append(void* context, void* data, int size) {
  auto* out = static_cast<std::vector<uint8_t>*>(context);
  const auto* bytes = static_cast<const uint8_t*>(data);
  out->insert(out->end(), bytes, bytes + size);
}

// The rows top first with the channels the file keeps.
std::vector<uint8_t> fileRows(const Pixels& pixels, int channels) {
  const size_t width = static_cast<size_t>(pixels.width);
  std::vector<uint8_t> rows(width * static_cast<size_t>(pixels.height) * channels);
  uint8_t* out = rows.data();
  for (int y = 0; y < pixels.height; ++y) {
    const int source = pixels.bottomUp ? pixels.height - 1 - y : y;
    const uint8_t* in = pixels.rgba + width * 4 * static_cast<size_t>(source);
    if (channels == 4) {
      std::memcpy(out, in, width * 4);
      out += width * 4;
      continue;
    }
    for (size_t x = 0; x < width; ++x, in += 4, out += 3) {
      out[0] = in[0];
      out[1] = in[1];
      out[2] = in[2];
    }
  }
  return rows;
}

}  // namespace

std::vector<uint8_t> encode(const Pixels& pixels, Channels channels) {
  static const bool configured = configureEncoder();
  (void)configured;
  const int perPixel = channels == Channels::Rgba ? 4 : 3;
  // The encoder counts the filtered rows' bytes in an int.
  if (!pixels.rgba || pixels.width <= 0 || pixels.height <= 0 ||
      pixels.width > (INT_MAX - 1) / 4 / pixels.height)
    return {};
  const std::vector<uint8_t> rows = fileRows(pixels, perPixel);
  std::vector<uint8_t> file;
  if (!stbi_write_png_to_func(append, &file, pixels.width, pixels.height, perPixel, rows.data(),
                              pixels.width * perPixel))
    return {};
  return file;
}

bool write(const std::string& path, const Pixels& pixels, Channels channels, std::string& error) {
  const std::vector<uint8_t> file = encode(pixels, channels);
  if (file.empty()) {
    error = "cannot write " + path + ": no picture to encode (" + std::to_string(pixels.width) +
            "x" + std::to_string(pixels.height) + ")";
    return false;
  }
  FILE* out = std::fopen(path.c_str(), "wb");
  if (!out) {
    error = "cannot write " + path + ": " + std::strerror(errno);
    return false;
  }
  const bool written = std::fwrite(file.data(), 1, file.size(), out) == file.size();
  const bool closed = std::fclose(out) == 0;
  if (!written || !closed) {
    error = "cannot write " + path + ": " + std::strerror(errno);
    return false;
  }
  return true;
}

}  // namespace pngfile
