// Recordings read for the tests of audio features: any file libsndfile decodes (Ogg Vorbis, WAV,
// FLAC), from disk or from an entry stored uncompressed in a zip archive (a game's .pk3), read
// by its offset. The channels are mixed to mono.
#pragma once

#include <string>
#include <vector>

namespace sound_files {

// A recording's samples, mono, full scale 1.
struct Recording {
  std::vector<float> samples;
  int sampleRate = 0;  // Hz
};

// The file at path, at most maxSeconds of it from its start (0: all); false when it cannot be
// read or holds no sample.
bool readMono(const std::string& path, Recording* recording, double maxSeconds = 0.0);

// The same for the entry named entry (its path inside the archive) of the zip archive at
// zipPath; false also when the entry is missing or compressed.
bool readMonoFromZip(const std::string& zipPath, const std::string& entry, Recording* recording,
                     double maxSeconds = 0.0);

}  // namespace sound_files
