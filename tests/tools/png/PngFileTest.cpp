// PNG files: what is written decodes to the same picture top row first, in either channel set and
// row order; the file is laid out as PNG readers expect (signature, header, chunk checksums); and
// what cannot be done is said, not crashed on.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "png/PngFile.h"

namespace {

using pngfile::Channels;

// An RGBA picture whose every byte tells its row, column and channel apart.
std::vector<uint8_t> pattern(int width, int height) {
  // The sides are widened before they are multiplied, so the product is not computed in int.
  std::vector<uint8_t> rgba(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
  // The cast keeps the value modulo 256. With i * 7 alone the bytes would repeat every 256, so
  // bytes 0 and 256 would both be 0; i / 251 adds 1 at byte 256 and makes it 1.
  for (size_t i = 0; i < rgba.size(); ++i) rgba[i] = static_cast<uint8_t>(i * 7 + i / 251);
  return rgba;
}

// PNG stores its integers with the highest byte first, so 00 00 00 0D reads as 13. The caller
// makes sure that four bytes exist from at onwards.
uint32_t bigEndian(const std::vector<uint8_t>& data, size_t at) {
  return (uint32_t{data[at]} << 24) | (uint32_t{data[at + 1]} << 16) |
         (uint32_t{data[at + 2]} << 8) | uint32_t{data[at + 3]};
}

// CRC-32 as PNG chunks carry it, to check the file without trusting the reader, which skips it.
uint32_t crc32(const uint8_t* data, size_t size) {
  uint32_t crc = 0xFFFFFFFFu;
  for (size_t i = 0; i < size; ++i) {
    crc ^= data[i];
    // 0u - (crc & 1u) is all ones when the low bit is set and zero otherwise, so the polynomial is
    // applied only when a 1 is shifted out.
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  // The final complement is part of the checksum. The four bytes "IEND" alone give 0xAE426082, the
  // value that ends an ordinary PNG file.
  return ~crc;
}

struct Layout {
  const char* label;
  bool bottomUp;
  Channels channels;
};

const Layout kLayouts[] = {
    {"bottom row first, RGBA", true, Channels::Rgba},
    {"bottom row first, RGB", true, Channels::Rgb},
    {"top row first, RGBA", false, Channels::Rgba},
    {"top row first, RGB", false, Channels::Rgb},
};

TEST(PngFile, DecodesToTheSamePictureTopRowFirst) {
  // The sides differ so that a swapped width and height cannot go unnoticed.
  const int width = 300, height = 250;
  const std::vector<uint8_t> rgba = pattern(width, height);
  for (const Layout& layout : kLayouts) {
    SCOPED_TRACE(layout.label);
    const std::vector<uint8_t> file =
        pngfile::encode({rgba.data(), width, height, layout.bottomUp}, layout.channels);
    pngfile::Image image;
    std::string error;
    ASSERT_TRUE(pngfile::decode(file.data(), file.size(), image, error)) << error;
    ASSERT_EQ(image.width, width);
    ASSERT_EQ(image.height, height);
    for (int y = 0; y < height; ++y) {
      // The decoded picture has its top row first. For a bottom-up source of height 250, decoded
      // row 0 must therefore match source row 249.
      const int row = layout.bottomUp ? height - 1 - y : y;
      for (int x = 0; x < width; ++x) {
        const uint8_t* want = &rgba[(static_cast<size_t>(row) * width + x) * 4];
        const uint8_t* got = &image.rgba[(static_cast<size_t>(y) * width + x) * 4];
        for (int c = 0; c < 3; ++c)
          ASSERT_EQ(got[c], want[c]) << x << ", " << y << " channel " << c;
        // An RGB file carries no alpha, and the decoder fills it in as 255. The decoded image has
        // four bytes a pixel in both cases.
        ASSERT_EQ(got[3], layout.channels == Channels::Rgba ? want[3] : 255) << x << ", " << y;
      }
    }
  }
}

TEST(PngFile, HasTheSignatureAHeaderForItsChannelsAndSoundChunks) {
  const std::vector<uint8_t> rgba = pattern(3, 2);
  for (const Layout& layout : kLayouts) {
    SCOPED_TRACE(layout.label);
    const std::vector<uint8_t> file =
        pngfile::encode({rgba.data(), 3, 2, layout.bottomUp}, layout.channels);
    // 8 bytes of signature, 25 of header chunk (12 of framing and 13 of data) and 12 of an empty
    // end chunk make 45. A longer file has room for image data, and the fixed offsets read below
    // lie inside it.
    ASSERT_GT(file.size(), 8u + 25u + 12u);
    EXPECT_EQ(std::memcmp(file.data(), "\x89PNG\r\n\x1a\n", 8), 0);
    EXPECT_EQ(bigEndian(file, 8), 13u);
    EXPECT_EQ(std::memcmp(file.data() + 12, "IHDR", 4), 0);
    EXPECT_EQ(bigEndian(file, 16), 3u);                              // width
    EXPECT_EQ(bigEndian(file, 20), 2u);                              // height
    EXPECT_EQ(file[24], 8);                                          // bits a channel
    EXPECT_EQ(file[25], layout.channels == Channels::Rgba ? 6 : 2);  // RGBA or RGB
    EXPECT_EQ(file[28], 0);                                          // not interlaced
    std::vector<std::string> chunks;
    size_t at = 8;
    // A chunk takes at least 12 bytes: 4 of length, 4 of type and 4 of checksum.
    while (at + 12 <= file.size()) {
      const uint32_t length = bigEndian(file, at);
      // Fatal, because the name and checksum reads below rely on the whole chunk lying inside the
      // file.
      ASSERT_LE(at + 12 + length, file.size());
      chunks.emplace_back(reinterpret_cast<const char*>(&file[at + 4]), 4);
      // The checksum covers the type and the data but not the length field, hence the start at + 4
      // and the size length + 4. For the header at 8 with length 13, the stored checksum is at 29
      // and the next chunk begins at 33.
      EXPECT_EQ(bigEndian(file, at + 8 + length), crc32(&file[at + 4], length + 4))
          << chunks.back();
      at += 12 + length;
    }
    // Stray bytes after the last chunk would leave at short of the file's size.
    EXPECT_EQ(at, file.size());
    ASSERT_GE(chunks.size(), 3u);
    EXPECT_EQ(chunks.front(), "IHDR");
    EXPECT_EQ(chunks[1], "IDAT");
    EXPECT_EQ(chunks.back(), "IEND");
  }
}

TEST(PngFile, IsWrittenAndReadBackAsAFile) {
  const std::filesystem::path path =
      std::filesystem::temp_directory_path() / "sparkfall-png-file-test.png";
  const std::vector<uint8_t> rgba = pattern(17, 5);
  std::string error;
  ASSERT_TRUE(pngfile::write(path.string(), {rgba.data(), 17, 5, false}, Channels::Rgba, error))
      << error;
  pngfile::Image image;
  // Not fatal, so that the file is removed even when reading it fails.
  EXPECT_TRUE(pngfile::read(path.string(), image, error)) << error;
  std::filesystem::remove(path);
  EXPECT_EQ(image.width, 17);
  EXPECT_EQ(image.height, 5);
  EXPECT_EQ(image.rgba, rgba);
}

TEST(PngFile, SaysWhatItCannotDo) {
  const std::vector<uint8_t> rgba = pattern(4, 4);
  // The folder is not created, so opening the file fails for writing and for reading alike.
  const std::string nowhere =
      (std::filesystem::temp_directory_path() / "sparkfall-no-such-folder" / "frame.png").string();
  std::string error;
  EXPECT_FALSE(pngfile::write(nowhere, {rgba.data(), 4, 4, false}, Channels::Rgb, error));
  // rfind with position 0 tests for a prefix. The reason after the colon is left open because its
  // wording depends on the system.
  EXPECT_EQ(error.rfind("cannot write " + nowhere + ": ", 0), 0u) << error;

  pngfile::Image image;
  EXPECT_FALSE(pngfile::read(nowhere, image, error));
  EXPECT_EQ(error.rfind("cannot read " + nowhere + ": ", 0), 0u) << error;

  // At 12 bytes this is longer than the 8-byte signature, so its content is wrong and not merely
  // cut short.
  const uint8_t notPng[] = {'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0, 0, 0};
  // The failed read above left its message here, which would satisfy the check for a non-empty
  // error below.
  error.clear();
  EXPECT_FALSE(pngfile::decode(notPng, sizeof notPng, image, error));
  EXPECT_FALSE(error.empty());

  // The last picture claims 65536 by 32768 pixels, which is 2^31 pixels or 2^33 bytes of RGBA,
  // while the buffer holds only 64 bytes. The encoder has to refuse it from the sizes alone,
  // before it reads a pixel.
  const struct {
    const char* label;
    pngfile::Pixels pixels;
  } nothing[] = {
      {"no pixels", {nullptr, 4, 4, false}},
      {"no width", {rgba.data(), 0, 4, false}},
      {"no height", {rgba.data(), 4, 0, false}},
      {"negative size", {rgba.data(), -4, 4, false}},
      {"too large for the encoder", {rgba.data(), 1 << 16, 1 << 15, false}},
  };
  for (const auto& picture : nothing) {
    // An empty result is how encode reports failure, as it has no error text to fill in.
    EXPECT_TRUE(pngfile::encode(picture.pixels, Channels::Rgba).empty()) << picture.label;
    EXPECT_FALSE(pngfile::write(nowhere, picture.pixels, Channels::Rgba, error)) << picture.label;
  }
}

}  // namespace
