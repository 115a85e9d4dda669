// A video file made by an `ffmpeg` child process fed raw RGBA frames through a pipe by a writer
// thread of its own, so that encoding never holds up the render loop beyond a bounded queue.
#pragma once

#include <atomic>
#include <cstdint>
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
  // What each system does its own way: start the encoder, feed it, close its input, wait for it
  // ("" when it succeeded, else what went wrong).
  void start(const std::string& ffmpeg, std::vector<std::string> arguments,
             const std::string& logPath);
  bool writeBytes(const uint8_t* data, size_t size);  // false once the encoder is gone
  void closeInput();
  std::string waitForEncoder();
  void writeFrames();

  std::string logPath_;
  intptr_t process_ = -1;  // a process id, or a process handle on Windows
  intptr_t input_ = -1;    // the pipe's end: a descriptor, or a handle on Windows
  BlockingQueue<SharedFrame> queue_;
  std::thread writer_;
  std::atomic<bool> broken_{false};
  bool finished_ = false;
};

}  // namespace ffglhost
