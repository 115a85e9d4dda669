#include "support/SyntheticTrack.h"

#include <algorithm>
#include <cmath>

namespace synthetic_track {

namespace {

constexpr double kPi = 3.14159265358979323846;

// Uniform noise in [-1, 1] from a seeded xorshift, the same on every machine.
struct Noise {
  uint32_t state;
  explicit Noise(uint32_t seed) : state(seed != 0 ? seed : 1u) {}
  float next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return static_cast<float>(state / 2147483647.5 - 1.0);
  }
};

long sampleAt(double seconds) { return std::lround(seconds * kSampleRate); }

// Calls write(t, fade) for each sample of a sound that starts at `at` and lasts `length` seconds,
// inside the track, and adds what it answers: t is the sound's own time in seconds, fade its
// gain in the last 10 ms, which fades it out, so that its end is not a click of its own.
template <typename Write>
void forEachSampleOf(Track& track, double at, double length, Write write) {
  constexpr double kFadeOut = 0.01;
  const long first = sampleAt(at);
  const long end = std::min(first + sampleAt(length), static_cast<long>(track.samples.size()));
  for (long n = std::max(first, 0L); n < end; ++n) {
    const double t = static_cast<double>(n - first) / kSampleRate;
    const double fade = std::min((length - t) / kFadeOut, 1.0);
    track.samples[n] += static_cast<float>(write(t) * fade);
  }
}

void noteHit(Track& track, double at) {
  track.hits.insert(std::upper_bound(track.hits.begin(), track.hits.end(), at), at);
}

float gainOf(float db) { return std::pow(10.0f, db / 20.0f); }

}  // namespace

Track silence(double seconds) {
  Track track;
  track.samples.assign(static_cast<size_t>(sampleAt(seconds)), 0.0f);
  return track;
}

void addKick(Track& track, double at, float gain) {
  double phase = 0.0;
  forEachSampleOf(track, at, 0.4, [&](double t) {
    const double hz = 50.0 + 100.0 * std::exp(-t / 0.03);
    phase += 2.0 * kPi * hz / kSampleRate;
    return gain * std::exp(-t / 0.12) * std::sin(phase);
  });
  noteHit(track, at);
}

void addHiHat(Track& track, double at, float gain, uint32_t seed) {
  Noise noise(seed);
  // A second difference of white noise, and once more: 24 dB an octave less below the top.
  float x1 = 0, x2 = 0, y1 = 0, y2 = 0;
  forEachSampleOf(track, at, 0.08, [&](double t) {
    const float x = noise.next();
    const float y = (x - 2.0f * x1 + x2) * 0.25f;
    const float z = (y - 2.0f * y1 + y2) * 0.25f;
    x2 = x1, x1 = x, y2 = y1, y1 = y;
    return gain * 4.0 * std::exp(-t / 0.02) * z;
  });
  noteHit(track, at);
}

void addSnare(Track& track, double at, float gain, uint32_t seed) {
  Noise noise(seed);
  forEachSampleOf(track, at, 0.06, [&](double t) {
    const double body = std::sin(2.0 * kPi * 190.0 * t);
    return gain * std::exp(-t / 0.015) * (0.6 * noise.next() + 0.5 * body);
  });
  noteHit(track, at);
}

void addNoise(Track& track, float rms, uint32_t seed) {
  Noise noise(seed);
  // Uniform noise in [-1, 1] has an rms of 1 / sqrt(3).
  const float gain = rms * std::sqrt(3.0f);
  for (float& sample : track.samples) sample += gain * noise.next();
}

void addTone(Track& track, float hz, float gain) {
  const float harmonics[] = {1.0f, 0.5f, 0.3f, 0.2f};
  for (size_t n = 0; n < track.samples.size(); ++n) {
    const double t = static_cast<double>(n) / kSampleRate;
    double value = 0.0;
    for (int h = 0; h < 4; ++h) value += harmonics[h] * std::sin(2.0 * kPi * hz * (h + 1) * t);
    track.samples[n] += static_cast<float>(gain * value);
  }
}

void applyRamp(Track& track, float fromDb, float toDb) {
  const double last = std::max<double>(static_cast<double>(track.samples.size()) - 1.0, 1.0);
  for (size_t n = 0; n < track.samples.size(); ++n) {
    track.samples[n] *= gainOf(static_cast<float>(fromDb + (toDb - fromDb) * (n / last)));
  }
}

void applyGain(Track& track, float db) {
  const float gain = gainOf(db);
  for (float& sample : track.samples) sample *= gain;
}

Track steadyNoise(double seconds) {
  Track track = silence(seconds);
  addNoise(track, 0.2f, 3u);
  return track;
}

Track sustainedChord(double seconds) {
  Track track = silence(seconds);
  addTone(track, 220.0f, 0.2f);
  addTone(track, 277.2f, 0.15f);
  addTone(track, 329.6f, 0.15f);
  return track;
}

Track slowCrescendo(double seconds) {
  Track track = silence(seconds);
  addNoise(track, 0.2f, 5u);
  addTone(track, 110.0f, 0.2f);
  applyRamp(track, static_cast<float>(-6.0 * seconds), 0.0f);
  return track;
}

}  // namespace synthetic_track
