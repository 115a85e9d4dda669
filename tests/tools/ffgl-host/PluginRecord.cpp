/*
 * Turns the plugin's text record back into frames, one line each: the word "frame", time, sample
 * rate, write count, then bins up to the line's end.
 */
#include "PluginRecord.h"

#include <fstream>
#include <sstream>

namespace hosttest {

std::vector<RecordedFrame> readRecord(const std::string& path) {
  std::vector<RecordedFrame> frames;
  std::ifstream file(path);
  std::string line;
  while (std::getline(file, line)) {
    std::istringstream fields(line);
    std::string word, number;
    RecordedFrame frame;
    fields >> word >> number >> frame.sampleRate >> frame.binWrites;
    // Passes over blank lines and lines of another kind.
    if (word != "frame") continue;
    frame.time = std::strtod(number.c_str(), nullptr);  // hex floats: iostreams cannot read them
    while (fields >> number) frame.bins.push_back(std::strtof(number.c_str(), nullptr));
    frames.push_back(std::move(frame));
  }
  return frames;
}

}  // namespace hosttest
