// win-render: drives an FFGL module as a Windows host does and saves its last frame.
//
//   win-render [--seconds S] [--size WIDTHxHEIGHT] [--frame FILE.png [--alpha]] [--dump FILE]
//              MODULE.dll
//
// The module is loaded before any GL context exists, its records and parameter table are read
// (FF_GETINFO, FF_GETEXTENDEDINFO, FF_INITIALISE, the parameter and capability queries), then a
// WGL context on a hidden window and a framebuffer object of the output size (640x480 by default)
// are made, one instance is instantiated, driven with FF_SETTIME and FF_PROCESSOPENGL at 60 frames
// a second for S seconds (3 by default), de-instantiated, and the module de-initialised.
//
// The records, the parameter table and the new instance's parameter values and display texts are
// written as plugin-dump writes them (to --dump FILE, or the standard output), so the dump of a
// Windows build can be compared with `plugin-dump --instance` of the Linux build. The last frame
// is saved as an RGB PNG, or RGBA with --alpha. After every
// frame the host's GL state is checked; a change the module left behind fails the run.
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
#include <sstream>
#include <string>
#include <vector>

#include "Module.h"
#include "PluginDump.h"
#include "WglContext.h"
#include "png/PngFile.h"

namespace {

constexpr double FRAME_RATE = 60.0;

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

// The parts of the OpenGL state a host relies on between frames: the framebuffer binding and
// viewport it set, and the defaults the FFGL 1.5 standard obliges a plugin to restore.
struct HostState {
  GLint framebuffer;
  GLint viewport[4];
  GLint matrixMode;
  GLint modelviewDepth;
  GLint projectionDepth;
  GLboolean blend, depthTest, texture2D, pointSprite, vertexArray, colourArray, textureArray;

  static HostState read() {
    HostState s{};
    glGetIntegerv(GL_FRAMEBUFFER_BINDING_EXT, &s.framebuffer);
    glGetIntegerv(GL_VIEWPORT, s.viewport);
    glGetIntegerv(GL_MATRIX_MODE, &s.matrixMode);
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &s.modelviewDepth);
    glGetIntegerv(GL_PROJECTION_STACK_DEPTH, &s.projectionDepth);
    s.blend = glIsEnabled(GL_BLEND);
    s.depthTest = glIsEnabled(GL_DEPTH_TEST);
    s.texture2D = glIsEnabled(GL_TEXTURE_2D);
    s.pointSprite = glIsEnabled(GL_POINT_SPRITE);
    s.vertexArray = glIsEnabled(GL_VERTEX_ARRAY);
    s.colourArray = glIsEnabled(GL_COLOR_ARRAY);
    s.textureArray = glIsEnabled(GL_TEXTURE_COORD_ARRAY);
    return s;
  }

  // One line naming every difference from `before`; empty when there is none.
  std::string differencesFrom(const HostState& before) const {
    std::ostringstream out;
    const auto compare = [&out](const char* name, long now, long was) {
      if (now != was) out << ' ' << name << ' ' << was << " -> " << now << ';';
    };
    compare("framebuffer", framebuffer, before.framebuffer);
    for (int i = 0; i < 4; ++i) compare("viewport", viewport[i], before.viewport[i]);
    compare("matrix mode", matrixMode, before.matrixMode);
    compare("modelview stack depth", modelviewDepth, before.modelviewDepth);
    compare("projection stack depth", projectionDepth, before.projectionDepth);
    compare("GL_BLEND", blend, before.blend);
    compare("GL_DEPTH_TEST", depthTest, before.depthTest);
    compare("GL_TEXTURE_2D", texture2D, before.texture2D);
    compare("GL_POINT_SPRITE", pointSprite, before.pointSprite);
    compare("GL_VERTEX_ARRAY", vertexArray, before.vertexArray);
    compare("GL_COLOR_ARRAY", colourArray, before.colourArray);
    compare("GL_TEXTURE_COORD_ARRAY", textureArray, before.textureArray);
    return out.str();
  }
};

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

