#include "scene/audio/OnsetDetector.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "scene/audio/SpectrumSums.h"

namespace {

// The floor added to both sides of a bin's ratio of magnitude to envelope, as a share of the
// running level (the peak of the spectrum's mean magnitude): bins far under the spectrum's mean (a
// noise floor under a kick, a filter's leakage) stay near the floor and their wobble is not heard
// as a rise.
constexpr float kFloorShareOfLevel = 1.0f;
// Seconds for the running level to fall by a factor e once the music gets quieter.
constexpr double kLevelReleaseTime = 2.0;
// The most the running level rises in one frame, as a factor, once it has heard a sound: one
// absurd frame from a host (every bin 1e29, say) leaves it hard of hearing for some nine seconds,
// not for minutes, while music that starts or grows louder is followed within a few frames.
constexpr float kLevelRisePerFrame = 100.0f;
// How fast a bin's peak-hold envelope falls, in nat (factors of e) per second: fast enough that
// the next kick half a second later rises above what the last one left, slow enough that a steady
// noise's wobble from frame to frame mostly stays under it.
constexpr double kEnvelopeFallRate = 15.0;
// Rises of a bin smaller than this (nat) count as none: a sound's own small wobbles, and the
// faint spread of a sound's start over the whole spectrum, stay unheard however wide the band.
constexpr float kBinRiseDeadZone = 0.1f;
constexpr float kDeadZoneRatio = 1.10517092f;  // e to the kBinRiseDeadZone
// e^x lies between 1 + x and 1 + x + x^2 for a small x: the ratio is written for the dead zone.
static_assert(kDeadZoneRatio > 1.0f + kBinRiseDeadZone &&
                  kDeadZoneRatio < 1.0f + kBinRiseDeadZone + kBinRiseDeadZone * kBinRiseDeadZone,
              "kDeadZoneRatio must be e to the kBinRiseDeadZone");
// LOW's kick: its low band's floor is this share of the running level, so that a kick under a
// loud pad or chord (which raise the spectrum's mean) still rises over the band's recent past...
constexpr float kKickFloorShareOfLevel = 0.3f;
// ...and its bins' dead zone wider than the other bands' (nat), so that a steady sound's wobble
// over that smaller floor stays unheard.
constexpr float kKickBinRiseDeadZone = 0.15f;
constexpr float kKickDeadZoneRatio = 1.16183424f;  // e to the kKickBinRiseDeadZone
static_assert(kKickDeadZoneRatio > 1.0f + kKickBinRiseDeadZone &&
                  kKickDeadZoneRatio <
                      1.0f + kKickBinRiseDeadZone + kKickBinRiseDeadZone * kKickBinRiseDeadZone,
              "kKickDeadZoneRatio must be e to the kKickBinRiseDeadZone");
// The share of the click band's rise that adds to the low band's in LOW's rise: a kick whose low
// band barely rises over a dense sub-bass is still heard by its click, while a click alone
// (a hi-hat, a snare) stays under the threshold.
constexpr float kClickShareOfKick = 0.2f;
// LOW's threshold over the recent mean of its rise: lower than the other bands', since its gate
// keeps most of what it would otherwise hear between the kicks away.
constexpr float kKickThresholdOverMeanRise = 1.5f;
// Seconds for the low band's running peak to fall by a factor e: over a few bars of kicks it
// stays near their level; after a break without kicks it falls far enough within seconds for
// the next ones, however soft, to be heard.
constexpr double kKickPeakReleaseTime = 4.0;
// Seconds for a rise the gate held back to fade by a factor e: a kick's first frame, whose window
// holds only its start, often rises the most while the band is not yet loud enough; the next
// frame or two, which open the gate, count that rise too.
constexpr double kKickHoldTime = 0.03;
// 10 to the -kKickGateDb / 20: the low band's level over its running peak that LOW needs.
const float kKickGateRatio = std::pow(10.0f, -OnsetDetector::kKickGateDb / 20.0f);
// A bin's rise counts up to a factor of 10^4 (80 dB), a log of 9.2: more is the same start, and
// products of eight such ratios stay finite.
constexpr float kLargestBinRatio = 1e4f;
// Seconds over which the adaptive threshold averages the band's rise.
constexpr double kMeanRiseTime = 0.25;
// The adaptive part of the threshold: this many times the recent mean rise.
constexpr float kThresholdOverMeanRise = 2.0f;
// The fixed part of the threshold, a band's rise (nat over the root of its bin count) at
// sensitivity 0 and 1; in between it goes geometrically.
constexpr float kRiseFloorAtLeastSensitive = 4.0f;
constexpr float kRiseFloorAtMostSensitive = 0.25f;
// Rounding slack of the minimum gap, so that six frames of 1/60 s make 100 ms.
constexpr double kGapSlack = 1e-6;

// Magnitudes and envelopes under this are zero: added to a floor of at least the silence floor
// they vanish anyway, and an envelope falling frame after frame would otherwise end in subnormal
// numbers, which cost the processor tens of times more each.
constexpr float kNegligible = 1e-20f;

}  // namespace

