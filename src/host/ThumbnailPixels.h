// The FFGL 2 module's thumbnail: a frame of the show, compiled in so the module reads nothing
// from disk.
#pragma once

#include <cstdint>

constexpr uint32_t THUMBNAIL_WIDTH = 160;   // pixels
constexpr uint32_t THUMBNAIL_HEIGHT = 120;  // pixels

// Rows from the top, each pixel a u32 0xRRGGBBAA (so the bytes in memory follow the machine's
// byte order). Defined in ThumbnailPixels.cpp, which the build writes from the image
// ThumbnailPixels.pam beside this header; tools/make-thumbnail.py makes the image.
extern const uint32_t thumbnailPixels[THUMBNAIL_WIDTH * THUMBNAIL_HEIGHT];
