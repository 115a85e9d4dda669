// The onset detector on real recordings: the beat loops Debian's lmms-common ships (GPL-2+,
// /usr/share/doc/lmms-common/copyright), read with libsndfile and mixed to mono, their spectra
// made as a host makes them at 60 fps (tests/support/SpectrumFrames); an onset's time is its
// frame's. Without the files (or the tool below) a test is skipped, and says why.
//
// Against aubio's aubioonset (Debian's aubio-tools), an independent and well-known detector run on
// the same files with its defaults.
// Precision: the share of the detector's onsets within 50 ms of one of aubio's. Recall: the share
// of aubio's onsets with one of the detector's within 50 ms, counting only those the detector was
// free to answer (not within the minimum gap after an onset of its own that answered another).
// Each onset pairs with one of the other side at most, the nearest first.
//
// And the loops of one drum alone: kicks heard in the low band and hardly in the high one,
// hi-hats and a snare the other way round. And "low" on four-on-the-floor tracks
// (support/KickRecordings) against the kicks aubio found in them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "scene/audio/OnsetDetector.h"
#include "support/KickRecordings.h"
#include "support/OnsetScoring.h"
#include "support/SoundFiles.h"
#include "support/SpectrumFrames.h"

namespace {

constexpr double kTolerance = 0.05;  // seconds between two onsets that pair
const char* const kLoopDirectory = "/usr/share/lmms/samples/beats/";
const char* const kLoops[] = {"909beat01.ogg", "break01.ogg",        "break02.ogg",
                              "break03.ogg",   "electro_beat01.ogg", "house_loop01.ogg",
                              "jungle01.ogg"};

using sound_files::readMono;
using sound_files::Recording;

bool toolPresent() { return std::system("command -v aubioonset >/dev/null 2>&1") == 0; }

std::vector<double> aubioOnsets(const std::string& path) {
  std::vector<double> times;
  const std::string command = "aubioonset -i '" + path + "' 2>/dev/null";
  FILE* output = popen(command.c_str(), "r");
  if (output == nullptr) return times;
  double time = 0.0;
  while (std::fscanf(output, "%lf", &time) == 1) times.push_back(time);
  pclose(output);
  return times;
}

std::vector<double> detectorOnsets(const Recording& recording, AudioBand band = AudioBand::ALL) {
  const auto spectra = spectrum_frames::spectraOf(recording.samples, recording.sampleRate);
  OnsetDetector detector(spectrum_frames::kBins);
  std::vector<double> times;
  for (size_t frame = 0; frame < spectra.size(); ++frame) {
    if (detector.process(spectra[frame].data(), spectrum_frames::kBins,
                         static_cast<float>(recording.sampleRate), 1.0 / spectrum_frames::kFps,
                         OnsetDetector::kDefaultSensitivity, band)) {
      times.push_back(frame / spectrum_frames::kFps);
    }
  }
  return times;
}

struct Tally {
  int launches = 0, launchesPaired = 0;      // the detector's onsets, and those paired
  int references = 0, referencesPaired = 0;  // aubio's onsets that count, and those paired
  void add(const Tally& other) {
    launches += other.launches, launchesPaired += other.launchesPaired;
    references += other.references, referencesPaired += other.referencesPaired;
  }
  double precision() const { return launches ? double(launchesPaired) / launches : 0.0; }
  double recall() const { return references ? double(referencesPaired) / references : 0.0; }
};

Tally compare(const std::vector<double>& launches, const std::vector<double>& references) {
  // Pairs, nearest first.
  struct Pair {
    double distance;
    size_t launch, reference;
  };
  std::vector<Pair> pairs;
  for (size_t l = 0; l < launches.size(); ++l) {
    for (size_t r = 0; r < references.size(); ++r) {
      const double distance = std::abs(launches[l] - references[r]);
      if (distance <= kTolerance) pairs.push_back({distance, l, r});
    }
  }
  std::sort(pairs.begin(), pairs.end(),
            [](const Pair& a, const Pair& b) { return a.distance < b.distance; });
  std::vector<int> pairOfLaunch(launches.size(), -1), pairOfReference(references.size(), -1);
  for (const Pair& pair : pairs) {
    if (pairOfLaunch[pair.launch] < 0 && pairOfReference[pair.reference] < 0) {
      pairOfLaunch[pair.launch] = static_cast<int>(pair.reference);
      pairOfReference[pair.reference] = static_cast<int>(pair.launch);
    }
  }
  Tally tally;
  tally.launches = static_cast<int>(launches.size());
  for (int paired : pairOfLaunch) tally.launchesPaired += paired >= 0 ? 1 : 0;
  for (size_t r = 0; r < references.size(); ++r) {
    bool blocked = false;
    for (size_t l = 0; l < launches.size(); ++l) {
      const double since = references[r] - launches[l];
      const bool answeredAnother = pairOfLaunch[l] >= 0 && pairOfLaunch[l] != static_cast<int>(r);
      blocked =
          blocked || (since > 0.0 && since < OnsetDetector::kDefaultMinGap && answeredAnother);
    }
    if (pairOfReference[r] >= 0 || !blocked) {
      ++tally.references;
      tally.referencesPaired += pairOfReference[r] >= 0 ? 1 : 0;
    }
  }
  return tally;
}

TEST(OnsetDetectorAgainstAubio, BeatLoopsOfLmms) {
  if (!toolPresent()) GTEST_SKIP() << "aubioonset is missing (Debian: aubio-tools)";
  Tally total;
  for (const char* loop : kLoops) {
    const std::string path = std::string(kLoopDirectory) + loop;
    Recording recording;
    if (!readMono(path, &recording)) GTEST_SKIP() << path << " is missing (Debian: lmms-common)";
    const std::vector<double> references = aubioOnsets(path);
    ASSERT_FALSE(references.empty()) << "aubioonset found nothing in " << path;
    const Tally tally = compare(detectorOnsets(recording), references);
    std::printf("%-20s launches %2d (%2d paired)  aubio %2d counted (%2d paired)\n", loop,
                tally.launches, tally.launchesPaired, tally.references, tally.referencesPaired);
    total.add(tally);
  }
  std::printf("all loops: precision %.3f, recall %.3f within %.0f ms\n", total.precision(),
              total.recall(), kTolerance * 1000);
  RecordProperty("precision", std::to_string(total.precision()));
  RecordProperty("recall", std::to_string(total.recall()));
  // Measured when this test was written: precision 0.988, recall 0.810 (aubio also hears faint
  // ghost notes the default sensitivity leaves out). The floors leave a margin for other decoders.
  EXPECT_GE(total.precision(), 0.95);
  EXPECT_GE(total.recall(), 0.75);
}

struct DrumLoop {
  const char* file;
  AudioBand heard, deaf;
};

class DrumLoopBands : public testing::TestWithParam<DrumLoop> {};

TEST_P(DrumLoopBands, HeardInItsBandAndHardlyInTheOther) {
  const std::string path = std::string(kLoopDirectory) + GetParam().file;
  Recording recording;
  if (!readMono(path, &recording)) GTEST_SKIP() << path << " is missing (Debian: lmms-common)";
  const size_t all = detectorOnsets(recording).size();
  const size_t heard = detectorOnsets(recording, GetParam().heard).size();
  const size_t deaf = detectorOnsets(recording, GetParam().deaf).size();
  EXPECT_GE(heard * 4, all * 3) << heard << " of " << all;         // three in four at least
  EXPECT_LE(deaf * 5, heard * 2) << deaf << " against " << heard;  // two in five at most
}

INSTANTIATE_TEST_SUITE_P(
    Lmms, DrumLoopBands,
    testing::Values(DrumLoop{"rave_kick01.ogg", AudioBand::LOW, AudioBand::HIGH},
                    DrumLoop{"rave_kick02.ogg", AudioBand::LOW, AudioBand::HIGH},
                    DrumLoop{"rave_hihat01.ogg", AudioBand::HIGH, AudioBand::LOW},
                    DrumLoop{"rave_hihat02.ogg", AudioBand::HIGH, AudioBand::LOW},
                    DrumLoop{"rave_snare01.ogg", AudioBand::HIGH, AudioBand::LOW}),
    [](const testing::TestParamInfo<DrumLoop>& info) {
      std::string name = info.param.file;
      name = name.substr(0, name.find('.'));
      name.erase(std::remove(name.begin(), name.end(), '_'), name.end());
      return name;
    });

// "low" at the default sensitivity on the first 30 s of each track: the share of kicks with a
// detection within 50 ms (at least 0.9), detections per kick (at most 1.1), and what as many
// detections at random times would score (a third of the share at most).
class KicksInLow : public testing::TestWithParam<kick_recordings::KickTrack> {};

TEST_P(KicksInLow, NineInTenHeardWithin50msAndLittleElse) {
  const kick_recordings::KickTrack& track = GetParam();
  const Recording* recording = kick_recordings::firstSeconds(track);
  if (recording == nullptr)
    GTEST_SKIP() << track.path << " is missing (Debian: " << track.package << ")";
  const std::vector<double> kicks = kick_recordings::kickTimes(track);
  ASSERT_GT(kicks.size(), 40u);
  const std::vector<double> launches = detectorOnsets(*recording, AudioBand::LOW);
  const onset_scoring::Score score = onset_scoring::score(launches, kicks, kTolerance);
  const onset_scoring::Score chance = onset_scoring::randomBaseline(
      static_cast<int>(launches.size()), kick_recordings::kSeconds, kicks, kTolerance, 50, 2024u);
  std::printf(
      "%-10s kicks %zu: heard %.3f within 50 ms, %.2f detections a kick (at random: "
      "heard %.3f)\n",
      track.name, kicks.size(), score.recall(), score.perReference(), chance.recall());
  RecordProperty("heard", std::to_string(score.recall()));
  RecordProperty("per_kick", std::to_string(score.perReference()));
  // Measured when written: music002 0.943 and 1.04, Hv2 0.942 and 1.04, subcities 0.929 and 1.07
  // (at random 0.18, 0.16 and 0.18).
  EXPECT_GE(score.recall(), 0.90);
  EXPECT_LE(score.perReference(), 1.10);
  EXPECT_GE(score.recall(), 3.0 * chance.recall());
}

INSTANTIATE_TEST_SUITE_P(FourOnTheFloor, KicksInLow, testing::ValuesIn(kick_recordings::tracks()),
                         [](const testing::TestParamInfo<kick_recordings::KickTrack>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
