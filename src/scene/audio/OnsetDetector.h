// Hears onsets (a kick, a snare, a clap, a chord struck) in the FFT magnitude spectra a host sends
// once a frame. The method is spectral flux: each bin's magnitude is compared with a peak-hold
// envelope of its recent past, the log of their ratio is its rise, and the rises are summed band
// by band (low, mid, high). A band's sum that crosses an adaptive threshold (a floor set by the
// sensitivity plus a multiple of the band's recent mean) is an onset in that band, if the previous
// onset is at least the minimum gap ago. The frame that crosses answers at once: there is no
// look-ahead, so no latency beyond the host's own window. The sums are divided by the square root
// of the band's bin count: the wobble of a steady noise's sum grows with that root, so one
// sensitivity fits narrow and wide bands alike.
//
// LOW listens for the kick drum, with a state of its own. A kick's attack rises in the low band
// and, in the same frame, in its click (kClickBandHz); so LOW's rise is the low band's, taken
// over a smaller floor than the other bands' (a kick under a loud pad still stands out), plus a
// share of the click band's. And it hears that rise only in a frame where the low band stands
// within kKickGateDb of its recent loudest (a bass note between the kicks, a bass swelling back
// after a side-chained kick and a snare's low spill are quieter than the kicks) and where the low
// band holds at least kKickShareOfGrowth of all that grew across the spectrum (a hi-hat or a
// snare grows mostly elsewhere, a steady noise everywhere alike). A rise the gate holds back
// leaves LOW armed and still counts, fading, in the next frames: a kick's first frame often rises
// the most before the band is loud enough, and the next frame answers. ALL hears the three bands
// as they are.
//
// The host's magnitude scale is its own: only ratios between magnitudes count. Both sides of each
// ratio get a floor that follows the spectrum's running level, so a quiet background far under
// the music is not heard, and the same spectra scaled by any factor give the same onsets.
// A frame whose bins are all at or under kSilenceFloor is silence and never an onset. NaN,
// infinite and negative bins count as zero, and so do bins over kLargestBin.
//
// Each instance keeps its own state, allocated once for a maximum bin count; a frame allocates
// nothing.
#pragma once

#include <vector>

// Where in the spectrum the detector listens.
enum class AudioBand {
  ALL,   // an onset in any of the three bands below
  LOW,   // the kick drum: its attack in kLowBandHz and kClickBandHz, over a bass line
  MID,   // snares, claps, voices, chords: kLowBandHz[1] to kHighBandStartHz
  HIGH,  // hi-hats and cymbals: kHighBandStartHz up to half the sample rate
};

class OnsetDetector {
 public:
  static constexpr float kSilenceFloor = 1e-9f;  // bins at or under it are silence
  // Bins over it are no magnitude a host means; under it, the sums of a spectrum's bins stay
  // finite.
  static constexpr float kLargestBin = 1e30f;
  static constexpr float kDefaultSensitivity = 0.5f;  // 0 hears only the strongest, 1 the faintest
  static constexpr double kDefaultMinGap = 0.1;       // seconds between two onsets at least
  static constexpr float kLowBandHz[2] = {25.0f, 180.0f};       // the low band's edges, Hz
  static constexpr float kHighBandStartHz = 5000.0f;            // where the high band starts, Hz
  static constexpr float kClickBandHz[2] = {2000.0f, 5000.0f};  // a kick's click, Hz
  // LOW hears a rise only when the low band's level is at most this far under its recent
  // loudest, dB...
  static constexpr float kKickGateDb = 9.0f;
  // ...and the low band holds at least this share of the frame's growth over all bins (the
  // magnitudes above their envelopes, summed).
  static constexpr float kKickShareOfGrowth = 0.05f;
  static constexpr float kDefaultSampleRate = 44100.0f;  // Hz, when the host gives none

  // State for spectra of up to maxBins bins (at least 1); minGap in seconds (negative counts as 0).
  explicit OnsetDetector(int maxBins, double minGap = kDefaultMinGap);

  // One frame's spectrum: count magnitudes spread linearly from 0 Hz up to half of sampleRate
  // (Hz; not finite or not positive means kDefaultSampleRate), bin k centred on
  // k * sampleRate / (2 * count); bins past maxBins are left out. step is the seconds since the
  // previous frame (not finite or negative counts as 0), sensitivity 0..1 (clamped; NaN is the
  // default). Answers whether an onset starts in this frame. A change of bin count or sample rate
  // starts the detector afresh.
  bool process(const float* bins, int count, float sampleRate, double step, float sensitivity,
               AudioBand band);

  // Forgets every frame heard so far.
  void reset();

  int maxBins() const { return static_cast<int>(envelope_.size()); }  // bins it has room for
  double minGap() const { return minGap_; }  // seconds between two onsets at least
  // The last frame's rise in band (ALL: the largest of the three) over its threshold: above 1 is
  // loud enough for an onset (for LOW, when the kick's gate lets it through too). A level meter
  // of sorts.
  float lastRiseOverThreshold(AudioBand band) const;

 private:
  static constexpr int kBandCount = 3;  // LOW, MID, HIGH, in this order in bands_
  struct BinRange {
    int first = 1, end = 1;  // bins [first, end)
  };
  // What the detector keeps of each of the three bands.
  struct BandState {
    BinRange bins;
    float meanRise = 0.0f;   // recent mean of the band's rise
    float rise = 0.0f;       // this frame's rise
    float threshold = 1.0f;  // this frame's threshold
    bool armed = true;       // the rise has fallen under the threshold since the band's last onset
  };
  // What LOW keeps of the kick besides its rise and threshold.
  struct KickState {
    BandState band;         // the low band's bins; rise and threshold are the kick's
    BinRange click;         // the click band's bins
    float peak = 0.0f;      // running peak of the low band's mean magnitude; 0: none heard
    bool gateOpen = false;  // this frame's level and growth let a rise through
    float heldRise = 0.0f;  // the largest rise the gate held back lately, fading
  };
  static BinRange rangeOf(AudioBand band, int count, float sampleRate);
  static BinRange binsBetween(float fromHz, float toHz, int count, float sampleRate);

  void startAfresh(int count, float sampleRate);
  float followLevel(const float* bins, int count, double step, bool* silent);
  float riseIn(BinRange range, float floor, float deadZoneRatio) const;
  void hearKick(float level, float riseFloor, double step);
  bool followKickPeak(double step);
  float kickRise() const;  // LOW's rise that counts this frame, the held one with it
  void updateEnvelope(int count, double step);
  const BandState* stateOf(AudioBand band) const;  // null for ALL
  bool hearsOnset(AudioBand band) const;

  double minGap_;
  std::vector<float> magnitude_;  // this frame's magnitude of each bin, cleaned
  std::vector<float> envelope_;   // each bin's peak-hold magnitude before this frame
  int count_ = 0;                 // bins of the spectra heard so far
  float sampleRate_ = 0.0f;       // their sample rate, Hz
  float level_ = 0.0f;            // running peak of the spectrum's mean magnitude; 0: none heard
  BandState bands_[kBandCount];   // ALL hears these three
  KickState kick_;                // LOW hears this
  double sinceOnset_ = 0.0;       // seconds since the last onset
  bool heardOnset_ = false;       // an onset has happened since the start
};
