// What `render --audio FILE` feeds the plugin: the track's spectrum before each frame, and the
// summary's words for it. On Windows, which has no sound file reader or FFT here, a track is
// refused with a clear message.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "driver/FrameInputs.h"
#include "plugin/ParameterTable.h"

namespace ffglhost {

class RenderAudio {
 public:
  // No track when `path` is empty. Throws HostError when the track cannot be read or fed here.
  RenderAudio(const ParameterTable& table, const std::string& path);
  ~RenderAudio();
  RenderAudio(const RenderAudio&) = delete;
  RenderAudio& operator=(const RenderAudio&) = delete;

  // The track's spectrum for the frame at `seconds`; none without a track (AudioFeed::at).
  std::optional<driver::Audio> at(double seconds);
  // For the summary: "; sound FILE fed to 1 FFT buffer (512 bins)"; "" without a track.
  std::string summary() const;

 private:
  struct Track;
  std::unique_ptr<Track> track_;
};

}  // namespace ffglhost
