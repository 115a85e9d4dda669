/*
 * Reads excerpts and time lists, and runs the external aubioonset tool over an excerpt. The tool
 * takes a file name, so aubioOnsets writes the samples to a temporary WAV, parses the numbers the
 * command prints and deletes the file again. Failures come back as false or as an empty list.
 */
#include "support/RecordedTrack.h"

#include <sndfile.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace recorded_track {

bool readExcerpt(const std::string& path, double from, double seconds, Excerpt* excerpt) {
  SF_INFO info{};
  SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
  if (file == nullptr) return false;
  const sf_count_t first = static_cast<sf_count_t>(from * info.samplerate);
  const sf_count_t wanted = static_cast<sf_count_t>(seconds * info.samplerate);
  std::vector<float> interleaved(static_cast<size_t>(wanted * info.channels));
  sf_count_t frames = 0;
  // A seek that does not land on the wanted frame leaves frames at 0, so the excerpt ends up empty
  // and the result is false.
  if (sf_seek(file, first, SEEK_SET) == first)
    frames = sf_readf_float(file, interleaved.data(), wanted);
  sf_close(file);
  excerpt->sampleRate = info.samplerate;
  excerpt->samples.assign(static_cast<size_t>(frames > 0 ? frames : 0), 0.0f);
  // Dividing by the channel count keeps the mix within full scale: stereo values 0.5 and 0.1 give
  // 0.3.
  for (sf_count_t n = 0; n < frames; ++n) {
    for (int c = 0; c < info.channels; ++c)
      excerpt->samples[n] += interleaved[n * info.channels + c] / info.channels;
  }
  return frames > 0;
}

bool aubioPresent() { return std::system("command -v aubioonset >/dev/null 2>&1") == 0; }

std::vector<double> aubioOnsets(const Excerpt& excerpt) {
  std::vector<double> times;
  char path[] = "/tmp/sparkfall-excerpt-XXXXXX.wav";
  // The 4 is the length of ".wav", which mkstemps keeps while it replaces the six X's in path. It
  // also creates the file, so the descriptor can be closed and the path opened again by
  // libsndfile.
  const int descriptor = mkstemps(path, 4);
  if (descriptor < 0) return times;
  close(descriptor);
  SF_INFO info{};
  info.samplerate = excerpt.sampleRate;
  info.channels = 1;
  info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
  SNDFILE* file = sf_open(path, SFM_WRITE, &info);
  if (file != nullptr) {
    sf_writef_float(file, excerpt.samples.data(), static_cast<sf_count_t>(excerpt.samples.size()));
    // Closing completes the WAV on disk, so it has to come before the command that reads it.
    sf_close(file);
    const std::string command = std::string("aubioonset -i '") + path + "' 2>/dev/null";
    if (FILE* output = popen(command.c_str(), "r")) {
      double time = 0.0;
      while (std::fscanf(output, "%lf", &time) == 1) times.push_back(time);
      pclose(output);
    }
  }
  std::remove(path);
  return times;
}

std::vector<double> readTimes(const std::string& path) {
  std::vector<double> times;
  FILE* file = std::fopen(path.c_str(), "r");
  if (file == nullptr) return times;
  double time = 0.0;
  while (std::fscanf(file, "%lf", &time) == 1) times.push_back(time);
  std::fclose(file);
  return times;
}

}  // namespace recorded_track
