// `play --audio`: the track through the machine's audio output (PulseAudio, or PipeWire's
// PulseAudio server), from its first sample on when this is made, written by a thread of its own
// in small blocks, so that the sound runs with the wall clock that times play's frames. Without
// an audio server or device nothing plays and `problem()` says why.
#pragma once

#include <atomic>
#include <string>
#include <thread>

#include "audio/AudioTrack.h"

struct pa_simple;

namespace ffglhost {

class SoundOutput {
 public:
  explicit SoundOutput(const AudioTrack& track);  // opens the output and starts the sound
  ~SoundOutput();                                 // stops it at once
  SoundOutput(const SoundOutput&) = delete;
  SoundOutput& operator=(const SoundOutput&) = delete;

  bool playing() const { return stream_ != nullptr; }
  const std::string& problem() const { return problem_; }  // why it is silent, "" when playing

 private:
  void writeSamples();

  const AudioTrack& track_;
  pa_simple* stream_ = nullptr;
  std::string problem_;
  std::atomic<bool> stop_{false};
  std::thread writer_;
};

}  // namespace ffglhost
