// An FFGL 2 plugin's thumbnail (FF_GET_THUMBNAIL), asked for in the host's two steps (the size,
// then the pixels into a buffer of that size) and written as a PNG file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "plugin/Driver.h"

namespace ffglhost {

struct Thumbnail {
  FFUInt32 width = 0;            // pixels; 0 when the plugin has no thumbnail
  FFUInt32 height = 0;           // pixels
  std::vector<uint32_t> pixels;  // top row first, each 0xRRGGBBAA as a number
  bool empty() const { return width == 0 || height == 0; }
};

constexpr FFUInt32 kLargestThumbnailSide = 4096;  // pixels; anything larger cannot be meant

// Reads the thumbnail; an answer of FF_FAIL to the first step means none (the host draws its
// own). Throws HostError for a size that cannot be right or a refused second step.
Thumbnail readThumbnail(const Plugin& plugin);

// Writes it as an RGBA PNG; throws HostError when the file cannot be written.
void writeThumbnail(const Thumbnail& thumbnail, const std::string& path);

}  // namespace ffglhost
