#include "render/VideoPipe.h"

#include <cstdio>
#include <vector>

namespace ffglhost {

namespace {

// The arguments that read raw RGBA frames from standard input.
std::vector<std::string> rawInput(int width, int height, double fps) {
  return {"-f",         "rawvideo",
          "-pix_fmt",   "rgba",
          "-s",         std::to_string(width) + "x" + std::to_string(height),
          "-framerate", std::to_string(fps),
          "-i",         "pipe:0"};
}

// The H.264 encoding, and its MP4's index at the front.
std::vector<std::string> videoEncoding() {
  // GL rows come bottom first: ffmpeg flips them. H.264 in 4:2:0 needs even sizes: pad by one.
  return {"-vf",       "vflip,pad=ceil(iw/2)*2:ceil(ih/2)*2",
          "-c:v",      "libx264",
          "-preset",   "veryfast",
          "-crf",      "18",
          "-pix_fmt",  "yuv420p",
          "-movflags", "+faststart"};
}

void append(std::vector<std::string>& to, const std::vector<std::string>& more) {
  to.insert(to.end(), more.begin(), more.end());
}

}  // namespace

VideoPipe::VideoPipe(const std::string& ffmpeg, const std::string& outputPath,
                     const std::string& logPath, int width, int height, double fps,
                     size_t queueFrames)
    : logPath_(logPath), queue_(queueFrames) {
  std::vector<std::string> arguments = {ffmpeg, "-hide_banner", "-loglevel", "error", "-y"};
  append(arguments, rawInput(width, height, fps));
  append(arguments, videoEncoding());
  arguments.push_back(outputPath);
  start(ffmpeg, std::move(arguments), logPath);
}

VideoPipe::VideoPipe(const std::string& ffmpeg, const std::string& outputPath,
                     const std::string& logPath, int width, int height, double fps,
                     size_t queueFrames, const std::string& audioPath, long frames)
    : logPath_(logPath), queue_(queueFrames) {
  char duration[32];
  std::snprintf(duration, sizeof duration, "%.6f", frames / fps);
  std::vector<std::string> arguments = {ffmpeg, "-hide_banner", "-loglevel", "error", "-y"};
  append(arguments, rawInput(width, height, fps));
  // "file:" keeps a name that starts with a dash or names a protocol a plain file.
  append(arguments, {"-i", "file:" + audioPath, "-map", "0:v", "-map", "1:a"});
  append(arguments, videoEncoding());
  // Both streams start at 0; the sound is padded with silence and both are cut at the frames'
  // length, so that neither outlasts the other.
  append(arguments, {"-c:a", "aac", "-b:a", "192k", "-af", "apad", "-t", duration});
  arguments.push_back(outputPath);
  start(ffmpeg, std::move(arguments), logPath);
}

VideoPipe::~VideoPipe() {
  if (!finished_) finish();
}

void VideoPipe::push(SharedFrame frame) {
  // A dead encoder must not stall the render: its frames are dropped.
  if (!broken_) queue_.push(std::move(frame));
}

void VideoPipe::writeFrames() {
  SharedFrame frame;
  while (queue_.pop(frame)) {
    if (broken_) continue;
    if (!writeBytes(frame->pixels.data(), frame->pixels.size())) broken_ = true;
    frame.reset();
  }
}

std::string VideoPipe::finish() {
  finished_ = true;
  queue_.close();
  if (writer_.joinable()) writer_.join();
  closeInput();
  const std::string problem = waitForEncoder();
  if (problem.empty() && !broken_) return "";
  return (problem.empty() ? "ffmpeg exited with status 0" : problem) + " (its messages are in " +
         logPath_ + ")";
}

}  // namespace ffglhost
