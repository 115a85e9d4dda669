/*
 * Lists the music tracks and loads, for each, its decoded sound and its list of kick times.
 * Neither loader raises an error for a file it cannot read: firstSeconds() gives null and
 * kickTimes() an empty list, so callers must test for these.
 */
#include "support/KickRecordings.h"

#include <cstdio>
#include <map>
#include <memory>

namespace kick_recordings {

const std::vector<KickTrack>& tracks() {
  static const std::vector<KickTrack> all = {
      {"music002", "colobot-common-sounds", "/usr/share/games/colobot/music/music002.ogg", nullptr,
       "colobot-music002.kicks"},
      {"Hv2", "colobot-common-sounds", "/usr/share/games/colobot/music/Hv2.ogg", nullptr,
       "colobot-Hv2.kicks"},
      {"subcities", "nexuiz-music", "/usr/share/games/nexuiz/data/music.pk3",
       "sound/cdtracks/subcities.ogg", "nexuiz-subcities.kicks"},
  };
  return all;
}

// The cache keeps ownership, so the pointer stays good until the program's statics are destroyed.
// Entries are keyed by name alone: two tracks sharing a name would share the first one's
// recording.
const sound_files::Recording* firstSeconds(const KickTrack& track) {
  // Decoded once each, missing ones remembered as null.
  static std::map<std::string, std::unique_ptr<sound_files::Recording>> decoded;
  const auto found = decoded.find(track.name);
  if (found != decoded.end()) return found->second.get();
  auto recording = std::make_unique<sound_files::Recording>();
  const bool read =
      track.entry == nullptr
          ? sound_files::readMono(track.path, recording.get(), kSeconds)
          : sound_files::readMonoFromZip(track.path, track.entry, recording.get(), kSeconds);
  if (!read) recording.reset();
  return (decoded[track.name] = std::move(recording)).get();
}

std::vector<double> kickTimes(const KickTrack& track) {
  std::vector<double> times;
  const std::string path = std::string(SPARKFALL_KICKS_DIR) + "/" + track.kicks;
  FILE* file = std::fopen(path.c_str(), "r");
  if (file == nullptr) return times;
  double time = 0.0;
  while (std::fscanf(file, "%lf", &time) == 1) times.push_back(time);
  std::fclose(file);
  // Reading stops at the first text that is no number and keeps what came before: "0.5 1.0 x 2.0"
  // gives two times.
  return times;
}

}  // namespace kick_recordings
