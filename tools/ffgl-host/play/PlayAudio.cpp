/*
 * Chooses one sample source at start and answers each frame's spectrum and level from it. start()
 * points source_ at the track or the opened input and builds the feed on it. at() and levelAt()
 * test that pointer, so before start() and after stop() both answer as if nothing is heard.
 */
#include "play/PlayAudio.h"

#include <cstdio>

namespace ffglhost {

PlayAudio::PlayAudio(const CommandLine& line, const ParameterTable& table)
    : line_(line), table_(table) {
  if (!line.audio.empty()) track_ = readAudioTrack(line.audio);
}

void PlayAudio::start() {
  if (!line_.audio.empty()) {
    // The sound starts with the clock of the frames: the frame at t hears the track at t.
    sound_ = std::make_unique<SoundOutput>(track_);
    if (sound_->playing()) {
      summary_ = "; sound " + line_.audio;
    } else {
      std::fprintf(stderr, "ffgl-host: no audio output (%s): playing %s silent\n",
                   sound_->problem().c_str(), line_.audio.c_str());
      summary_ = "; silent (no audio output)";
    }
    source_ = &trackSamples_;
  } else if (line_.audioIn) {
    input_ = std::make_unique<LiveInput>(line_.audioInDevice);
    if (input_->capturing()) {
      summary_ = "; listening to " + input_->name();
      source_ = &input_->samples();
    } else {
      std::fprintf(stderr, "ffgl-host: no audio input from %s (%s): playing without sound\n",
                   input_->name().c_str(), input_->problem().c_str());
      summary_ = "; silent (no audio input)";
    }
  }
  if (source_) feed_ = std::make_unique<AudioFeed>(table_, *source_);
}

std::optional<driver::Audio> PlayAudio::at(double seconds) {
  // feed_ is made whenever start() sets source_, so this test also guards the feed_ dereference.
  return source_ ? feed_->at(seconds) : std::nullopt;
}

double PlayAudio::levelAt(double seconds) {
  return source_ ? meter_.of(*source_, seconds) : kQuietestDb;
}

void PlayAudio::stop() {
  sound_.reset();
  input_.reset();
  // source_ may point into the input destroyed above, so it must not outlive it.
  source_ = nullptr;
}

}  // namespace ffglhost
