// What an FFGL 2 host hands a plugin's FFT buffer each frame: before frame i (at i / fps seconds)
// the magnitudes of the Hann-windowed 2 * bins samples of the track that end at that time (the
// samples before the start count as silence), bins 0 .. bins - 1 spread linearly from 0 Hz to
// half the sample rate. A full-scale sine reads 1 in its bin. KissFFT does the transform.
#pragma once

#include <vector>

namespace spectrum_frames {

constexpr int kBins = 512;     // bins the tests hand the detector: 23 ms of audio at 44.1 kHz
constexpr double kFps = 60.0;  // frames per second of the host

// The spectrum of every frame from 0 to the end of the samples.
std::vector<std::vector<float>> spectraOf(const std::vector<float>& samples, int sampleRate,
                                          double fps = kFps, int bins = kBins);

// The first frame whose window holds the sample at `seconds`: where a sound starting then can
// first be heard.
int firstFrameHearing(double seconds, int sampleRate, double fps = kFps);

}  // namespace spectrum_frames
