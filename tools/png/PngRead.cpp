// Reading goes through stb_image.h, whose implementation is compiled here and nowhere else.
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>

#include "png/PngFile.h"

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#include <stb_image.h>

namespace pngfile {

bool decode(const uint8_t* bytes, size_t size, Image& image, std::string& error) {
  // The decoder takes the length as an int, so a larger size would be cut by the cast below.
  if (!bytes || size == 0 || size > INT_MAX) {
    error = "not a PNG file (" + std::to_string(size) + " bytes)";
    return false;
  }
  int width = 0, height = 0, channels = 0;
  // The final 4 asks for RGBA whatever the file holds; channels receives the file's own count and
  // is not used.
  stbi_uc* rgba =
      stbi_load_from_memory(bytes, static_cast<int>(size), &width, &height, &channels, 4);
  if (!rgba) {
    error = stbi_failure_reason();
    return false;
  }
  // The image is first touched here, so a failed decode leaves the caller's earlier picture as it
  // was.
  image.width = width;
  image.height = height;
  image.rgba.assign(rgba, rgba + static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
  stbi_image_free(rgba);
  return true;
}

bool read(const std::string& path, Image& image, std::string& error) {
  FILE* in = std::fopen(path.c_str(), "rb");
  if (!in) {
    error = "cannot read " + path + ": " + std::strerror(errno);
    return false;
  }
  std::vector<uint8_t> bytes;
  uint8_t chunk[65536];
  size_t got;
  while ((got = std::fread(chunk, 1, sizeof chunk, in)) > 0)
    bytes.insert(bytes.end(), chunk, chunk + got);
  // fread returns 0 both at the end and on an error, and the flag has to be read before fclose
  // ends the stream.
  const bool failed = std::ferror(in) != 0;
  std::fclose(in);
  if (failed) {
    error = "cannot read " + path + ": a read error";
    return false;
  }
  if (!decode(bytes.data(), bytes.size(), image, error)) {
    error = "cannot read " + path + ": " + error;
    return false;
  }
  return true;
}

}  // namespace pngfile
