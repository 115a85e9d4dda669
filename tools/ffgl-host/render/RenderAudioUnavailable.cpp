// Windows: no sound file reader and no FFT are built here, so `--audio` is refused.
#include "render/RenderAudio.h"
#include "shared/Errors.h"

namespace ffglhost {

struct RenderAudio::Track {};

RenderAudio::RenderAudio(const ParameterTable&, const std::string& path) {
  if (!path.empty())
    throw HostError(
        "--audio is not available on Windows (ffgl-host reads sound files and feeds "
        "their spectrum on Linux only); render without it, or on Linux");
}

RenderAudio::~RenderAudio() = default;

std::optional<driver::Audio> RenderAudio::at(double) { return std::nullopt; }

std::string RenderAudio::summary() const { return ""; }

}  // namespace ffglhost
