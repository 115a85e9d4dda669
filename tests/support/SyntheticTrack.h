// Mono tracks written sample by sample for the tests of audio features: drum hits at known times
// over silence, a noise floor or a steady bass line, and sounds that have no onset at all.
// Everything is seeded: the same call writes the same samples.
#pragma once

#include <cstdint>
#include <vector>

namespace synthetic_track {

constexpr int kSampleRate = 44100;  // Hz

struct Track {
  std::vector<float> samples;  // mono, full scale 1
  std::vector<double> hits;    // seconds at which a hit starts, in order
};

// seconds of silence.
Track silence(double seconds);

// A kick: a sine falling from 150 Hz to 50 Hz within some 30 ms, dying away over 0.4 s; peak gain.
void addKick(Track& track, double at, float gain);
// A closed hi-hat: noise filtered to its top octaves (a fourth difference: 24 dB less for each
// octave down from the top), some 80 ms long.
void addHiHat(Track& track, double at, float gain, uint32_t seed);
// A snare-like hit: broad noise over a 190 Hz body, some 60 ms long.
void addSnare(Track& track, double at, float gain, uint32_t seed);
// Steady white noise over the whole track, of the given rms.
void addNoise(Track& track, float rms, uint32_t seed);
// A held note of fundamental hz and three softer harmonics over the whole track; peak gain of the
// fundamental. Bass lines and sustained chords alike.
void addTone(Track& track, float hz, float gain);
// Multiplies the samples by a gain that goes from fromDb to toDb (dB, geometrically) over the
// track: a slow crescendo when the track is long.
void applyRamp(Track& track, float fromDb, float toDb);
// Multiplies every sample by the gain of db decibels.
void applyGain(Track& track, float db);

// Sounds without a hit, whatever their start does: steady noise, a held A major chord, and noise
// over a low note rising 6 dB a second to full level at the end.
Track steadyNoise(double seconds);
Track sustainedChord(double seconds);
Track slowCrescendo(double seconds);

}  // namespace synthetic_track
