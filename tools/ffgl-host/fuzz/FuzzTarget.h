// What the run generator knows of a plugin: its protocol and its parameters, each with the kind
// of values it takes. A child reads it from the plugin (fuzz/FuzzChild.h) and hands it to the
// parent as report lines, floats as their bits, so that the parent makes the very calls a replay
// makes.
#pragma once

#include <string>
#include <vector>

#include "driver/Protocol.h"
#include "platform/ffgl2/FFGL2.h"

namespace ffglhost {

struct FuzzParameter {
  FFUInt32 index = 0;
  FFUInt32 type = 0;           // FF_TYPE_*
  float min = 0.0f;            // the values it takes: 0..1 for FFGL 1.5, its range for FFGL 2
  float max = 1.0f;            // floats and integers
  float defaultValue = 0.0f;   // 0 for text
  bool text = false;           // its value travels as a text
  FFUInt32 bins = 0;           // an FFT buffer's bins; 0 for any other parameter
  std::vector<float> options;  // an option's element values, in the plugin's order
};

struct FuzzTarget {
  driver::Protocol protocol = driver::Protocol::FFGL_1;
  std::vector<FuzzParameter> parameters;

  // Does any parameter take the host's audio spectrum (an FFT buffer)?
  bool takesSpectra() const;
};

// The target as report lines ("T" and the protocol, "P" and a parameter's fields), and a line
// read back into it; false for a line that is neither.
std::vector<std::string> targetLines(const FuzzTarget& target);
bool readTargetLine(const std::string& line, FuzzTarget& target);

}  // namespace ffglhost