OnsetDetector::OnsetDetector(int maxBins, double minGap)
    : minGap_(minGap > 0.0 ? minGap : 0.0),
      magnitude_(static_cast<size_t>(std::max(maxBins, 1))),
      envelope_(static_cast<size_t>(std::max(maxBins, 1))) {
  reset();
}

void OnsetDetector::reset() { startAfresh(0, 0.0f); }

void OnsetDetector::startAfresh(int count, float sampleRate) {
  count_ = count;
  sampleRate_ = sampleRate;
  level_ = 0.0f;
  // As if the silence had always been there.
  std::fill(envelope_.begin(), envelope_.end(), 0.0f);
  const AudioBand bands[kBandCount] = {AudioBand::LOW, AudioBand::MID, AudioBand::HIGH};
  for (int b = 0; b < kBandCount; ++b) {
    bands_[b] = BandState();
    if (count > 1) bands_[b].bins = rangeOf(bands[b], count, sampleRate);
  }
  kick_ = KickState();
  kick_.band.bins = bands_[0].bins;
  if (count > 1) kick_.click = binsBetween(kClickBandHz[0], kClickBandHz[1], count, sampleRate);
  sinceOnset_ = 0.0;
  heardOnset_ = false;
}

OnsetDetector::BinRange OnsetDetector::rangeOf(AudioBand band, int count, float sampleRate) {
  const float nyquist = sampleRate / 2.0f;
  switch (band) {
    case AudioBand::LOW:
      return binsBetween(kLowBandHz[0], kLowBandHz[1], count, sampleRate);
    case AudioBand::MID:
      return binsBetween(kLowBandHz[1], kHighBandStartHz, count, sampleRate);
    case AudioBand::HIGH:
      return binsBetween(kHighBandStartHz, nyquist, count, sampleRate);
    case AudioBand::ALL:
      break;
  }
  return binsBetween(0.0f, nyquist, count, sampleRate);
}

OnsetDetector::BinRange OnsetDetector::binsBetween(float fromHz, float toHz, int count,
                                                   float sampleRate) {
  const float binHz = sampleRate / (2.0f * static_cast<float>(count));
  // The first bin whose centre is at or above hz; half the sample rate ends the spectrum.
  const auto binAt = [&](float hz) {
    if (hz >= sampleRate / 2.0f) return count;
    return std::clamp(static_cast<int>(std::ceil(hz / binHz)), 1, count);
  };
  BinRange range{binAt(fromHz), binAt(toHz)};
  // Coarse spectra can leave a band without a bin of its own: it gets the nearest one.
  if (range.end <= range.first) {
    range.first = std::min(range.first, count - 1);
    range.end = range.first + 1;
  }
  return range;
}

float OnsetDetector::followLevel(const float* bins, int count, double step, bool* silent) {
  const spectrum_sums::BinTotals totals =
      spectrum_sums::cleanBins(bins, count, kNegligible, kLargestBin, magnitude_.data());
  *silent = totals.loudest <= kSilenceFloor;
  const float mean = totals.sum / static_cast<float>(count);
  if (level_ == 0.0f) {
    // Nothing heard yet: the first sound sets the level, whatever the host's scale.
    if (!*silent) level_ = mean;
  } else {
    const float fallen = level_ * static_cast<float>(std::exp(-step / kLevelReleaseTime));
    level_ = std::max({fallen, std::min(mean, level_ * kLevelRisePerFrame), kSilenceFloor});
  }
  return std::max(level_, kSilenceFloor);
}

float OnsetDetector::riseIn(BinRange range, float floor, float deadZoneRatio) const {
  // A bin rises by log((magnitude + floor) / (envelope + floor)) less the dead zone, if that is
  // positive.
  const float rise = spectrum_sums::logRatioSum(magnitude_.data(), envelope_.data(), range.first,
                                                range.end, floor, deadZoneRatio, kLargestBinRatio);
  return rise / std::sqrt(static_cast<float>(range.end - range.first));
}

bool OnsetDetector::followKickPeak(double step) {
  const BinRange low = kick_.band.bins;
  float sum = 0.0f;
  for (int k = low.first; k < low.end; ++k) sum += magnitude_[k];
  const float mean = sum / static_cast<float>(low.end - low.first);
  if (kick_.peak == 0.0f) {
    kick_.peak = mean;  // the first sound sets it, as it sets the running level
  } else {
    // As for the running level: one absurd frame raises the peak by a bounded factor.
    const float fallen = kick_.peak * static_cast<float>(std::exp(-step / kKickPeakReleaseTime));
    kick_.peak = std::max({fallen, std::min(mean, kick_.peak * kLevelRisePerFrame), kNegligible});
  }
  return mean >= kick_.peak * kKickGateRatio;
}

