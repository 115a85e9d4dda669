// Launches on the onsets of the host's audio. The host writes its spectrum into `bins` (the
// "audio" parameter, kBins FFT magnitudes) bin by bin before a frame; the next update hears it
// once, and an onset in the chosen band launches a rocket at once, at most one every kMinGap
// seconds. While onsets launch, the automatic launches wait: the launcher leads the show until
// kHandBack seconds after its latest launch.
//
// The detector hears every spectrum, "launch on audio" on or off, so that it knows the music's
// level and recent past by the time the switch is turned on; with the switch off it launches
// nothing and leads nothing, and the show is the show without audio.
#pragma once

#include <string>
#include <vector>

#include "scene/audio/OnsetDetector.h"

class AudioLauncher {
 public:
  static constexpr int kBins = 512;         // FFT bins of "audio", 0 Hz up to half the sample rate
  static constexpr double kMinGap = 0.1;    // seconds of show time between two launches at least
  static constexpr double kHandBack = 2.0;  // seconds after the latest launch that it leads

  // Makes the detector for kBins bins; allocates, as nothing after it does.
  AudioLauncher();

  // The names of the bands "audio band" offers, in the order of its elements.
  static std::vector<std::string> bandNames();

  // The host wrote a bin of `bins`: the next hear takes the spectrum in.
  void binWritten() { spectrumWritten_ = true; }
  // One update, frameTime seconds after the last: hears the spectrum the host wrote since, if
  // it wrote one, and decides whether an onset in it launches now.
  void hear(double frameTime);
  // Whether the latest hear heard an onset that launches a rocket now.
  bool launchesNow() const { return launchesNow_; }
  // Whether onsets lead the show: the automatic launches wait while they do.
  bool isLeading() const;

  float bins[kBins] = {};      // "audio": the host's latest spectrum
  bool launchOnAudio = false;  // "launch on audio": each onset launches a rocket
  float sensitivity = OnsetDetector::kDefaultSensitivity;  // "sensitivity", 0..1
  int band = 0;  // "audio band": an index into bandNames(); another one listens to all
  float sampleRate = OnsetDetector::kDefaultSampleRate;  // Hz, as the host last sent it

 private:
  AudioBand chosenBand() const;

  OnsetDetector detector_;
  bool spectrumWritten_ = false;  // the host wrote bins since the latest hear
  double sinceSpectrum_ = 0.0;    // seconds of frame time since the last spectrum heard
  double sinceLaunch_ = 0.0;      // seconds of frame time since an onset launched
  bool launched_ = false;         // an onset has launched since the start
  bool launchesNow_ = false;      // the latest hear launches
};
