// The onsets aubio's aubioonset (Debian's aubio-tools), an independent and well-known detector,
// finds with its defaults in a recording decoded for a test, such as an excerpt of a track.
#pragma once

#include <vector>

#include "support/SoundFiles.h"

namespace aubio_onsets {

// Whether aubioonset is on the path.
bool present();

// The onsets aubioonset finds in the recording, seconds from its start in order: it hears the
// samples as a temporary WAV file. Empty when the tool fails.
std::vector<double> of(const sound_files::Recording& recording);

}  // namespace aubio_onsets