void OnsetDetector::hearKick(float level, float riseFloor, double step) {
  BandState& state = kick_.band;
  kick_.heldRise *= static_cast<float>(std::exp(-step / kKickHoldTime));
  const bool loud = followKickPeak(step);
  const float lowGrowth = spectrum_sums::excessSum(magnitude_.data(), envelope_.data(),
                                                   state.bins.first, state.bins.end);
  const float allGrowth = spectrum_sums::excessSum(magnitude_.data(), envelope_.data(), 0, count_);
  const bool mostlyLow = lowGrowth > 0.0f && lowGrowth >= kKickShareOfGrowth * allGrowth;
  kick_.gateOpen = loud && mostlyLow;
  state.rise = riseIn(state.bins, level * kKickFloorShareOfLevel, kKickDeadZoneRatio) +
               kClickShareOfKick * riseIn(kick_.click, level * kFloorShareOfLevel, kDeadZoneRatio);
  state.threshold = riseFloor + kKickThresholdOverMeanRise * state.meanRise;
}

void OnsetDetector::updateEnvelope(int count, double step) {
  const float fall = static_cast<float>(std::exp(-kEnvelopeFallRate * step));
  spectrum_sums::holdPeaks(magnitude_.data(), count, fall, kNegligible, envelope_.data());
}

float OnsetDetector::kickRise() const {
  return kick_.gateOpen ? std::max(kick_.band.rise, kick_.heldRise) : kick_.band.rise;
}

const OnsetDetector::BandState* OnsetDetector::stateOf(AudioBand band) const {
  switch (band) {
    case AudioBand::LOW:
      return &kick_.band;
    case AudioBand::MID:
      return &bands_[1];
    case AudioBand::HIGH:
      return &bands_[2];
    case AudioBand::ALL:
      break;
  }
  return nullptr;
}

bool OnsetDetector::hearsOnset(AudioBand band) const {
  const auto crossing = [](const BandState& state) {
    return state.armed && state.rise > state.threshold;
  };
  if (band == AudioBand::LOW) {
    return kick_.gateOpen && kick_.band.armed && kickRise() > kick_.band.threshold;
  }
  if (const BandState* state = stateOf(band)) return crossing(*state);
  return std::any_of(std::begin(bands_), std::end(bands_), crossing);
}

float OnsetDetector::lastRiseOverThreshold(AudioBand band) const {
  const auto over = [](const BandState& state) { return state.rise / state.threshold; };
  if (band == AudioBand::LOW) return kickRise() / kick_.band.threshold;
  if (const BandState* state = stateOf(band)) return over(*state);
  return std::max({over(bands_[0]), over(bands_[1]), over(bands_[2])});
}

bool OnsetDetector::process(const float* bins, int count, float sampleRate, double step,
                            float sensitivity, AudioBand band) {
  count = std::min(count, maxBins());
  if (bins == nullptr || count < 2) return false;
  if (!(std::isfinite(sampleRate) && sampleRate > 0.0f)) sampleRate = kDefaultSampleRate;
  if (!(std::isfinite(step) && step > 0.0)) step = 0.0;
  sensitivity = std::isnan(sensitivity) ? kDefaultSensitivity : std::clamp(sensitivity, 0.0f, 1.0f);
  if (count != count_ || sampleRate != sampleRate_) startAfresh(count, sampleRate);
  sinceOnset_ += step;

  // 1. The clean magnitudes, and the level their floors follow.
  bool silent = false;
  const float level = followLevel(bins, count, step, &silent);

  // 2. Each band's rise over the bins' recent peaks, against its adaptive threshold; and the
  // kick's, with its gate.
  const float ratio = kRiseFloorAtMostSensitive / kRiseFloorAtLeastSensitive;
  const float riseFloor = kRiseFloorAtLeastSensitive * std::pow(ratio, sensitivity);
  for (BandState& state : bands_) {
    state.rise = riseIn(state.bins, level * kFloorShareOfLevel, kDeadZoneRatio);
    state.threshold = riseFloor + kThresholdOverMeanRise * state.meanRise;
  }
  hearKick(level, riseFloor, step);
  const bool gapKept = !heardOnset_ || sinceOnset_ + kGapSlack >= minGap_;
  const bool onset = !silent && gapKept && hearsOnset(band);

  // 3. What the next frame compares with.
  updateEnvelope(count, step);
  const float meanShare = static_cast<float>(1.0 - std::exp(-step / kMeanRiseTime));
  for (BandState& state : bands_) {
    state.meanRise += (state.rise - state.meanRise) * meanShare;
    state.armed = state.rise <= state.threshold;
  }
  // A rise the gate held back leaves LOW armed: the kick's next frame, louder than its first
  // (whose window held only the kick's start), may still answer.
  BandState& kick = kick_.band;
  kick.meanRise += (kick.rise - kick.meanRise) * meanShare;
  kick.armed = kick.rise <= kick.threshold || (kick.armed && !kick_.gateOpen);
  kick_.heldRise = kick_.gateOpen ? 0.0f : std::max(kick_.heldRise, kick.rise);
  if (onset) {
    heardOnset_ = true;
    sinceOnset_ = 0.0;
  }
  return onset;
}
