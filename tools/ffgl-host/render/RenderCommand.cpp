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
#include "headless/HeadlessGL.h"
#include "headless/HostGL.h"
#include "plugin/CrashGuard.h"
#include "plugin/InputTexture.h"
#include "plugin/Instance.h"
#include "plugin/Plugin.h"
#include "render/FrameOutput.h"
#include "render/Progress.h"
#include "render/RenderAudio.h"
#include "shared/Errors.h"
#include "shared/Settings.h"
#include "shared/Tempo.h"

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

}  // namespace

int runRender(const CommandLine& line) {
  installCrashGuard();
#if defined(SIGPIPE)
  signal(SIGPIPE, SIG_IGN);  // a dying ffmpeg must end the video, not the render
#endif
  const long frameCount = std::max(1L, std::lround(line.seconds * line.fps));

  Plugin plugin(line.module);
  plugin.requireOpenGLFrames();
  const ParameterTable table = ParameterTable::read(plugin.module(), plugin.protocol());
  const std::vector<Setting> sets = resolveSets(table, line);
  Schedule schedule = resolveSchedule(table, line, frameCount / line.fps);
  const Tempo tempo(line, plugin.protocol());
  RenderAudio audio(table, line.audio);

  std::unique_ptr<headless::GLContext> context;
  try {
    context = std::make_unique<headless::GLContext>(contextProfile(plugin.protocol()));
  } catch (const std::exception& error) {
    throw HostError(std::string("no OpenGL context: ") + error.what());
  }
  headless::Framebuffer framebuffer(line.width, line.height);
  InputTexture inputs(line.width, line.height,
                      inputFramesFor(plugin.capability(FF_CAP_MINIMUMINPUTFRAMES)));
  std::unique_ptr<FrameOutput> output;
  if (!line.outDir.empty())
    output = std::make_unique<FrameOutput>(line.outDir, line.width, line.height, frameCount,
                                           line.fps, line.keepAlpha, line.audio);

  const bool sendTime = plugin.supports(FF_CAP_SETTIME);
  const bool paced = line.realtime || !sendTime;
  double elapsed = 0.0;
  {
    Instance instance(plugin.module(), line.width, line.height);
    for (const Setting& setting : sets) {
      if (setting.press)
        schedule.pressNow(setting);
      else
        instance.set(*setting.parameter, setting.value);
    }

    Progress progress(frameCount);
    bool warned = false;
    const Clock::time_point start = Clock::now();
    for (long n = 0; n < frameCount; ++n) {
      const double showTime = n / line.fps;
      if (paced) {
        const double late = secondsSince(start) - showTime;
        if (!sendTime && !warned && late > 1.0 / line.fps) {
          warnFallingBehind(n + 1, late, line.fps);
          warned = true;
        }
        std::this_thread::sleep_until(start + std::chrono::duration_cast<Clock::duration>(
                                                  std::chrono::duration<double>(showTime)));
      }
      for (const Setting& setting : schedule.due(showTime))
        instance.set(*setting.parameter, setting.value);
      if (sendTime) instance.setTime(showTime);
      framebuffer.bind();
      try {
        if (tempo.given()) instance.setBeat(tempo.beatsPerMinute(), tempo.barPhase(showTime));
        audio.feed(instance, showTime);
        instance.processFrame(framebuffer.name(), inputs.count(), inputs.records());
      } catch (const HostError& error) {
        throw HostError(std::string(error.what()) + " at frame " + std::to_string(n + 1));
      }
      if (output) {
        SharedFrame frame = output->acquire(n);
        readFrame(framebuffer, *frame);
        output->submit(std::move(frame));
      }
      progress.update(
          n + 1, paced ? std::max(secondsSince(start), (n + 1) / line.fps) : secondsSince(start));
    }
    // The last frame owns its whole slot: a run that kept pace reports the target rate.
    elapsed = paced ? std::max(secondsSince(start), frameCount / line.fps) : secondsSince(start);
    progress.finish();
  }

  OutputSummary written;
  if (output) written = output->finish();
  std::string summary = summaryLine(frameCount, line, elapsed, paced, output ? &written : nullptr);
  summary += audio.summary();
  std::printf("%s\n", summary.c_str());
  return 0;
}

}  // namespace ffglhost
