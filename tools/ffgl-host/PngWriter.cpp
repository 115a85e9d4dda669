/*
 * Writes one 8-bit PNG through libpng, row by row from RGBA memory, flipping the rows and dropping
 * alpha as asked. libpng reports failure by a long jump, which writePng turns into a HostError
 * once the libpng structures are freed.
 */
#include "PngWriter.h"

#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "Errors.h"

namespace ffglhost {
namespace {

struct FileCloser {
  void operator()(FILE* file) const {
    if (file) std::fclose(file);
  }
};

// Must not return to libpng. The message is copied into writePng's string before the jump, so it
// is still there when the exception is built.
[[noreturn]] void onPngError(png_structp png, png_const_charp message) {
  auto* reason = static_cast<std::string*>(png_get_error_ptr(png));
  if (reason) *reason = message;
  png_longjmp(png, 1);
}

void onPngWarning(png_structp, png_const_charp) {}

}  // namespace

void writePng(const std::string& path, const PngImage& image, bool keepAlpha, int level) {
  std::unique_ptr<FILE, FileCloser> file(std::fopen(path.c_str(), "wb"));
  if (!file) throw HostError("cannot write " + path + ": " + std::strerror(errno));

  std::string reason;
  png_structp png =
      png_create_write_struct(PNG_LIBPNG_VER_STRING, &reason, onPngError, onPngWarning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    // Also reached when png itself is null, which libpng's destroy call accepts.
    png_destroy_write_struct(&png, nullptr);
    throw HostError("cannot write " + path + ": libpng is out of memory");
  }
  const int channels = keepAlpha ? 4 : 3;
  // Allocated before setjmp, so a jump back does not skip its destructor.
  std::vector<uint8_t> row(static_cast<size_t>(image.width) * channels);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    throw HostError("cannot write " + path + ": " + reason);
  }
  png_init_io(png, file.get());
  png_set_IHDR(png, info, static_cast<png_uint_32>(image.width),
               static_cast<png_uint_32>(image.height), 8,
               keepAlpha ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_compression_level(png, level);
  // The "sub" filter alone costs little and still halves the size of dark frames.
  png_set_filter(png, 0, PNG_FILTER_SUB);
  png_write_info(png, info);
  const size_t stride = static_cast<size_t>(image.width) * 4;
  for (int y = 0; y < image.height; ++y) {
    // With height 3 and bottomUp, output row 0 reads source row 2.
    const int source = image.bottomUp ? image.height - 1 - y : y;
    const uint8_t* in = image.pixels + stride * static_cast<size_t>(source);
    if (keepAlpha) {
      std::memcpy(row.data(), in, stride);
    } else {
      uint8_t* out = row.data();
      for (int x = 0; x < image.width; ++x, in += 4, out += 3) {
        out[0] = in[0];
        out[1] = in[1];
        out[2] = in[2];
      }
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  // Buffered bytes may fail to reach the disk until now, so a full disk can first show here; the
  // closer ignores fclose's result.
  if (std::fflush(file.get()) != 0 || std::ferror(file.get()))
    throw HostError("cannot write " + path + ": " + std::strerror(errno));
}

}  // namespace ffglhost
