// The PNG writer of win-render: its checksums against published check values, the layout of its
// stored deflate blocks, and (where libpng exists) a full decode of what it writes.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "PngWriter.h"

#if SPARKFALL_HAVE_LIBPNG
#include <png.h>
#endif

namespace {

const uint8_t* bytes(const char* text) { return reinterpret_cast<const uint8_t*>(text); }

uint32_t bigEndian(const std::vector<uint8_t>& data, size_t at) {
  return (uint32_t{data[at]} << 24) | (uint32_t{data[at + 1]} << 16) |
         (uint32_t{data[at + 2]} << 8) | uint32_t{data[at + 3]};
}

// A bottom-up RGBA image whose every byte tells its row, column and channel apart.
std::vector<uint8_t> pattern(int width, int height) {
  std::vector<uint8_t> rgba(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
  for (size_t i = 0; i < rgba.size(); ++i) rgba[i] = static_cast<uint8_t>(i * 7 + i / 251);
  return rgba;
}

}  // namespace

TEST(PngChecksums, MatchTheirCheckValues) {
  EXPECT_EQ(winrender::crc32(bytes("123456789"), 9), 0xCBF43926u);
  EXPECT_EQ(winrender::adler32(bytes("Wikipedia"), 9), 0x11E60398u);
  EXPECT_EQ(winrender::crc32(nullptr, 0), 0u);
  EXPECT_EQ(winrender::adler32(nullptr, 0), 1u);
}

TEST(PngChecksums, CrcCanBeComputedInPieces) {
  const uint32_t first = winrender::crc32(bytes("12345"), 5);
  EXPECT_EQ(winrender::crc32(bytes("6789"), 4, first), 0xCBF43926u);
}

TEST(PngWriter, WritesSignatureHeaderAndEnd) {
  const std::vector<uint8_t> rgba = pattern(3, 2);
  const std::vector<uint8_t> png = winrender::encodePng(3, 2, rgba.data(), true);
  ASSERT_GT(png.size(), 8u + 25u + 12u);
  EXPECT_EQ(std::memcmp(png.data(), "\x89PNG\r\n\x1a\n", 8), 0);
  EXPECT_EQ(bigEndian(png, 8), 13u);
  EXPECT_EQ(std::memcmp(png.data() + 12, "IHDR", 4), 0);
  EXPECT_EQ(bigEndian(png, 16), 3u);
  EXPECT_EQ(bigEndian(png, 20), 2u);
  EXPECT_EQ(png[24], 8);  // bits a channel
  EXPECT_EQ(png[25], 6);  // RGBA
  EXPECT_EQ(bigEndian(png, 29), winrender::crc32(png.data() + 12, 17));
  EXPECT_EQ(std::memcmp(png.data() + png.size() - 8, "IEND", 4), 0);
  EXPECT_EQ(winrender::encodePng(3, 2, rgba.data(), false)[25], 2);  // RGB
}

TEST(PngWriter, SplitsLargeImagesIntoFullStoredBlocks) {
  // 200 x 100 RGBA rows with their filter bytes: 80,100 bytes, so one full block and one short.
  const std::vector<uint8_t> rgba = pattern(200, 100);
  const std::vector<uint8_t> png = winrender::encodePng(200, 100, rgba.data(), true);
  const size_t idat = 8 + 25;
  ASSERT_EQ(std::memcmp(png.data() + idat + 4, "IDAT", 4), 0);
  const size_t stream = idat + 8;
  EXPECT_EQ(png[stream], 0x78);
  EXPECT_EQ((png[stream] * 256 + png[stream + 1]) % 31, 0);  // zlib header check
  const size_t first = stream + 2;
  EXPECT_EQ(png[first], 0);  // not the last block, stored
  EXPECT_EQ(png[first + 1] | png[first + 2] << 8, 65535);
  EXPECT_EQ(png[first + 3] | png[first + 4] << 8, 0);  // the length's complement
  const size_t second = first + 5 + 65535;
  EXPECT_EQ(png[second], 1);  // the last block
  EXPECT_EQ(png[second + 1] | png[second + 2] << 8, 80100 - 65535);
  EXPECT_EQ(bigEndian(png, idat), 2 + 5 + 65535 + 5 + (80100 - 65535) + 4);
}

#if SPARKFALL_HAVE_LIBPNG
TEST(PngWriter, DecodesToTheSameImageTopRowFirst) {
  const int width = 300, height = 250;  // more than one stored block
  const std::vector<uint8_t> rgba = pattern(width, height);
  for (bool keepAlpha : {true, false}) {
    const std::vector<uint8_t> png = winrender::encodePng(width, height, rgba.data(), keepAlpha);
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_memory(&image, png.data(), png.size())) << image.message;
    image.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> decoded(PNG_IMAGE_SIZE(image));
    ASSERT_TRUE(png_image_finish_read(&image, nullptr, decoded.data(), 0, nullptr))
        << image.message;
    ASSERT_EQ(image.width, static_cast<png_uint_32>(width));
    ASSERT_EQ(image.height, static_cast<png_uint_32>(height));
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        const uint8_t* want = &rgba[(static_cast<size_t>(height - 1 - y) * width + x) * 4];
        const uint8_t* got = &decoded[(static_cast<size_t>(y) * width + x) * 4];
        for (int c = 0; c < 3; ++c)
          ASSERT_EQ(got[c], want[c]) << x << ", " << y << " channel " << c;
        ASSERT_EQ(got[3], keepAlpha ? want[3] : 255) << x << ", " << y;
      }
    }
  }
}
#endif
