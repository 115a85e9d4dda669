// plugin-dump: prints the canonical text dump of an FFGL module (see PluginDump.h).
//
//   plugin-dump [--instance] [--size WIDTHxHEIGHT] [-o FILE] MODULE
//
// Without --instance only what a module answers without OpenGL is asked. With it (Linux only:
// a headless EGL context and framebuffer stand where a host's would, of the profile the module's
// FFGL version asks for: compatibility for 1.x, 4.1 core for 2.x) one instance is made at the
// given size (640x480 by default), its parameter values and display texts are written, and it is
// destroyed again. Exit status: 0 when every call succeeded, 1 when one failed, 2 for bad usage
// or a module that does not load.
#include <cstdio>
#include <exception>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>

#include "PluginDump.h"
#include "driver/Module.h"

#if defined(_WIN32)
#include <fcntl.h>
#include <io.h>
#else
#include "headless/HeadlessGL.h"
#endif

namespace {

int usage() {
  std::cerr << "usage: plugin-dump [--instance] [--size WIDTHxHEIGHT] [-o FILE] MODULE\n";
  return 2;
}

#if !defined(_WIN32)
bool dumpWithInstance(const driver::Plugin& plugin, const plugindump::Records& records, int width,
                      int height, std::ostream& out) {
  headless::GLContext context(records.protocol.drawsInCoreProfile()
                                  ? headless::Profile::Core41
                                  : headless::Profile::Compatibility);
  headless::Framebuffer framebuffer(width, height);
  driver::Instance instance(plugin, static_cast<FFUInt32>(width), static_cast<FFUInt32>(height));
  plugindump::dumpInstantiation(instance, out);
  if (!instance.made()) return false;
  plugindump::dumpInstance(instance, records, out);
  return plugindump::dumpEnd(instance, out);
}
#endif

// The command line; false for a usage it cannot take.
struct Options {
  bool withInstance = false;
  int width = 640;
  int height = 480;
  std::string outputPath;
  std::string modulePath;
};

bool parse(int argc, char** argv, Options& options) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--instance") {
      options.withInstance = true;
    } else if (arg == "--size" && i + 1 < argc) {
      if (std::sscanf(argv[++i], "%dx%d", &options.width, &options.height) != 2 ||
          options.width <= 0 || options.height <= 0)
        return false;
    } else if (arg == "-o" && i + 1 < argc) {
      options.outputPath = argv[++i];
    } else if (!arg.empty() && arg[0] != '-' && options.modulePath.empty()) {
      options.modulePath = arg;
    } else {
      return false;
    }
  }
  return !options.modulePath.empty();
}

// The instance's part of the dump, when it was asked for; false when a call of it failed.
bool dumpInstancePart(const Options& options, [[maybe_unused]] const driver::Plugin& plugin,
                      [[maybe_unused]] const plugindump::Records& records,
                      [[maybe_unused]] std::ostream& out) {
  if (!options.withInstance) return true;
#if defined(_WIN32)
  return false;  // main refuses --instance here: no GL context is made on Windows
#else
  try {
    return dumpWithInstance(plugin, records, options.width, options.height, out);
  } catch (const std::exception& error) {
    std::cerr << "plugin-dump: " << error.what() << '\n';
    return false;
  }
#endif
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!parse(argc, argv, options)) return usage();
#if defined(_WIN32)
  if (options.withInstance) {
    std::cerr << "plugin-dump: --instance needs a GL context; on Windows win-render makes one\n";
    return 2;
  }
  // The dump must read the same on every platform: no CR before each LF.
  _setmode(_fileno(stdout), _O_BINARY);
#endif
  const std::unique_ptr<driver::Module> module =
      plugindump::loadModule(options.modulePath, "plugin-dump");
  if (!module) return 2;
  std::ofstream file;
  std::ostream* out = plugindump::dumpStream(options.outputPath, file, "plugin-dump");
  if (!out) return 2;
  const plugindump::Records records = plugindump::dumpRecords(*module, *out);
  const bool ok = dumpInstancePart(options, *module, records, *out);
  plugindump::dumpDeinitialise(*module, *out);
  out->flush();
  return ok && *out ? 0 : 1;
}
