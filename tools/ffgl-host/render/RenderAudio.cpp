#include "render/RenderAudio.h"

#include "audio/AudioFeed.h"
#include "audio/AudioTrack.h"
#include "audio/TrackSamples.h"

namespace ffglhost {

struct RenderAudio::Track {
  Track(const ParameterTable& table, const std::string& path)
      : path(path), sound(readAudioTrack(path)), samples(sound), feed(table, samples) {}

  std::string path;
  AudioTrack sound;      // the whole track, mixed to mono
  TrackSamples samples;  // the window of it that ends at a frame's time
  AudioFeed feed;
};

RenderAudio::RenderAudio(const ParameterTable& table, const std::string& path) {
  if (!path.empty()) track_ = std::make_unique<Track>(table, path);
}

RenderAudio::~RenderAudio() = default;

std::optional<driver::Audio> RenderAudio::at(double seconds) {
  return track_ ? track_->feed.at(seconds) : std::nullopt;
}

std::string RenderAudio::summary() const {
  if (!track_) return "";
  return "; sound " + track_->path + " " + track_->feed.description();
}

}  // namespace ffglhost
