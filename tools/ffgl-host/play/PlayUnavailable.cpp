// Windows: `play` needs a window toolkit, Dear ImGui's backends and sound output, which are built
// for Linux only here.
#include "Commands.h"
#include "shared/Errors.h"

namespace ffglhost {

int runPlay(const CommandLine&) {
  throw HostError(
      "play is not available on Windows (it needs GLFW, Dear ImGui and sound output, built on "
      "Linux only); use render to see frames, or play on Linux");
}

}  // namespace ffglhost
