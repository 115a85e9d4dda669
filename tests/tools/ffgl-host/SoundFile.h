// Sound files written by the tests with libsndfile: channels interleaved, full scale 1.
#pragma once

#include <string>
#include <vector>

namespace hosttest {

// `format` is a libsndfile SF_FORMAT_* major type with its subtype; false when it cannot write.
bool writeSound(const std::string& path, const std::vector<float>& interleaved, int channels,
                int sampleRate, int format);

}  // namespace hosttest
