// Excerpts of real recordings for the tests that score the show on music: read with libsndfile
// and mixed to mono, and the onsets aubio's aubioonset (Debian's aubio-tools) finds in them with
// its defaults, an independent and well-known detector.
#pragma once

#include <string>
#include <vector>

namespace recorded_track {

struct Excerpt {
  std::vector<float> samples;  // mono, full scale 1
  int sampleRate = 0;          // Hz
};

// The mono samples of `seconds` from `from` seconds into the file at path (less where the file
// ends sooner); false when libsndfile cannot read it or it holds nothing there.
bool readExcerpt(const std::string& path, double from, double seconds, Excerpt* excerpt);

// Whether aubioonset is on the path.
bool aubioPresent();

// The onsets aubioonset finds in the excerpt, seconds from its start in order: it hears the
// excerpt as a temporary WAV file. Empty when the tool fails.
std::vector<double> aubioOnsets(const Excerpt& excerpt);

// Times, one a line in seconds, from a text file; empty when it cannot be read.
std::vector<double> readTimes(const std::string& path);

}  // namespace recorded_track