// Everything from the GL context on; answers the exit status.
int renderShow(const Options& options, FF_Main_FuncPtr plugMain, FFUInt32 parameterCount,
               std::ostream& dump) {
  winrender::WglContext context;
  std::cerr << "win-render: " << context.renderer() << '\n';
  winrender::HostFramebuffer framebuffer(options.width, options.height);

  FFInstanceID instance = plugindump::instantiate(plugMain, static_cast<FFUInt32>(options.width),
                                                  static_cast<FFUInt32>(options.height), dump);
  if (!instance) {
    std::cerr << "win-render: FF_INSTANTIATEGL failed\n";
    return 1;
  }
  plugindump::dumpInstance(plugMain, instance, parameterCount, dump);

  int status = 0;
  const int frames = static_cast<int>(options.seconds * FRAME_RATE + 0.5);
  const double start = secondsNow();
  framebuffer.bind();
  const HostState hostState = HostState::read();
  for (int frame = 0; frame < frames && status == 0; ++frame) {
    framebuffer.bind();
    double hostTime = secondsNow() - start;
    if (plugMain(FF_SETTIME, ffPointer(&hostTime), instance).UIntValue != FF_SUCCESS) {
      std::cerr << "win-render: FF_SETTIME failed at frame " << frame << '\n';
      status = 1;
    }
    ProcessOpenGLStruct call = {0, nullptr, framebuffer.name()};
    if (plugMain(FF_PROCESSOPENGL, ffPointer(&call), instance).UIntValue != FF_SUCCESS) {
      std::cerr << "win-render: FF_PROCESSOPENGL failed at frame " << frame << '\n';
      status = 1;
    }
    const std::string changed = HostState::read().differencesFrom(hostState);
    const GLenum error = glGetError();
    if (!changed.empty() || error != GL_NO_ERROR) {
      std::cerr << "win-render: frame " << frame << " left the host's GL state changed:" << changed
                << " glGetError " << error << '\n';
      status = 1;
    }
    glFlush();
    // Paced like a host's 60 Hz output: never faster, and no catching up after a slow frame.
    const double due = start + (frame + 1) / FRAME_RATE;
    const double wait = due - secondsNow();
    if (wait > 0) Sleep(static_cast<DWORD>(wait * 1000.0));
  }
  glFinish();
  const double elapsed = secondsNow() - start;

  const std::vector<uint8_t> pixels = framebuffer.readPixels();
  std::fprintf(stderr,
               "win-render: %d frames in %.2f s (%.1f a second), %.2f%% of the last frame lit\n",
               frames, elapsed, frames / elapsed, litPercent(pixels));
  std::string error;
  if (!options.framePath.empty() &&
      !pngfile::write(options.framePath, {pixels.data(), options.width, options.height, true},
                      options.keepAlpha ? pngfile::Channels::Rgba : pngfile::Channels::Rgb,
                      error)) {
    std::cerr << "win-render: " << error << '\n';
    status = 1;
  }

  if (!plugindump::deinstantiate(plugMain, instance, dump)) {
    std::cerr << "win-render: FF_DEINSTANTIATEGL failed\n";
    status = 1;
  }
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!parse(argc, argv, options)) return usage();
  // The dump must read the same on every platform: no CR before each LF.
  _setmode(_fileno(stdout), _O_BINARY);

  plugindump::Module module(options.modulePath);
  if (!module.loaded()) {
    std::cerr << "win-render: cannot load " << options.modulePath << ": " << module.error() << '\n';
    return 2;
  }
  std::ofstream file;
  if (!options.dumpPath.empty()) {
    file.open(options.dumpPath, std::ios::binary);
    if (!file) {
      std::cerr << "win-render: cannot write " << options.dumpPath << '\n';
      return 2;
    }
  }
  std::ostream& dump = options.dumpPath.empty() ? std::cout : file;

  const FFUInt32 parameterCount = plugindump::dumpRecords(module.entry(), dump);
  int status;
  try {
    status = renderShow(options, module.entry(), parameterCount, dump);
  } catch (const std::exception& error) {
    std::cerr << "win-render: " << error.what() << '\n';
    status = 1;
  }
  plugindump::dumpDeinitialise(module.entry(), dump);
  dump.flush();
  return dump ? status : 1;
}
