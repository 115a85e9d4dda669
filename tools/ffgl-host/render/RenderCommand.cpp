// `ffgl-host render`: the plugin driven headless into a framebuffer object of the context its
// protocol asks for, optionally with a tempo, writing frames, a contact sheet and a video. A
// plugin that takes host time is drawn as fast as the machine allows, each frame exactly 1/fps of
// host time after the last, so the video holds the show time it lasts however slow the machine.
// A plugin that keeps its own clock can only be paced in real time; when the machine cannot keep
// that pace its show runs ahead of the video, which is said once.
#include <signal.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <thread>

#include "Commands.h"
#include "frames/FrameSender.h"
#include "frames/Settings.h"
#include "frames/Tempo.h"
#include "headless/HeadlessGL.h"
#include "headless/HostGL.h"
#include "plugin/CrashGuard.h"
#include "plugin/HostCalls.h"
#include "plugin/InputTexture.h"
#include "plugin/LoadedPlugin.h"
#include "render/FrameOutput.h"
#include "render/Progress.h"
#include "render/RenderAudio.h"
#include "shared/Errors.h"

namespace ffglhost {
namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

void readFrame(const headless::Framebuffer& framebuffer, Frame& frame) {
  glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer.name());
  glPixelStorei(GL_PACK_ALIGNMENT, 4);  // RGBA rows are always whole words
  glReadPixels(0, 0, frame.width, frame.height, GL_RGBA, GL_UNSIGNED_BYTE, frame.pixels.data());
}

// Once, on the first frame that starts a whole frame late: a plugin on its own clock then moves
// on by more than a frame's show time between frames.
void warnFallingBehind(long frame, double lateSeconds, double fps) {
  std::fprintf(stderr,
               "ffgl-host: frame %ld starts %.3f s late: this machine draws slower than %g fps, "
               "and the plugin keeps its own clock (it does not take host time), so its show "
               "runs faster in the video than it would live\n",
               frame, lateSeconds, fps);
}

std::string summaryLine(long frames, const CommandLine& line, double elapsed, bool paced,
                        const OutputSummary* output) {
  char text[512];
  std::snprintf(text, sizeof text, "rendered %ld frames of %dx%d in %.2f s: %.1f fps (%s %g)",
                frames, line.width, line.height, elapsed, frames / elapsed,
                paced ? "target" : "host time at", line.fps);
  std::string summary = text;
  if (!output) return summary + "; no files (use --out DIR to keep them)";
  summary += "; frames in " + output->framesDir + "/, contact sheet " + output->sheetPath;
  summary += output->videoPath.empty() ? "; " + output->videoNote : ", video " + output->videoPath;
  if (output->stalls > 0) {
    std::snprintf(text, sizeof text, "; the file writers held the render back %ld times (%.2f s)",
                  output->stalls, output->stallSeconds);
    summary += text;
  }
  return summary;
}

std::unique_ptr<headless::GLContext> makeContext(Protocol protocol) {
  try {
    return std::make_unique<headless::GLContext>(contextProfile(protocol));
  } catch (const std::exception& error) {
    throw HostError(std::string("no OpenGL context: ") + error.what());
  }
}

// One render: what the command line asks of the plugin, the GL side standing as the host's (the
// context, the framebuffer, an effect's input frames), the files, and the frames' clock.
class Render {
 public:
  Render(const CommandLine& line, const LoadedPlugin& plugin, long frameCount)
      : line_(line),
        plugin_(plugin),
        frameCount_(frameCount),
        table_(ParameterTable::read(plugin.module(), plugin.protocol())),
        sets_(resolveSets(table_, line)),
        schedule_(resolveSchedule(table_, line, frameCount / line.fps)),
        tempo_(line, plugin.protocol()),
        audio_(table_, line.audio),
        context_(makeContext(plugin.protocol())),
        framebuffer_(line.width, line.height),
        inputs_(line.width, line.height,
                inputFramesFor(plugin.capability(FF_CAP_MINIMUMINPUTFRAMES))),
        output_(line.outDir.empty() ? nullptr
                                    : std::make_unique<FrameOutput>(
                                          line.outDir, line.width, line.height, frameCount,
                                          line.fps, line.keepAlpha, line.audio)),
        sendsTime_(plugin.supports(FF_CAP_SETTIME)),
        paced_(line.realtime || !sendsTime_) {}

