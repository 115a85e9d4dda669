/*
 * Writes the samples in one call through a libsndfile handle that each successful open closes
 * again.
 */
#include "SoundFile.h"

#include <sndfile.h>

namespace hosttest {

bool writeSound(const std::string& path, const std::vector<float>& interleaved, int channels,
                int sampleRate, int format) {
  SF_INFO info{};
  info.samplerate = sampleRate;
  info.channels = channels;
  info.format = format;
  SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
  if (!file) return false;
  const sf_count_t frames = static_cast<sf_count_t>(interleaved.size()) / channels;
  const bool written = sf_writef_float(file, interleaved.data(), frames) == frames;
  // The close stands first in the condition so that a short write still closes the file.
  return sf_close(file) == 0 && written;
}

}  // namespace hosttest
