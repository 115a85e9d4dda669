/*
 * Fetches a plugin's thumbnail with two calls of the same function and saves it as a PNG. The
 * first call passes no buffer and yields the size; the second fills a buffer allocated from it.
 */
#include "plugin/Thumbnail.h"

#include "png/PngFile.h"
#include "shared/Errors.h"

namespace ffglhost {

Thumbnail readThumbnail(const Module& module) {
  Thumbnail thumbnail;
  GetThumbnailStruct request{0, 0, nullptr};
  if (isFail(module.call(FF_GET_THUMBNAIL, &request))) return thumbnail;
  // Checked before the allocation, so the buffer never exceeds 4096 x 4096 pixels.
  if (request.width == 0 || request.height == 0 || request.width > kLargestThumbnailSide ||
      request.height > kLargestThumbnailSide)
    throw HostError("the plugin answers FF_GET_THUMBNAIL with a size of " +
                    std::to_string(request.width) + "x" + std::to_string(request.height) +
                    ", which cannot be right");
  // The size is copied before the second call, so it agrees with the pixel buffer even if that
  // call changes the request.
  thumbnail.width = request.width;
  thumbnail.height = request.height;
  thumbnail.pixels.assign(static_cast<size_t>(request.width) * request.height, 0u);
  request.rgbaPixelBuffer = thumbnail.pixels.data();
  if (isFail(module.call(FF_GET_THUMBNAIL, &request)))
    throw HostError("the plugin failed FF_GET_THUMBNAIL when asked for the pixels");
  return thumbnail;
}

void writeThumbnail(const Thumbnail& thumbnail, const std::string& path) {
  // Each pixel is a number 0xRRGGBBAA: its bytes in memory depend on the machine, so the
  // channels are taken from the number.
  std::vector<uint8_t> rgba;
  rgba.reserve(thumbnail.pixels.size() * 4);
  // The pixel 0x11223344 is written as the bytes 11, 22, 33, 44: red, green, blue, alpha.
  for (uint32_t pixel : thumbnail.pixels)
    for (int shift : {24, 16, 8, 0}) rgba.push_back(static_cast<uint8_t>(pixel >> shift));
  std::string error;
  const pngfile::Pixels pixels{rgba.data(), static_cast<int>(thumbnail.width),
                               static_cast<int>(thumbnail.height), false};
  if (!pngfile::write(path, pixels, pngfile::Channels::Rgba, error)) throw HostError(error);
}

}  // namespace ffglhost
