/*
 * Takes frames from the render loop and has them written in the background. A buffer goes from
 * acquire() through submit() to the PNG queue and, if there is one, the video; when the last
 * holder lets go, release() puts it back in the pool and may wake acquire(). Workers write the
 * PNGs and fill the contact sheet. finish() must come after the last submit(): it drains the
 * queue, joins the workers, ends the video and only then writes the sheet.
 */
#include "render/FrameOutput.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>
#if defined(_WIN32)
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#else
#include <sys/resource.h>
#endif

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>

#include "png/PngFile.h"
#include "shared/Errors.h"

namespace ffglhost {
namespace {

int makeFolder(const std::string& path) {
#if defined(_WIN32)
  return mkdir(path.c_str());
#else
  return mkdir(path.c_str(), 0755);
#endif
}

// The render loop keeps the show's pace; the writers take what CPU is left.
void yieldToTheRenderLoop() {
#if defined(_WIN32)
  SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_BELOW_NORMAL);
#else
  setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), 10);
#endif
}

// Makes each level in turn: for "a/b" first "a", then "a/b". A leading slash gives an empty first
// part, which is skipped.
void makeFolders(const std::string& path) {
  std::string partial;
  size_t start = 0;
  while (start <= path.size()) {
    size_t slash = path.find('/', start);
    if (slash == std::string::npos) slash = path.size();
    partial = path.substr(0, slash);
    if (!partial.empty() && makeFolder(partial) != 0 && errno != EEXIST)
      throw HostError("cannot make the folder " + partial + ": " + std::strerror(errno));
    start = slash + 1;
  }
  // EEXIST is also what a plain file of that name gives, so the end of the path is checked to be a
  // folder.
  struct stat info {};
  if (stat(path.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
    throw HostError("cannot use " + path + " as a folder");
}

// Without this, a shorter render would leave the tail of a longer earlier one among its own
// frames. Other files in the folder stay.
void removeOldFrames(const std::string& folder) {
  DIR* listing = opendir(folder.c_str());
  if (!listing) return;
  while (dirent* entry = readdir(listing)) {
    const std::string name = entry->d_name;
    if (name.rfind("frame-", 0) == 0 && name.size() > 4 && name.substr(name.size() - 4) == ".png")
      unlink((folder + "/" + name).c_str());
  }
  closedir(listing);
}

// Frames in flight: enough for the encoder to catch up after a slow stretch, within 512 MiB.
size_t poolFrames(int width, int height) {
  // A 1920 x 1080 frame takes 8294400 bytes, so 64 fit. Small frames stop at 240, and very large
  // ones still get 16, whatever that takes.
  const size_t frameBytes = static_cast<size_t>(width) * height * 4;
  return std::min<size_t>(240, std::max<size_t>(16, (size_t{512} << 20) / frameBytes));
}

unsigned pngWorkerCount() {
  // hardware_concurrency() may return 0 when the count is unknown. 8 cores give 4 workers, 16 give
  // the limit of 6.
  const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
  return std::min(6u, std::max(1u, cores / 2));
}

}  // namespace

FrameOutput::FrameOutput(const std::string& dir, int width, int height, long frameCount, double fps,
                         bool keepAlpha, const std::string& audioPath)
    : width_(width),
      height_(height),
      keepAlpha_(keepAlpha),
      sheet_(frameCount, width, height),
      pngQueue_(poolFrames(width, height)) {
  summary_.framesDir = dir + "/frames";
  summary_.sheetPath = dir + "/contact-sheet.png";
  makeFolders(summary_.framesDir);
  removeOldFrames(summary_.framesDir);

  // A video of an earlier run must not pass for this one's.
  unlink((dir + "/show.mp4").c_str());
  const std::string ffmpeg = findOnPath("ffmpeg");
  if (ffmpeg.empty()) {
    summary_.videoNote = "no video: the ffmpeg program is not on PATH";
  } else {
    const std::string videoPath = dir + "/show.mp4";
    const std::string log = dir + "/ffmpeg.log";
    video_ = audioPath.empty()
                 ? std::make_unique<VideoPipe>(ffmpeg, videoPath, log, width, height, fps,
                                               poolFrames(width, height))
                 : std::make_unique<VideoPipe>(ffmpeg, videoPath, log, width, height, fps,
                                               poolFrames(width, height), audioPath, frameCount);
    // Holds only as long as the encoder succeeds; finish() clears it otherwise.
    summary_.videoPath = videoPath;
  }

  const unsigned workers = pngWorkerCount();
  // Buffers are made as the writers fall behind, up to the pool's size; the queues hold at most
  // the pool, so only acquire() ever makes the render loop wait.
  poolLimit_ = poolFrames(width, height);
  // Started last, because writePngs() reads summary_.framesDir without a lock and needs the folder
  // to exist.
  for (unsigned i = 0; i < workers; ++i) workers_.emplace_back(&FrameOutput::writePngs, this);
}

// The workers must be joined even when the render is abandoned: destroying a joinable std::thread
// ends the program, and so would an exception leaving this destructor.
FrameOutput::~FrameOutput() {
  if (finished_) return;
  try {
    finish();
  } catch (...) {
    // The error was already reported, or the command is unwinding for another one.
  }
}

SharedFrame FrameOutput::acquire(long index) {
  std::unique_lock<std::mutex> lock(poolMutex_);
  // buffers_ owns the frames for good, while free_ only points at the idle ones.
  if (free_.empty() && buffers_.size() < poolLimit_) {
    auto frame = std::make_unique<Frame>();
    frame->width = width_;
    frame->height = height_;
    frame->pixels.resize(static_cast<size_t>(width_) * height_ * 4);
    free_.push_back(frame.get());
    buffers_.push_back(std::move(frame));
  }
  if (free_.empty()) {
    const auto start = std::chrono::steady_clock::now();
    bufferFreed_.wait(lock, [&] { return !free_.empty(); });
    ++summary_.stalls;
    summary_.stallSeconds +=
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  // A reused buffer still holds its previous picture, so the caller has to overwrite all of it.
  Frame* frame = free_.back();
  free_.pop_back();
  frame->index = index;
  // The deleter returns the buffer instead of freeing it. It uses this object, so no SharedFrame
  // may outlive it.
  return SharedFrame(frame, [this](Frame* done) { release(done); });
}

void FrameOutput::release(Frame* frame) {
  std::lock_guard<std::mutex> lock(poolMutex_);
  free_.push_back(frame);
  bufferFreed_.notify_one();
}

void FrameOutput::submit(SharedFrame frame) {
  // The video gets a copy of the pointer first, since the move below empties it. Both share the
  // same pixels, so neither may change them.
  if (video_) video_->push(frame);
  pngQueue_.push(std::move(frame));
}

void FrameOutput::writePngs() {
  yieldToTheRenderLoop();
  SharedFrame frame;
  while (pngQueue_.pop(frame)) {
    {
      std::lock_guard<std::mutex> lock(errorMutex_);
      // After a failure the queue is still drained, as buffers left in it would never return and
      // acquire() could wait forever.
      if (!error_.empty()) {
        frame.reset();
        continue;
      }
    }
    try {
      if (sheet_.wants(frame->index)) sheet_.add(frame->index, frame->pixels.data());
      char name[32];
      // File numbers start at 1: index 0 becomes frame-00001.png.
      std::snprintf(name, sizeof name, "/frame-%05ld.png", frame->index + 1);
      const pngfile::Pixels pixels = {frame->pixels.data(), frame->width, frame->height, true};
      std::string problem;
      if (!pngfile::write(summary_.framesDir + name, pixels,
                          keepAlpha_ ? pngfile::Channels::Rgba : pngfile::Channels::Rgb, problem))
        throw HostError(problem);
    } catch (const std::exception& error) {
      std::lock_guard<std::mutex> lock(errorMutex_);
      if (error_.empty()) error_ = error.what();
    }
    // Let go before pop() waits again, or an idle worker would keep a buffer out of the pool.
    frame.reset();
  }
}

OutputSummary FrameOutput::finish() {
  // Set first, so that the destructor does not run this again if it throws.
  finished_ = true;
  pngQueue_.close();
  for (auto& worker : workers_) worker.join();
  workers_.clear();
  if (video_) {
    const std::string problem = video_->finish();
    // A failed video is only noted in the summary; the PNG files still count as a success.
    if (!problem.empty()) {
      summary_.videoNote = "no video: " + problem;
      summary_.videoPath.clear();
    }
  }
  // No lock is needed once the workers are joined.
  if (!error_.empty()) throw HostError(error_);
  sheet_.write(summary_.sheetPath);
  return summary_;
}

}  // namespace ffglhost
