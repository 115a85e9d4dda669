// Launches and bursts on the onsets of the host's audio. The host writes its spectrum into `bins`
// (the "audio" parameter, kBins FFT magnitudes) bin by bin before a frame; the next update hears
// it once, and an onset in the chosen band, at most one every kMinGap seconds, launches a rocket
// at once ("launch on audio") and bursts one ("burst on audio"). While onsets are answered, the
// automatic launches wait: the launcher leads the show until kHandBack seconds after the latest
// answered onset. It also keeps the pace of the onsets, so that the show can launch ahead of the
// ones to come.
//
// The detector hears every spectrum, the switches on or off, so that it knows the music's level,
// recent past and pace by the time a switch is turned on; with both off it answers nothing and
// leads nothing, and the show is the show without audio.
#pragma once

#include <string>
#include <vector>

#include "scene/audio/OnsetDetector.h"

class AudioLauncher {
 public:
  static constexpr int kBins = 512;         // FFT bins of "audio", 0 Hz up to half the sample rate
  static constexpr double kMinGap = 0.1;    // seconds of show time between two launches at least
  static constexpr double kHandBack = 2.0;  // seconds after the latest answer that it leads
  // Weight of the newest interval between two onsets in their running mean.
  static constexpr double kPaceWeight = 0.3;
  // Onsets are coming while the latest is within this many of their intervals (and kHandBack).
  static constexpr double kIntervalsMissed = 2.5;
  static constexpr int kIntervalsKept = 16;      // the latest intervals between onsets, kept
  static constexpr int kLeastIntervalsKept = 4;  // before which the intervals say little
  static constexpr double kLongestPause = 4.0;   // seconds: a longer pause is kept as this long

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
  // Whether the latest hear heard an onset that bursts a rocket now.
  bool burstsNow() const { return burstsNow_; }
  // Whether onsets lead the show: the automatic launches wait while they do.
  bool isLeading() const;
  // Seconds between onsets lately: the running mean of the intervals under kHandBack; 0 until two
  // onsets came that close.
  double onsetInterval() const { return interval_; }
  // The interval between onsets (pauses included) that seven in eight of the latest
  // kIntervalsKept were no longer than, seconds: how long the music may wait for its next onset;
  // kLongestPause until kLeastIntervalsKept came.
  double longInterval() const;
  // Whether onsets are coming: one came within kIntervalsMissed of their interval lately.
  bool onsetsComing() const;
  double sinceOnset() const { return sinceOnset_; }  // seconds since the latest onset
  // The latest onset's rise over its threshold: 1 for one just loud enough, more for a harder one.
  float onsetStrength() const { return strength_; }

  float bins[kBins] = {};      // "audio": the host's latest spectrum
  bool launchOnAudio = false;  // "launch on audio": each onset launches a rocket
  bool burstOnAudio = false;   // "burst on audio": each onset bursts a climbing rocket
  float sensitivity = OnsetDetector::kDefaultSensitivity;  // "sensitivity", 0..1
  int band = 0;  // "audio band": an index into bandNames(); another one listens to all
  float sampleRate = OnsetDetector::kDefaultSampleRate;  // Hz, as the host last sent it

 private:
  AudioBand chosenBand() const;
  void keepPace();

  OnsetDetector detector_;
  bool spectrumWritten_ = false;           // the host wrote bins since the latest hear
  double sinceSpectrum_ = 0.0;             // seconds of frame time since the last spectrum heard
  double sinceAnswer_ = 0.0;               // seconds of frame time since an onset was answered
  bool answered_ = false;                  // an onset has been answered since the start
  bool launchesNow_ = false;               // the latest hear launches
  bool burstsNow_ = false;                 // the latest hear bursts
  double sinceOnset_ = 0.0;                // seconds of frame time since the latest onset
  bool heardOnset_ = false;                // an onset has come since the start
  double interval_ = 0.0;                  // running mean of the intervals between onsets, seconds
  double intervals_[kIntervalsKept] = {};  // the latest intervals, in a ring
  int intervalsKept_ = 0;                  // how many of them hold one
  int nextInterval_ = 0;                   // where the next goes
  float strength_ = 0.0f;                  // the latest onset's rise over its threshold
};
