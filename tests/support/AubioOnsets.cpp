/*
 * Runs the external aubioonset command on a recording by writing its samples to a temporary mono
 * float WAV file and parsing the numbers printed.
 */
#include "support/AubioOnsets.h"

#include <sndfile.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace aubio_onsets {

bool present() { return std::system("command -v aubioonset >/dev/null 2>&1") == 0; }

std::vector<double> of(const sound_files::Recording& recording) {
  std::vector<double> times;
  char path[] = "/tmp/sparkfall-onsets-XXXXXX.wav";
  // mkstemps fills in the X's in place, so path must be a writable array; 4 is the length of the
  // ".wav" suffix it keeps.
  const int descriptor = mkstemps(path, 4);
  if (descriptor < 0) return times;
  close(descriptor);
  SF_INFO info{};
  info.samplerate = recording.sampleRate;
  info.channels = 1;
  info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
  if (SNDFILE* file = sf_open(path, SFM_WRITE, &info)) {
    sf_writef_float(file, recording.samples.data(),
                    static_cast<sf_count_t>(recording.samples.size()));
    sf_close(file);
    const std::string command = std::string("aubioonset -i '") + path + "' 2>/dev/null";
    if (FILE* output = popen(command.c_str(), "r")) {
      double time = 0.0;
      while (std::fscanf(output, "%lf", &time) == 1) times.push_back(time);
      pclose(output);
    }
  }
  // The file exists since mkstemps, so it is removed even when sf_open or popen fails.
  std::remove(path);
  return times;
}

}  // namespace aubio_onsets
