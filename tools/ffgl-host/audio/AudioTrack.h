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

// The level, in dB of full scale, of the `count` samples ending just before sample `end` (the
// root of their mean square; silence outside the track); -120 dB at most quiet.
double levelBefore(const AudioTrack& track, long end, long count);

// Throws HostError with libsndfile's reason when the file cannot be read.
AudioTrack readAudioTrack(const std::string& path);

}  // namespace ffglhost
