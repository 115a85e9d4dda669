/*
 * Decodes a whole sound file through libsndfile into mono float samples at the file's own rate.
 * Blocks are read until none is left, each frame is averaged into one sample, and failures become
 * a HostError.
 */
#include "audio/AudioTrack.h"

#include <sndfile.h>

#include <memory>

#include "shared/Errors.h"

namespace ffglhost {
namespace {

struct SoundFileClose {
  void operator()(SNDFILE* file) const { sf_close(file); }
};

// Frames read per call: the file is decoded in blocks, not in one allocation of its size.
constexpr sf_count_t kBlockFrames = 4096;

}  // namespace

AudioTrack readAudioTrack(const std::string& path) {
  SF_INFO info{};
  std::unique_ptr<SNDFILE, SoundFileClose> file(sf_open(path.c_str(), SFM_READ, &info));
  // With no handle to ask, sf_strerror(nullptr) gives the reason the open failed.
  if (!file) throw HostError("cannot read the sound file " + path + ": " + sf_strerror(nullptr));
  if (info.channels < 1 || info.samplerate < 1)
    throw HostError("cannot read the sound file " + path + ": it holds no channels");

  AudioTrack track;
  track.path = path;
  track.sampleRate = info.samplerate;
  const size_t channels = static_cast<size_t>(info.channels);
  std::vector<float> block(static_cast<size_t>(kBlockFrames) * channels);
  for (;;) {
    const sf_count_t frames = sf_readf_float(file.get(), block.data(), kBlockFrames);
    if (frames <= 0) break;
    for (sf_count_t f = 0; f < frames; ++f) {
      float sum = 0.0f;
      for (size_t c = 0; c < channels; ++c) sum += block[static_cast<size_t>(f) * channels + c];
      // Dividing by the channel count keeps the mix within the channels' range: 0.5 and -0.1 give
      // 0.2.
      track.samples.push_back(sum / static_cast<float>(channels));
    }
  }
  // A read of zero frames can mean the end or a decoding error; this tells them apart.
  if (sf_error(file.get()) != SF_ERR_NO_ERROR)
    throw HostError("cannot read the sound file " + path + ": " + sf_strerror(file.get()));
  return track;
}

}  // namespace ffglhost
