// A sound file decoded whole by libsndfile (WAV, FLAC, Ogg Vorbis, MP3 and the rest it reads) and
// mixed to mono: the track `--audio` feeds a plugin.
#pragma once

#include <string>
#include <vector>

namespace ffglhost {

struct AudioTrack {
  std::string path;
  int sampleRate = 0;          // Hz
  std::vector<float> samples;  // mono, the mean of the file's channels, full scale 1

  double seconds() const { return sampleRate > 0 ? double(samples.size()) / sampleRate : 0.0; }
};

// Throws HostError with libsndfile's reason when the file cannot be read.
AudioTrack readAudioTrack(const std::string& path);

}  // namespace ffglhost
