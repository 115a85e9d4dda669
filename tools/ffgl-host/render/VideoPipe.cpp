#include "render/VideoPipe.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "shared/Errors.h"

extern char** environ;

namespace ffglhost {

std::string findOnPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  if (!path) return "";
  std::string folders = path;
  size_t start = 0;
  while (start <= folders.size()) {
    size_t end = folders.find(':', start);
    if (end == std::string::npos) end = folders.size();
    std::string folder = folders.substr(start, end - start);
    if (folder.empty()) folder = ".";
    const std::string candidate = folder + "/" + program;
    struct stat info {};
    if (stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
        access(candidate.c_str(), X_OK) == 0)
      return candidate;
    start = end + 1;
  }
  return "";
}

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

void VideoPipe::start(const std::string& ffmpeg, std::vector<std::string> arguments,
                      const std::string& logPath) {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0)
    throw HostError(std::string("cannot start ffmpeg: ") + std::strerror(errno));
  std::vector<char*> argv;
  for (auto& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);

  // Opened before the fork: between fork and exec only async-signal-safe calls are allowed.
  const int log = open(logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (log < 0) {
    close(fds[0]);
    close(fds[1]);
    throw HostError("cannot write " + logPath + ": " + std::strerror(errno));
  }
  child_ = fork();
  if (child_ == 0) {
    // The encoder yields to the render loop, whose pace is the show's.
    setpriority(PRIO_PROCESS, 0, 10);
    dup2(fds[0], STDIN_FILENO);
    dup2(log, STDOUT_FILENO);
    dup2(log, STDERR_FILENO);
    execve(ffmpeg.c_str(), argv.data(), environ);
    _exit(127);
  }
  const int forkError = errno;
  close(fds[0]);
  close(log);
  if (child_ < 0) {
    close(fds[1]);
    throw HostError("cannot start " + ffmpeg + ": " + std::strerror(forkError));
  }
  pipe_ = fds[1];
  writer_ = std::thread(&VideoPipe::writeFrames, this);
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
    const uint8_t* data = frame->pixels.data();
    size_t left = frame->pixels.size();
    while (left > 0) {
      const ssize_t written = write(pipe_, data, left);
      if (written < 0 && errno == EINTR) continue;
      if (written <= 0) {
        broken_ = true;
        break;
      }
      data += written;
      left -= static_cast<size_t>(written);
    }
    frame.reset();
  }
}

std::string VideoPipe::finish() {
  finished_ = true;
  queue_.close();
  if (writer_.joinable()) writer_.join();
  if (pipe_ >= 0) close(pipe_);
  pipe_ = -1;
  int status = 0;
  while (child_ > 0 && waitpid(child_, &status, 0) < 0 && errno == EINTR) {
  }
  child_ = -1;
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0 && !broken_) return "";
  std::string reason = WIFSIGNALED(status)
                           ? "ffmpeg was killed by signal " + std::to_string(WTERMSIG(status))
                           : "ffmpeg exited with status " + std::to_string(WEXITSTATUS(status));
  return reason + " (its messages are in " + logPath_ + ")";
}

}  // namespace ffglhost
