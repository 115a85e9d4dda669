// A one-line progress bar on standard error, drawn only when standard error is a terminal.
#pragma once

#include <chrono>

namespace ffglhost {

class Progress {
 public:
  explicit Progress(long total);  // total frames
  // Redraws the bar (at most ten times a second): frames done, seconds of the run so far.
  void update(long done, double elapsed);
  void finish();  // clears the line

 private:
  long total_;
  bool active_;
  std::chrono::steady_clock::time_point lastDraw_{};
};

}  // namespace ffglhost
