// win-render: drives an FFGL module as a Windows host of its FFGL version does and saves its
// last frame.
//
//   win-render [--seconds S] [--size WIDTHxHEIGHT] [--frame FILE.png [--alpha]] [--dump FILE]
//              MODULE.dll
//
// The module is loaded before any GL context exists, its records and parameter table are read
// (FF_GETINFO, FF_GETEXTENDEDINFO, the handshake, the parameter and capability queries), then a
// WGL context on a hidden window and a framebuffer object of the output size (640x480 by default)
// are made, one instance is instantiated, driven at 60 frames a second for S seconds (3 by
// default), de-instantiated, and the module de-initialised.
//
// An FFGL 1.x module gets a compatibility context and FF_SETTIME before every frame, as FFGL 1.5
// hosts send it. An FFGL 2 module gets a 4.1 core-profile context made with
// wglCreateContextAttribsARB, FF_SETTIME only when it asks for the time (FF_CAP_SETTIME), and
// the tempo of a host playing at 120 beats per minute (FF_SET_BEATINFO) before every frame.
//
// The records, the parameter table and the new instance's parameter values and display texts are
// written as plugin-dump writes them (to --dump FILE, or the standard output), so the dump of a
// Windows build can be compared with `plugin-dump --instance` of the Linux build. The last frame
// is saved as an RGB PNG, or RGBA with --alpha. After every frame (and for FFGL 2 after the
// instantiation and the de-instantiation too) the host's GL state is checked; a change the module
// left behind fails the run.
// Exit status: 0 when all went well, 1 when a call or a check failed, 2 for bad usage or a module
// that does not load.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
// The GL headers follow windows.h, whose calling-convention macros they use.
#include <GL/gl.h>
#include <GL/glext.h>
#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <exception>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "HostStateWatch.h"
#include "PluginDump.h"
#include "driver/BarPhase.h"
#include "driver/Instance.h"
#include "driver/Module.h"
#include "headless/WglContext.h"
#include "png/PngFile.h"

namespace {

constexpr double FRAME_RATE = 60.0;
constexpr float kBeatsPerMinute = 120.0f;  // the tempo an FFGL 2 module gets

int usage() {
  std::cerr << "usage: win-render [--seconds S] [--size WIDTHxHEIGHT] [--frame FILE.png [--alpha]] "
               "[--dump FILE] MODULE.dll\n";
  return 2;
}

struct Options {
  double seconds = 3.0;
  int width = 640;
  int height = 480;
  std::string framePath;
  bool keepAlpha = false;
  std::string dumpPath;
  std::string modulePath;
};

bool parse(int argc, char** argv, Options& options) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const bool hasValue = i + 1 < argc;
    if (arg == "--seconds" && hasValue) {
      options.seconds = std::atof(argv[++i]);
      if (!(options.seconds > 0)) return false;
    } else if (arg == "--size" && hasValue) {
      if (std::sscanf(argv[++i], "%dx%d", &options.width, &options.height) != 2 ||
          options.width <= 0 || options.height <= 0)
        return false;
    } else if (arg == "--frame" && hasValue) {
      options.framePath = argv[++i];
    } else if (arg == "--alpha") {
      options.keepAlpha = true;
    } else if (arg == "--dump" && hasValue) {
      options.dumpPath = argv[++i];
    } else if (!arg.empty() && arg[0] != '-' && options.modulePath.empty()) {
      options.modulePath = arg;
    } else {
      return false;
    }
  }
  return !options.modulePath.empty();
}

double secondsNow() {
  static LARGE_INTEGER frequency = [] {
    LARGE_INTEGER f;
    QueryPerformanceFrequency(&f);
    return f;
  }();
  LARGE_INTEGER now;
  QueryPerformanceCounter(&now);
  return static_cast<double>(now.QuadPart) / static_cast<double>(frequency.QuadPart);
}

// The share of pixels, in percent, that have any colour channel above a dark grey.
double litPercent(const std::vector<uint8_t>& rgba) {
  size_t lit = 0;
  for (size_t i = 0; i + 3 < rgba.size(); i += 4)
    if (rgba[i] > 16 || rgba[i + 1] > 16 || rgba[i + 2] > 16) ++lit;
  return rgba.empty() ? 0.0
                      : 100.0 * static_cast<double>(lit) / static_cast<double>(rgba.size() / 4);
}

// Reports a change of the host's GL state that a call left; false when there was one.
bool stateKept(const winrender::HostStateWatch& watch, const std::string& after) {
  const std::string changed = watch.changes();
  if (changed.empty()) return true;
  std::cerr << "win-render: " << after << " left the host's GL state changed:" << changed << '\n';
  return false;
}

// What goes with each frame: the time (FFGL 1.5 hosts send it always, FFGL 2 hosts only when
// asked for), and the tempo where the standard has one.
driver::FrameInputs frameInputs(plugindump::Protocol protocol, bool takesTime, double hostTime) {
  driver::FrameInputs inputs;
  if (protocol == plugindump::Protocol::FFGL_1 || takesTime) inputs.time = hostTime;
  if (protocol.has(FF_SET_BEATINFO))
    inputs.beat = driver::Beat{kBeatsPerMinute, driver::barPhaseAt(hostTime, kBeatsPerMinute)};
  return inputs;
}