  // Every frame, drawn by one instance made for them; the seconds they took (a paced run that
  // kept pace took its length).
  double drawFrames() {
    const std::unique_ptr<Instance> instance =
        makeInstance(plugin_.module(), line_.width, line_.height);
    for (const Setting& setting : sets_) {
      if (setting.press)
        schedule_.pressNow(setting);
      else
        setParameter(*instance, setting);
    }
    FrameSender sender(schedule_, sendsTime_, tempo_);
    Progress progress(frameCount_);
    start_ = Clock::now();
    for (long n = 0; n < frameCount_; ++n) {
      drawFrame(*instance, sender, n);
      progress.update(n + 1, elapsedAfter(n + 1));
    }
    progress.finish();
    // The last frame owns its whole slot: a run that kept pace reports the target rate.
    return elapsedAfter(frameCount_);
  }

  // The files written, and the summary line of a run that took `elapsed` seconds.
  std::string finish(double elapsed) {
    OutputSummary written;
    if (output_) written = output_->finish();
    return summaryLine(frameCount_, line_, elapsed, paced_, output_ ? &written : nullptr) +
           audio_.summary();
  }

 private:
  void drawFrame(Instance& instance, FrameSender& sender, long n) {
    const double showTime = n / line_.fps;
    if (paced_) keepPace(n, showTime);
    framebuffer_.bind();
    sender.send(instance, showTime, audio_.at(showTime),
                {framebuffer_.name(), inputs_.count(), inputs_.records()}, n + 1);
    if (!output_) return;
    SharedFrame frame = output_->acquire(n);
    readFrame(framebuffer_, *frame);
    output_->submit(std::move(frame));
  }

  // Waits for the frame's slot of real time; says once when a plugin on its own clock starts a
  // frame a whole frame late.
  void keepPace(long n, double showTime) {
    const double late = secondsSince(start_) - showTime;
    if (!sendsTime_ && !warned_ && late > 1.0 / line_.fps) {
      warnFallingBehind(n + 1, late, line_.fps);
      warned_ = true;
    }
    std::this_thread::sleep_until(start_ + std::chrono::duration_cast<Clock::duration>(
                                               std::chrono::duration<double>(showTime)));
  }

  double elapsedAfter(long frames) const {
    return paced_ ? std::max(secondsSince(start_), frames / line_.fps) : secondsSince(start_);
  }

  const CommandLine& line_;
  const LoadedPlugin& plugin_;
  long frameCount_;
  ParameterTable table_;
  std::vector<Setting> sets_;
  Schedule schedule_;
  Tempo tempo_;
  RenderAudio audio_;
  std::unique_ptr<headless::GLContext> context_;
  headless::Framebuffer framebuffer_;
  InputTexture inputs_;
  std::unique_ptr<FrameOutput> output_;
  bool sendsTime_;
  bool paced_;
  Clock::time_point start_;
  bool warned_ = false;
};

}  // namespace

int runRender(const CommandLine& line) {
  installCrashGuard();
#if defined(SIGPIPE)
  signal(SIGPIPE, SIG_IGN);  // a dying ffmpeg must end the video, not the render
#endif
  const long frameCount = std::max(1L, std::lround(line.seconds * line.fps));
  const LoadedPlugin plugin(line.module);
  plugin.requireOpenGLFrames();
  Render render(line, plugin, frameCount);
  const double elapsed = render.drawFrames();
  std::printf("%s\n", render.finish(elapsed).c_str());
  return 0;
}

}  // namespace ffglhost
