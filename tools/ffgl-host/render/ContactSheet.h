// A contact sheet: evenly spaced frames of a render, scaled down into a grid on one PNG.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace ffglhost {

class ContactSheet {
 public:
  // For a render of `frameCount` frames of width x height pixels: up to columns x rows
  // thumbnails, the first and the last frame among them, each at most `thumbWidth` pixels wide.
  ContactSheet(long frameCount, int width, int height, int columns = 4, int rows = 3,
               int thumbWidth = 320);

  bool wants(long frame) const;  // is this frame (0-based) on the sheet?
  // Scales the frame (RGBA, bottom row first) into its cell. Safe from several threads.
  void add(long frame, const uint8_t* pixels);
  // Writes the sheet; cells whose frame never came stay background. Throws HostError.
  void write(const std::string& path) const;

  int sheetWidth() const { return sheetWidth_; }    // pixels
  int sheetHeight() const { return sheetHeight_; }  // pixels

 private:
  static constexpr int kGap = 8;  // pixels between and around cells
  int width_, height_;
  int columns_, rows_;
  int thumbWidth_, thumbHeight_;
  int sheetWidth_, sheetHeight_;
  std::vector<long> frames_;    // the chosen frame of each cell
  std::vector<uint8_t> sheet_;  // RGBA, top row first
  mutable std::mutex mutex_;
};

}  // namespace ffglhost