// Says which of a frame's calls the module refused; false when it refused one.
bool frameAnswered(const driver::FrameAnswers& answers, int frame) {
  bool ok = true;
  const auto refused = [&](const char* code) {
    std::cerr << "win-render: " << code << " failed at frame " << frame << '\n';
    ok = false;
  };
  if (answers.time && *answers.time != FF_SUCCESS) refused("FF_SETTIME");
  if (answers.beat && *answers.beat != FF_SUCCESS) refused("FF_SET_BEATINFO");
  if (answers.draw != FF_SUCCESS) refused("FF_PROCESSOPENGL");
  return ok;
}

// How the frames went: how many were drawn before the end or the first failure, in how many
// seconds, and whether one failed.
struct FrameRun {
  int drawn = 0;
  double seconds = 0.0;
  bool failed = false;
};

// The frames, paced like a host's 60 Hz output: never faster, and no catching up after a slow
// frame; each frame's calls answered and the host's state kept, until the first that is not. A
// run that `failedBefore` draws none.
FrameRun drawFrames(const Options& options, driver::Instance& instance,
                    plugindump::Protocol protocol, wgl::HostFramebuffer& framebuffer,
                    const winrender::HostStateWatch& watch, bool failedBefore) {
  const bool takesTime = instance.plugin().capability(FF_CAP_SETTIME) == FF_TRUE;
  const int frames = static_cast<int>(options.seconds * FRAME_RATE + 0.5);
  FrameRun run;
  run.failed = failedBefore;
  const double start = secondsNow();
  for (int frame = 0; frame < frames && !run.failed; ++frame) {
    framebuffer.bind();
    const driver::FrameAnswers answers = instance.frame(
        frameInputs(protocol, takesTime, secondsNow() - start), {framebuffer.name()});
    if (!frameAnswered(answers, frame)) run.failed = true;
    if (!stateKept(watch, "frame " + std::to_string(frame))) run.failed = true;
    ++run.drawn;
    glFlush();
    const double wait = start + (frame + 1) / FRAME_RATE - secondsNow();
    if (wait > 0) Sleep(static_cast<DWORD>(wait * 1000.0));
  }
  glFinish();
  run.seconds = secondsNow() - start;
  return run;
}

// The run's line, with how much of the last frame is lit, and that frame as the PNG file of
// --frame; false when the file cannot be written.
bool keepLastFrame(const Options& options, const FrameRun& run, wgl::HostFramebuffer& framebuffer) {
  const std::vector<uint8_t> pixels = framebuffer.readPixels();
  std::fprintf(stderr,
               "win-render: %d frames in %.2f s (%.1f a second), %.2f%% of the last frame lit\n",
               run.drawn, run.seconds, run.drawn / run.seconds, litPercent(pixels));
  std::string error;
  if (options.framePath.empty() ||
      pngfile::write(options.framePath, {pixels.data(), options.width, options.height, true},
                     options.keepAlpha ? pngfile::Channels::Rgba : pngfile::Channels::Rgb, error))
    return true;
  std::cerr << "win-render: " << error << '\n';
  return false;
}

// Everything from the GL context on; answers the exit status.
int renderShow(const Options& options, const driver::Plugin& plugin,
               const plugindump::Records& records, std::ostream& dump) {
  const wgl::Profile profile =
      records.protocol.drawsInCoreProfile() ? wgl::Profile::Core41 : wgl::Profile::Compatibility;
  wgl::WglContext context(profile);
  std::cerr << "win-render: " << context.renderer() << '\n';
  wgl::HostFramebuffer framebuffer(options.width, options.height, profile);  // bound
  int status = 0;
  std::unique_ptr<winrender::HostStateWatch> watch;
  // FFGL 2 asks for the default state back after the instantiation too.
  const bool everyCall = records.protocol.defaultStateBetweenCalls();
  if (everyCall) watch = std::make_unique<winrender::HostStateWatch>(profile);

  driver::Instance instance(plugin, static_cast<FFUInt32>(options.width),
                            static_cast<FFUInt32>(options.height));
  plugindump::dumpInstantiation(instance, dump);
  if (!instance.made()) {
    std::cerr << "win-render: FF_INSTANTIATEGL failed\n";
    return 1;
  }
  if (watch && !stateKept(*watch, "FF_INSTANTIATEGL")) status = 1;
  plugindump::dumpInstance(instance, records, dump);

  framebuffer.bind();
  if (!watch) watch = std::make_unique<winrender::HostStateWatch>(profile);
  const FrameRun run =
      drawFrames(options, instance, records.protocol, framebuffer, *watch, status != 0);
  if (run.failed) status = 1;
  if (!keepLastFrame(options, run, framebuffer)) status = 1;

  framebuffer.bind();
  if (!plugindump::dumpEnd(instance, dump)) {
    std::cerr << "win-render: FF_DEINSTANTIATEGL failed\n";
    status = 1;
  }
  if (everyCall && !stateKept(*watch, "FF_DEINSTANTIATEGL")) status = 1;
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!parse(argc, argv, options)) return usage();
  // The dump must read the same on every platform: no CR before each LF.
  _setmode(_fileno(stdout), _O_BINARY);

  const std::unique_ptr<driver::Module> module =
      plugindump::loadModule(options.modulePath, "win-render");
  if (!module) return 2;
  std::ofstream file;
  std::ostream* out = plugindump::dumpStream(options.dumpPath, file, "win-render");
  if (!out) return 2;
  std::ostream& dump = *out;

  const plugindump::Records records = plugindump::dumpRecords(*module, dump);
  int status;
  try {
    status = renderShow(options, *module, records, dump);
  } catch (const std::exception& error) {
    std::cerr << "win-render: " << error.what() << '\n';
    status = 1;
  }
  plugindump::dumpDeinitialise(*module, dump);
  dump.flush();
  return dump ? status : 1;
}
