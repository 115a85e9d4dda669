/*
 * Fetches a plugin's thumbnail in two queries, size then pixels, and writes it out as a PNG. A
 * plugin without one yields an empty Thumbnail, while a bad size or a failed second query throws.
 */
#include "plugin/Thumbnail.h"

#include "png/PngFile.h"
#include "shared/Errors.h"

namespace ffglhost {

Thumbnail readThumbnail(const Plugin& plugin) {
  Thumbnail thumbnail;
  FFUInt32 width = 0, height = 0;
  if (plugin.thumbnailSize(width, height) == FF_FAIL) return thumbnail;
  // Checked before the pixels are asked for, as the size decides how much memory they need: at
  // most 4096 x 4096 x 4 bytes, 64 MiB.
  if (width == 0 || height == 0 || width > kLargestThumbnailSide || height > kLargestThumbnailSide)
    throw HostError("the plugin answers FF_GET_THUMBNAIL with a size of " + std::to_string(width) +
                    "x" + std::to_string(height) + ", which cannot be right");
  thumbnail.width = width;
  thumbnail.height = height;
  if (plugin.thumbnailPixels(width, height, thumbnail.pixels) == FF_FAIL)
    throw HostError("the plugin failed FF_GET_THUMBNAIL when asked for the pixels");
  return thumbnail;
}

void writeThumbnail(const Thumbnail& thumbnail, const std::string& path) {
  // Each pixel is a number 0xRRGGBBAA: its bytes in memory depend on the machine, so the
  // channels are taken from the number.
  std::vector<uint8_t> rgba;
  rgba.reserve(thumbnail.pixels.size() * 4);
  // The cast keeps the low eight bits after each shift, so 0x11223344 is written as 11 22 33 44.
  for (uint32_t pixel : thumbnail.pixels)
    for (int shift : {24, 16, 8, 0}) rgba.push_back(static_cast<uint8_t>(pixel >> shift));
  std::string error;
  const pngfile::Pixels pixels{rgba.data(), static_cast<int>(thumbnail.width),
                               static_cast<int>(thumbnail.height), false};
  if (!pngfile::write(path, pixels, pngfile::Channels::Rgba, error)) throw HostError(error);
}

}  // namespace ffglhost
