/*
 * Draws a text bar over itself by returning to the start of the line, and does nothing when
 * standard error is not a terminal.
 */
#include "render/Progress.h"

#include <unistd.h>

#include <cstdio>

namespace ffglhost {

Progress::Progress(long total) : total_(total), active_(isatty(STDERR_FILENO) == 1) {}

void Progress::update(long done, double elapsed) {
  if (!active_) return;
  const auto now = std::chrono::steady_clock::now();
  // The final update skips the time limit, so the bar does end full.
  if (done < total_ && now - lastDraw_ < std::chrono::milliseconds(100)) return;
  lastDraw_ = now;
  constexpr int kWidth = 30;
  // 45 of 90 frames fill 15 places.
  const int filled = total_ > 0 ? static_cast<int>(kWidth * done / total_) : kWidth;
  char bar[kWidth + 1];
  for (int i = 0; i < kWidth; ++i) bar[i] = i < filled ? '#' : '.';
  bar[kWidth] = '\0';
  const double fps = elapsed > 0 ? done / elapsed : 0.0;
  std::fprintf(stderr, "\r[%s] %ld/%ld frames  %.1f s  %.1f fps ", bar, done, total_, elapsed, fps);
  std::fflush(stderr);
}

void Progress::finish() {
  if (!active_) return;
  std::fprintf(stderr, "\r%72s\r", "");
  std::fflush(stderr);
}

}  // namespace ffglhost
