// ffgl-host: loads any FFGL 1.5 or FFGL 2.1 plugin module and shows, renders, checks or fuzzes
// it. The command dispatch and the reporting of errors, which every system's entry point calls.
#include "ToolMain.h"

#include <cstdio>
#include <cstring>
#include <exception>

#include "Commands.h"
#include "Options.h"
#include "shared/Errors.h"

namespace ffglhost {

int runTool(int argc, char** argv) {
  if (argc >= 2 && (!std::strcmp(argv[1], "help") || !std::strcmp(argv[1], "-h"))) {
    std::fputs(usageText(), stdout);
    return 0;
  }
  for (int i = 1; i < argc; ++i)  // `ffgl-host play --help` too
    if (!std::strcmp(argv[i], "--help")) {
      std::fputs(usageText(), stdout);
      return 0;
    }
  try {
    const CommandLine line = parseCommandLine(argc, argv);
    if (line.command == "info") return runInfo(line);
    if (line.command == "render") return runRender(line);
    if (line.command == "play") return runPlay(line);
    if (line.command == "fuzz") return runFuzz(line);
    return runCheck(line);
  } catch (const UsageError& error) {
    std::fprintf(stderr, "ffgl-host: %s\n%s", error.what(), usageText());
    return 2;
  } catch (const HostError& error) {
    std::fflush(stdout);
    std::fprintf(stderr, "ffgl-host: %s\n", error.what());
    return 2;
  } catch (const std::exception& error) {
    std::fflush(stdout);
    std::fprintf(stderr, "ffgl-host: %s\n", error.what());
    return 2;
  }
}

}  // namespace ffglhost
