/*
 * Builds one image out of evenly spaced frames of a render. The constructor fixes the grid, the
 * thumbnail size and the frame of each cell, so wants() can read that list without the lock. add()
 * scales a frame into a buffer of its own, then pastes it into the shared sheet under the mutex
 * that write() takes too. Frames may come in any order.
 */
#include "render/ContactSheet.h"

#include <algorithm>
#include <cmath>

#include "png/PngFile.h"
#include "shared/Errors.h"

namespace ffglhost {

ContactSheet::ContactSheet(long frameCount, int width, int height, int columns, int rows,
                           int thumbWidth)
    : width_(width), height_(height) {
  // A short render shrinks the grid: 5 frames on 4 x 3 give 5 cells, so 4 columns and 2 rows.
  const long cells = std::max(1L, std::min<long>(frameCount, static_cast<long>(columns) * rows));
  columns_ = static_cast<int>(std::min<long>(columns, cells));
  rows_ = static_cast<int>((cells + columns_ - 1) / columns_);
  const double scale = std::min(1.0, static_cast<double>(thumbWidth) / width);
  thumbWidth_ = std::max(1, static_cast<int>(std::lround(width * scale)));
  thumbHeight_ = std::max(1, static_cast<int>(std::lround(height * scale)));
  // Gaps also run along the outer edges: twelve 320 x 180 thumbnails in 4 columns need 1320 x 572
  // pixels.
  sheetWidth_ = columns_ * thumbWidth_ + (columns_ + 1) * kGap;
  sheetHeight_ = rows_ * thumbHeight_ + (rows_ + 1) * kGap;
  // 100 frames in 12 cells give frames 0, 9, 18 and so on up to 99. A single cell takes frame 0,
  // since the formula would divide by zero.
  for (long cell = 0; cell < cells; ++cell)
    frames_.push_back(cells == 1 ? 0
                                 : std::lround(static_cast<double>(cell) * (frameCount - 1) /
                                               static_cast<double>(cells - 1)));
  sheet_.assign(static_cast<size_t>(sheetWidth_) * sheetHeight_ * 4, 24);
  for (size_t i = 3; i < sheet_.size(); i += 4) sheet_[i] = 255;
}

bool ContactSheet::wants(long frame) const {
  return std::find(frames_.begin(), frames_.end(), frame) != frames_.end();
}

void ContactSheet::add(long frame, const uint8_t* pixels) {
  // Every thumbnail pixel is halfway between the mean and the brightest of the source pixels it
  // covers: a plain mean would dim single-pixel sparks on a dark sky to nothing.
  std::vector<uint8_t> thumb(static_cast<size_t>(thumbWidth_) * thumbHeight_ * 4);
  for (int ty = 0; ty < thumbHeight_; ++ty) {
    const int y0 = ty * height_ / thumbHeight_;
    const int y1 = std::max(y0 + 1, (ty + 1) * height_ / thumbHeight_);
    for (int tx = 0; tx < thumbWidth_; ++tx) {
      const int x0 = tx * width_ / thumbWidth_;
      const int x1 = std::max(x0 + 1, (tx + 1) * width_ / thumbWidth_);
      unsigned sum[3] = {0, 0, 0};
      unsigned brightest[3] = {0, 0, 0};
      for (int y = y0; y < y1; ++y) {
        // Rows arrive bottom first; the sheet is top first.
        const uint8_t* row = pixels + static_cast<size_t>(height_ - 1 - y) * width_ * 4;
        for (int x = x0; x < x1; ++x)
          for (int c = 0; c < 3; ++c) {
            sum[c] += row[x * 4 + c];
            brightest[c] = std::max<unsigned>(brightest[c], row[x * 4 + c]);
          }
      }
      // With 36 source pixels, one of 255 and the rest black, the rounded mean is 7 and the result
      // (7 + 255 + 1) / 2 = 131.
      const unsigned count = static_cast<unsigned>((y1 - y0) * (x1 - x0));
      uint8_t* out = &thumb[(static_cast<size_t>(ty) * thumbWidth_ + tx) * 4];
      for (int c = 0; c < 3; ++c)
        out[c] = static_cast<uint8_t>(((sum[c] + count / 2) / count + brightest[c] + 1) / 2);
      out[3] = 255;
    }
  }
  // Scaling is done by now, so threads hold each other up only for the copy.
  std::lock_guard<std::mutex> lock(mutex_);
  for (size_t cell = 0; cell < frames_.size(); ++cell) {
    if (frames_[cell] != frame) continue;
    const int left = kGap + static_cast<int>(cell % columns_) * (thumbWidth_ + kGap);
    const int top = kGap + static_cast<int>(cell / columns_) * (thumbHeight_ + kGap);
    for (int ty = 0; ty < thumbHeight_; ++ty)
      std::copy_n(&thumb[static_cast<size_t>(ty) * thumbWidth_ * 4], thumbWidth_ * 4,
                  &sheet_[(static_cast<size_t>(top + ty) * sheetWidth_ + left) * 4]);
  }
}

void ContactSheet::write(const std::string& path) const {
  std::lock_guard<std::mutex> lock(mutex_);
  std::string error;
  if (!pngfile::write(path, {sheet_.data(), sheetWidth_, sheetHeight_, false},
                      pngfile::Channels::Rgb, error))
    throw HostError(error);
}

}  // namespace ffglhost
