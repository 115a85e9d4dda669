// Four-on-the-floor recordings from Debian packages, with the times of their kicks as aubio
// hears them (tests/scene/audio/kicks, made by make-kicks.sh there), for the tests that score
// the kick detector on real music: the first kSeconds of each, decoded once a program.
#pragma once

#include <string>
#include <vector>

#include "support/SoundFiles.h"

namespace kick_recordings {

constexpr double kSeconds = 30.0;  // of each recording, from its start

// A recording and where it comes from.
struct KickTrack {
  const char* name;     // a short name for test names and figures
  const char* package;  // the Debian package that ships it
  const char* path;     // the file, or the zip archive that stores it
  const char* entry;    // its path inside that archive; null for a file
  const char* kicks;    // its kick times' file, under tests/scene/audio/kicks
};

// colobot-common-sounds' music002 and Hv2 (GPL-3+; 115 and 117 beats a minute, a light bass and
// a loud pad over the kicks), and nexuiz-music's subcities (GPL-2+; 137 beats a minute, a
// steady bass), stored in its music.pk3.
const std::vector<KickTrack>& tracks();

// The first kSeconds of the track, decoded on the first call; null when the file is missing.
const sound_files::Recording* firstSeconds(const KickTrack& track);

// The kick times of the track, seconds in order; empty when its file cannot be read.
std::vector<double> kickTimes(const KickTrack& track);

}  // namespace kick_recordings
