// Where a render's frames go when `--out DIR` is given: PNG files written by worker threads
// (DIR/frames/frame-00001.png ...), the contact sheet (DIR/contact-sheet.png) and the video
// (DIR/show.mp4, when ffmpeg is on PATH). Frame buffers come from a fixed pool, so memory stays
// bounded; when the writers fall behind, acquire() waits and the render's pace honestly drops.
#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "render/BlockingQueue.h"
#include "render/ContactSheet.h"
#include "render/Frame.h"
#include "render/VideoPipe.h"

namespace ffglhost {

// What was written, for the summary line.
struct OutputSummary {
  std::string framesDir;    // DIR/frames
  std::string sheetPath;    // DIR/contact-sheet.png
  std::string videoPath;    // DIR/show.mp4, "" when no video was made
  std::string videoNote;    // why there is no video, "" when there is one
  long stalls = 0;          // frames that waited for a free buffer
  double stallSeconds = 0;  // time the render loop spent waiting for the writers
};

class FrameOutput {
 public:
  // Creates DIR and DIR/frames (removing frame PNGs of an earlier run), starts the writers.
  // The video gets the sound of `audioPath` when one is given. Throws HostError when the folders
  // cannot be made.
  FrameOutput(const std::string& dir, int width, int height, long frameCount, double fps,
              bool keepAlpha, const std::string& audioPath = "");
  ~FrameOutput();
  FrameOutput(const FrameOutput&) = delete;
  FrameOutput& operator=(const FrameOutput&) = delete;

  // A buffer for frame `index`; waits while every buffer is still being written.
  SharedFrame acquire(long index);
  // Hands a filled frame to the PNG writers and the video.
  void submit(SharedFrame frame);
  // Waits for every file, writes the contact sheet; throws HostError on the first failure.
  OutputSummary finish();

 private:
  void release(Frame* frame);
  void writePngs();

  int width_, height_;
  bool keepAlpha_;
  ContactSheet sheet_;
  size_t poolLimit_ = 0;  // most buffers ever made
  std::vector<std::unique_ptr<Frame>> buffers_;
  std::vector<Frame*> free_;
  std::mutex poolMutex_;
  std::condition_variable bufferFreed_;
  BlockingQueue<SharedFrame> pngQueue_;
  std::vector<std::thread> workers_;
  std::unique_ptr<VideoPipe> video_;
  OutputSummary summary_;
  std::mutex errorMutex_;
  std::string error_;
  bool finished_ = false;
};

}  // namespace ffglhost
