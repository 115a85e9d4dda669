#include "audio/SoundOutput.h"

#include <pulse/error.h>
#include <pulse/simple.h>

#include <algorithm>

namespace ffglhost {
namespace {

// The server's buffer for the stream: short, so that a stop is heard at once, long enough for a
// writer thread that the render loop sometimes keeps from the processor.
constexpr double kBufferSeconds = 0.1;
constexpr size_t kBlockSamples = 1024;

}  // namespace

SoundOutput::SoundOutput(const AudioTrack& track) : track_(track) {
  pa_sample_spec spec{};
  spec.format = PA_SAMPLE_FLOAT32NE;
  spec.channels = 1;
  spec.rate = static_cast<uint32_t>(track.sampleRate);
  const uint32_t bytes = static_cast<uint32_t>(kBufferSeconds * track.sampleRate) *
                         static_cast<uint32_t>(sizeof(float));
  pa_buffer_attr buffer{};
  buffer.maxlength = static_cast<uint32_t>(-1);
  buffer.tlength = bytes;
  buffer.prebuf = static_cast<uint32_t>(-1);
  buffer.minreq = static_cast<uint32_t>(-1);
  buffer.fragsize = static_cast<uint32_t>(-1);
  int error = 0;
  stream_ = pa_simple_new(nullptr, "ffgl-host", PA_STREAM_PLAYBACK, nullptr, track.path.c_str(),
                          &spec, nullptr, &buffer, &error);
  if (!stream_) {
    problem_ = pa_strerror(error);
    return;
  }
  writer_ = std::thread(&SoundOutput::writeSamples, this);
}

SoundOutput::~SoundOutput() {
  stop_ = true;
  if (writer_.joinable()) writer_.join();
  if (!stream_) return;
  int error = 0;
  pa_simple_flush(stream_, &error);
  pa_simple_free(stream_);
}

void SoundOutput::writeSamples() {
  const std::vector<float>& samples = track_.samples;
  int error = 0;
  for (size_t at = 0; at < samples.size() && !stop_;) {
    const size_t count = std::min(kBlockSamples, samples.size() - at);
    // Blocks while the server's buffer is full: the sound's own pace.
    if (pa_simple_write(stream_, samples.data() + at, count * sizeof(float), &error) < 0) return;
    at += count;
  }
  if (!stop_) pa_simple_drain(stream_, &error);
}

}  // namespace ffglhost
