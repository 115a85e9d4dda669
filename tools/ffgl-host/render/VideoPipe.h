// A video file made by an `ffmpeg` child process fed raw RGBA frames through a pipe by a writer
// thread of its own, so that encoding never holds up the render loop beyond a bounded queue.
#pragma once

#include <sys/types.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "render/BlockingQueue.h"
#include "render/Frame.h"

namespace ffglhost {

// The full path of an executable program found on PATH, or "" when there is none.
std::string findOnPath(const std::string& program);

class VideoPipe {
 public:
  // Starts `ffmpeg` writing an H.264 MP4 at `outputPath`, its messages going to `logPath`.
  // Throws HostError when the process cannot be started.
  // `queueFrames` bounds the frames waiting for the encoder.
  VideoPipe(const std::string& ffmpeg, const std::string& outputPath, const std::string& logPath,
            int width, int height, double fps, size_t queueFrames);
  // The same with the sound of `audioPath` from its start, in AAC, as long as the `frames`
  // frames last: cut there, or padded with silence up to there.
  VideoPipe(const std::string& ffmpeg, const std::string& outputPath, const std::string& logPath,
            int width, int height, double fps, size_t queueFrames, const std::string& audioPath,
            long frames);
  ~VideoPipe();  // finishes if finish() was not called
  VideoPipe(const VideoPipe&) = delete;
  VideoPipe& operator=(const VideoPipe&) = delete;

  // Queues a frame for the writer thread; blocks while the queue is full.
  void push(SharedFrame frame);
  // Ends the stream, waits for ffmpeg; "" when the video was written, else the reason.
  std::string finish();

 private:
  void start(const std::string& ffmpeg, std::vector<std::string> arguments,
             const std::string& logPath);
  void writeFrames();

  std::string logPath_;
  pid_t child_ = -1;
  int pipe_ = -1;
  BlockingQueue<SharedFrame> queue_;
  std::thread writer_;
  std::atomic<bool> broken_{false};
  bool finished_ = false;
};

}  // namespace ffglhost
