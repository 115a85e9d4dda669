// `play --audio-in`: live sound from a PulseAudio source (a line-in, a microphone, or the monitor
// of an output, which hears what the machine plays), mixed to mono by the server and read by a
// thread of its own in blocks of a few milliseconds into a ring, from which each frame takes the
// latest samples. Without an audio server or without that source nothing is read and `problem()`
// says why.
#pragma once

#include <atomic>
#include <string>
#include <thread>

#include "audio/SampleRing.h"

struct pa_simple;

namespace ffglhost {

class LiveInput {
 public:
  explicit LiveInput(const std::string& device);  // "" for the server's default source
  ~LiveInput();                                   // stops reading at once
  LiveInput(const LiveInput&) = delete;
  LiveInput& operator=(const LiveInput&) = delete;

  bool capturing() const { return stream_ != nullptr; }
  const std::string& problem() const { return problem_; }  // why nothing is read, "" otherwise
  const SampleSource& samples() const { return ring_; }    // the latest samples, silence at first
  // How messages name the source: "the default source" or the device in quotes.
  const std::string& name() const { return name_; }

 private:
  void readSamples();

  SampleRing ring_;
  std::string name_;
  pa_simple* stream_ = nullptr;
  std::string problem_;
  std::atomic<bool> stop_{false};
  std::thread reader_;
};

}  // namespace ffglhost
