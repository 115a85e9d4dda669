// What `play` hears and feeds the plugin: a track (`--audio`), played to the audio output as well,
// or a live input (`--audio-in`), or nothing. Without an audio output the track still feeds the
// plugin, silent; without the input nothing does. Each frame the plugin's FFT buffers get the
// spectrum and the panel the level of the same samples.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "Options.h"
#include "audio/AudioFeed.h"
#include "audio/AudioTrack.h"
#include "audio/LevelMeter.h"
#include "audio/LiveInput.h"
#include "audio/SoundOutput.h"
#include "audio/TrackSamples.h"

namespace ffglhost {

class PlayAudio {
 public:
  // Reads the track (a HostError when it cannot); nothing is heard before start().
  PlayAudio(const CommandLine& line, const ParameterTable& table);

  // Starts the track's sound or opens the input, and says once on standard error when it cannot.
  void start();
  bool hears() const { return source_ != nullptr; }  // whether frames get spectra and a level
  // The spectrum for the frame at `seconds` of show time; none when nothing is heard.
  std::optional<driver::Audio> at(double seconds);
  // The level of the same samples, dB of full scale; kQuietestDb when nothing is heard.
  double levelAt(double seconds);
  void stop();  // the sound stops at once, the input is closed
  // The end of play's summary line: "; sound FILE", "; listening to ...", "; silent (...)", "".
  const std::string& summary() const { return summary_; }

 private:
  const CommandLine& line_;
  const ParameterTable& table_;
  AudioTrack track_;
  TrackSamples trackSamples_{track_};
  std::unique_ptr<SoundOutput> sound_;
  std::unique_ptr<LiveInput> input_;
  const SampleSource* source_ = nullptr;
  std::unique_ptr<AudioFeed> feed_;
  LevelMeter meter_;
  std::string summary_;
};

}  // namespace ffglhost
