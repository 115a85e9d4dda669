/*
 * Builds a PNG in memory and, on request, writes it to disk. encodePng flips the pixels into
 * top-down rows, storedZlib wraps those in a zlib stream, and putChunk frames each part with its
 * length and checksum. Numbers go out high byte first, except the block lengths inside the deflate
 * data, which go low byte first.
 */
#include "PngWriter.h"

#include <cstdio>

namespace winrender {
namespace {

constexpr size_t STORED_BLOCK_MAX = 65535;  // largest payload of one stored deflate block

void putBigEndian(std::vector<uint8_t>& out, uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(value >> shift));
}

void putChunk(std::vector<uint8_t>& out, const char type[4], const std::vector<uint8_t>& data) {
  putBigEndian(out, static_cast<uint32_t>(data.size()));
  // Kept as an index, since the inserts below may reallocate the vector and would invalidate a
  // pointer.
  const size_t typeStart = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  // The checksum covers the type and the data, not the length.
  putBigEndian(out, crc32(out.data() + typeStart, out.size() - typeStart));
}

// A zlib stream (RFC 1950) of stored deflate blocks (RFC 1951, block type 0).
std::vector<uint8_t> storedZlib(const std::vector<uint8_t>& raw) {
  std::vector<uint8_t> out = {0x78, 0x01};  // deflate, 32 KiB window; header check bits fit
  size_t offset = 0;
  // The body runs at least once, so empty input still yields the final block the stream must have.
  // 150000 bytes become blocks of 65535, 65535 and 18930.
  do {
    const size_t length =
        raw.size() - offset < STORED_BLOCK_MAX ? raw.size() - offset : STORED_BLOCK_MAX;
    const bool last = offset + length == raw.size();
    // Bit 0 marks the last block and the next two bits are type 0; the rest pads to the byte
    // boundary where a stored block's length starts.
    out.push_back(last ? 1 : 0);
    const uint16_t len = static_cast<uint16_t>(length);
    // The complement lets a reader check the length: 18930 is 0x49F2, its complement 0xB60D,
    // written F2 49 0D B6.
    const uint16_t nlen = static_cast<uint16_t>(~len);
    out.push_back(static_cast<uint8_t>(len));
    out.push_back(static_cast<uint8_t>(len >> 8));
    out.push_back(static_cast<uint8_t>(nlen));
    out.push_back(static_cast<uint8_t>(nlen >> 8));
    out.insert(out.end(), raw.begin() + static_cast<std::ptrdiff_t>(offset),
               raw.begin() + static_cast<std::ptrdiff_t>(offset + length));
    offset += length;
  } while (offset < raw.size());
  putBigEndian(out, adler32(raw.data(), raw.size()));
  return out;
}

}  // namespace

// Inverting on entry undoes the inversion on return, so passing an earlier result as crc continues
// that checksum over further data.
uint32_t crc32(const uint8_t* data, size_t size, uint32_t crc) {
  crc = ~crc;
  for (size_t i = 0; i < size; ++i) {
    crc ^= data[i];
    // The subtraction gives a mask of all ones when the low bit is set and zero otherwise, so the
    // polynomial is applied without a branch.
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

// Reducing at each step keeps both sums below 65521, so each fits its 16-bit half. The single byte
// 97 gives 0x00620062; no bytes give 1.
uint32_t adler32(const uint8_t* data, size_t size) {
  constexpr uint32_t MOD = 65521;
  uint32_t a = 1, b = 0;
  for (size_t i = 0; i < size; ++i) {
    a = (a + data[i]) % MOD;
    b = (b + a) % MOD;
  }
  return (b << 16) | a;
}

// The buffer must hold width * height * 4 bytes with no padding between rows, whatever keepAlpha
// says; without it the alpha byte is dropped, not blended in.
std::vector<uint8_t> encodePng(int width, int height, const uint8_t* rgbaBottomUp, bool keepAlpha) {
  const size_t channels = keepAlpha ? 4 : 3;
  const size_t pixelsPerRow = static_cast<size_t>(width);
  // Each row is preceded by its filter type, 0 (none).
  std::vector<uint8_t> raw;
  raw.reserve((pixelsPerRow * channels + 1) * static_cast<size_t>(height));
  for (int row = height - 1; row >= 0; --row) {
    raw.push_back(0);
    const uint8_t* pixel = rgbaBottomUp + pixelsPerRow * 4 * static_cast<size_t>(row);
    for (size_t x = 0; x < pixelsPerRow; ++x, pixel += 4)
      raw.insert(raw.end(), pixel, pixel + channels);
  }

  std::vector<uint8_t> header;
  putBigEndian(header, static_cast<uint32_t>(width));
  putBigEndian(header, static_cast<uint32_t>(height));
  // 8 bits a channel, colour type 6 (RGBA) or 2 (RGB), deflate, adaptive filtering, no interlace.
  header.insert(header.end(), {8, static_cast<uint8_t>(keepAlpha ? 6 : 2), 0, 0, 0});

  std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  putChunk(png, "IHDR", header);
  putChunk(png, "IDAT", storedZlib(raw));
  putChunk(png, "IEND", {});
  return png;
}

bool writePng(const std::string& path, int width, int height, const uint8_t* rgbaBottomUp,
              bool keepAlpha) {
  const std::vector<uint8_t> png = encodePng(width, height, rgbaBottomUp, keepAlpha);
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  const bool written = std::fwrite(png.data(), 1, png.size(), file) == png.size();
  // fclose comes first so that the file is closed even after a short write, and its result counts
  // because buffered bytes may fail only then. A failure can leave a partial file behind.
  return std::fclose(file) == 0 && written;
}

}  // namespace winrender
