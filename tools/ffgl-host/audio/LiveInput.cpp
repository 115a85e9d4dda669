#include "audio/LiveInput.h"

#include <pulse/error.h>
#include <pulse/simple.h>

#include <cstdio>
#include <vector>

#include "audio/AudioFeed.h"

namespace ffglhost {
namespace {

// The rate asked of the server, which converts from the source's own.
constexpr int kSampleRate = 48000;
// Samples a read waits for: 5.3 ms, so that the latest window a frame gets is at most that old,
// and a stop is never held up for longer.
constexpr size_t kBlockSamples = 256;
// Room for the longest window a fed buffer asks for.
constexpr size_t kRingSamples = 2 * size_t(kMostFedBins);

std::string nameOf(const std::string& device) {
  return device.empty() ? "the default source" : "\"" + device + "\"";
}

}  // namespace

LiveInput::LiveInput(const std::string& device)
    : ring_(kRingSamples, kSampleRate), name_(nameOf(device)) {
  pa_sample_spec spec{};
  spec.format = PA_SAMPLE_FLOAT32NE;
  spec.channels = 1;
  spec.rate = kSampleRate;
  pa_buffer_attr buffer{};
  buffer.maxlength = static_cast<uint32_t>(-1);
  buffer.tlength = static_cast<uint32_t>(-1);
  buffer.prebuf = static_cast<uint32_t>(-1);
  buffer.minreq = static_cast<uint32_t>(-1);
  // The server hands over what it holds every block: without this it waits for some 2 s.
  buffer.fragsize = static_cast<uint32_t>(kBlockSamples * sizeof(float));
  int error = 0;
  stream_ = pa_simple_new(nullptr, "ffgl-host", PA_STREAM_RECORD,
                          device.empty() ? nullptr : device.c_str(), "live input", &spec, nullptr,
                          &buffer, &error);
  if (!stream_) {
    problem_ = pa_strerror(error);
    return;
  }
  reader_ = std::thread(&LiveInput::readSamples, this);
}

LiveInput::~LiveInput() {
  stop_ = true;
  if (reader_.joinable()) reader_.join();
  if (stream_) pa_simple_free(stream_);
}

void LiveInput::readSamples() {
  std::vector<float> block(kBlockSamples);
  int error = 0;
  while (!stop_) {
    // Blocks until the source has delivered a block: the input's own pace.
    if (pa_simple_read(stream_, block.data(), block.size() * sizeof(float), &error) < 0) {
      // The server went away: the plugin hears silence from now on, not the last window again.
      std::vector<float> silence(ring_.capacity(), 0.0f);
      ring_.append(silence.data(), silence.size());
      std::fprintf(stderr, "ffgl-host: audio input from %s lost (%s): playing on without sound\n",
                   name_.c_str(), pa_strerror(error));
      return;
    }
    ring_.append(block.data(), block.size());
  }
}

}  // namespace ffglhost
