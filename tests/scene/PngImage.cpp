/*
 * Both functions go through libpng's simplified API: a zeroed png_image carries version, format
 * and size, and after a failure the message that is appended to the path in error.
 */
#include "scene/PngImage.h"

#include <png.h>

#include <cstring>

namespace golden_png {

bool read(const std::string& path, Image& image, std::string& error) {
  png_image header;
  std::memset(&header, 0, sizeof header);
  header.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&header, path.c_str())) {
    error = path + ": " + header.message;
    return false;
  }
  header.format = PNG_FORMAT_RGBA;
  image.width = static_cast<int>(header.width);
  image.height = static_cast<int>(header.height);
  // PNG_IMAGE_SIZE depends on the format set above: 2 by 3 pixels give 24 bytes.
  image.rgba.assign(PNG_IMAGE_SIZE(header), 0);
  if (!png_image_finish_read(&header, nullptr, image.rgba.data(), 0, nullptr)) {
    // The image already has its new size here, so its contents mean nothing after false.
    error = path + ": " + header.message;
    png_image_free(&header);
    return false;
  }
  return true;
}

bool write(const std::string& path, const Image& image, std::string& error) {
  png_image header;
  std::memset(&header, 0, sizeof header);
  header.version = PNG_IMAGE_VERSION;
  header.width = static_cast<png_uint_32>(image.width);
  header.height = static_cast<png_uint_32>(image.height);
  header.format = PNG_FORMAT_RGBA;
  // Stride 0 means tightly packed rows, so rgba must hold width * height * 4 bytes.
  if (!png_image_write_to_file(&header, path.c_str(), 0, image.rgba.data(), 0, nullptr)) {
    error = path + ": " + header.message;
    return false;
  }
  return true;
}

}  // namespace golden_png
