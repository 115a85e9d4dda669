// Cost of one frame of the onset detector: OnsetDetector::process on 512-bin spectra, the shape
// an FFGL 2 host sends, for each band.
//
// Scenarios:
//   music    the spectra of a synthetic track (ten kicks over a noise floor, six seconds at
//            60 fps, made with tests/support/SpectrumFrames), frame after frame, round and round;
//   rising   every bin rises in every frame (a spectrum growing by a fifth each frame, reset
//            now and then), so every bin takes the log: the most a frame can cost.
// Onset/scenario/band reports ns per frame and the onsets heard per thousand frames.
// LauncherMusic/band: the same frames through AudioLauncher::hear with "launch on audio" and
// "burst on audio" on (the detector, the pace of the onsets, the answers), and the long interval
// of the pace that the launches ahead ask for. LaunchChoiceAllLit: the slot a launch takes when
// every slot holds a lit burst (the most that choice costs). Pin it to a core of its own:
// taskset -c 13 build/bench-onset
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "particles/Firework.h"
#include "platform/runtime/Random.h"
#include "scene/ShowTuning.h"
#include "scene/SlotChoice.h"
#include "scene/audio/AudioLauncher.h"
#include "scene/audio/OnsetDetector.h"
#include "support/SpectrumFrames.h"
#include "support/SyntheticTrack.h"

namespace {

constexpr int kBins = spectrum_frames::kBins;
constexpr double kStep = 1.0 / spectrum_frames::kFps;

std::vector<std::vector<float>> musicSpectra() {
  using namespace synthetic_track;
  Track track = silence(6.0);
  addNoise(track, 0.01f, 7u);
  for (int i = 0; i < 10; ++i) addKick(track, 0.5 + i * 0.5 + i * 0.0037, 0.8f);
  return spectrum_frames::spectraOf(track.samples, kSampleRate);
}

std::vector<std::vector<float>> risingSpectra() {
  std::vector<std::vector<float>> spectra;
  float gain = 1.0f;
  for (int frame = 0; frame < 64; ++frame, gain *= 1.2f) {
    std::vector<float> bins(kBins);
    for (int k = 0; k < kBins; ++k) bins[k] = gain * (1.0f + 0.5f * static_cast<float>(k % 7));
    spectra.push_back(bins);
  }
  return spectra;
}

void onsetFrame(benchmark::State& state, const std::vector<std::vector<float>>& spectra) {
  const auto band = static_cast<AudioBand>(state.range(0));
  OnsetDetector detector(kBins);
  size_t frame = 0;
  int64_t onsets = 0;
  for (auto _ : state) {
    const std::vector<float>& bins = spectra[frame];
    const bool onset = detector.process(bins.data(), kBins, synthetic_track::kSampleRate, kStep,
                                        OnsetDetector::kDefaultSensitivity, band);
    benchmark::DoNotOptimize(onset);
    onsets += onset ? 1 : 0;
    frame = frame + 1 < spectra.size() ? frame + 1 : 0;
  }
  state.counters["onsets_per_1000"] =
      benchmark::Counter(1000.0 * static_cast<double>(onsets) / state.iterations());
}

void bandArguments(benchmark::internal::Benchmark* b) {
  b->ArgName("band");
  for (AudioBand band : {AudioBand::ALL, AudioBand::LOW, AudioBand::MID, AudioBand::HIGH}) {
    b->Arg(static_cast<int>(band));
  }
}

void OnsetMusic(benchmark::State& state) {
  static const std::vector<std::vector<float>> spectra = musicSpectra();
  onsetFrame(state, spectra);
}

void OnsetRising(benchmark::State& state) {
  static const std::vector<std::vector<float>> spectra = risingSpectra();
  onsetFrame(state, spectra);
}

void LauncherMusic(benchmark::State& state) {
  static const std::vector<std::vector<float>> spectra = musicSpectra();
  AudioLauncher launcher;
  launcher.launchOnAudio = true;
  launcher.burstOnAudio = true;
  launcher.band = static_cast<int>(state.range(0));
  launcher.sampleRate = synthetic_track::kSampleRate;
  size_t frame = 0;
  int64_t bursts = 0;
  for (auto _ : state) {
    std::copy(spectra[frame].begin(), spectra[frame].end(), launcher.bins);
    launcher.binWritten();
    launcher.hear(kStep);
    benchmark::DoNotOptimize(launcher.longInterval());
    bursts += launcher.burstsNow() ? 1 : 0;
    frame = frame + 1 < spectra.size() ? frame + 1 : 0;
  }
  state.counters["bursts_per_1000"] =
      benchmark::Counter(1000.0 * static_cast<double>(bursts) / state.iterations());
}

void LaunchChoiceAllLit(benchmark::State& state) {
  constexpr int kSlots = 15;
  static Firework slots[kSlots];
  runtime::randomSeed(5);
  int points = 0;
  for (Firework& slot : slots) {
    show_tuning::tune(slot);
    slot.setMaxParticles(5000);
    slot.spawn(0.0f, -10.0f, 0.0f);
    slot.update(2000.0);  // a burst, single- or two-stage as drawn
    points += slot.getParticleCount() + slot.getTrailCount();
  }
  for (auto _ : state) benchmark::DoNotOptimize(slot_choice::choose(slots, kSlots, 3, points));
}

BENCHMARK(OnsetMusic)->Apply(bandArguments);
BENCHMARK(OnsetRising)->Apply(bandArguments);
BENCHMARK(LauncherMusic)->Apply(bandArguments);
BENCHMARK(LaunchChoiceAllLit);

}  // namespace

BENCHMARK_MAIN();
