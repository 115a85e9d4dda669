// The detector's passes over the bins against the same sums taken bin by bin in double, on bins
// of every kind a host may send and on ranges of every length and start around the four-bin
// steps of the vector code.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "scene/audio/SpectrumSums.h"

namespace {

constexpr float kNegligible = 1e-20f;
constexpr float kLargest = 1e30f;

std::vector<float> oddBins(int count) {
  const float kinds[] = {0.5f,
                         std::numeric_limits<float>::quiet_NaN(),
                         2.0f,
                         std::numeric_limits<float>::infinity(),
                         -std::numeric_limits<float>::infinity(),
                         -3.0f,
                         1e-30f,
                         std::numeric_limits<float>::denorm_min(),
                         7.25f,
                         0.0f,
                         -0.0f,
                         1e-3f,
                         std::numeric_limits<float>::max(),
                         1e30f,
                         2e30f};
  std::vector<float> bins(static_cast<size_t>(count));
  for (int k = 0; k < count; ++k) bins[k] = kinds[(k * 5) % 15];
  return bins;
}

// The reference for one bin: NaN and the infinities fail isfinite, and the strict comparison turns
// negatives, zeros and a value equal to the threshold into zero.
float cleaned(float value) { return std::isfinite(value) && value > kNegligible ? value : 0.0f; }

TEST(SpectrumSums, CleanBinsOfEveryKindAndCount) {
  // The counts leave zero to three bins over after the four-bin steps: 27 is six steps and three
  // bins. Count 0 checks an empty input.
  for (int count = 0; count <= 27; ++count) {
    const std::vector<float> bins = oddBins(count);
    // A cleaned bin is never negative, so one that cleanBins leaves unwritten keeps its -1 and
    // fails the comparison below.
    std::vector<float> clean(static_cast<size_t>(count), -1.0f);
    const spectrum_sums::BinTotals totals =
        spectrum_sums::cleanBins(bins.data(), count, kNegligible, kLargest, clean.data());
    double sum = 0.0;
    float loudest = 0.0f;
    for (int k = 0; k < count; ++k) {
      EXPECT_EQ(clean[k], cleaned(bins[k])) << "bin " << k << " of " << count;
      sum += cleaned(bins[k]);
      loudest = std::max(loudest, cleaned(bins[k]));
    }
    EXPECT_EQ(totals.loudest, loudest) << count << " bins";
    // The margin scales with the sum, so a sum of zero must be matched exactly.
    EXPECT_NEAR(totals.sum, sum, 1e-5 * sum) << count << " bins";
  }
}

TEST(SpectrumSums, LogRatioSumOverEveryRange) {
  const int count = 40;
  std::vector<float> magnitudes(count), envelopes(count);
  for (int k = 0; k < count; ++k) {
    magnitudes[k] = std::pow(3.0f, static_cast<float>(k % 9) - 2.0f);
    envelopes[k] = k % 4 == 0 ? 0.0f : std::pow(2.0f, static_cast<float>(k % 7) - 3.0f);
  }
  const float floor = 0.01f, divisor = 1.1f, largest = 1e4f;
  for (int first = 0; first < 9; ++first) {
    // The end is exclusive and begins at first, so every start is also tried with an empty range.
    for (int end = first; end <= count; ++end) {
      double expected = 0.0;
      for (int k = first; k < end; ++k) {
        // Both limits are reached. Bin 8 has 729 over a zero envelope, so 729.01 / 0.011 is about
        // 66,000 and is cut to 10,000. Bin 10 has 0.343 / 1.111, about 0.31, which is raised to 1
        // and adds a log of 0.
        const double ratio = (magnitudes[k] + floor) / ((envelopes[k] + floor) * divisor);
        expected += std::log(std::clamp(ratio, 1.0, static_cast<double>(largest)));
      }
      const float sum = spectrum_sums::logRatioSum(magnitudes.data(), envelopes.data(), first, end,
                                                   floor, divisor, largest);
      // The added 1 leaves room for rounding where the expected sum is zero or tiny.
      EXPECT_NEAR(sum, expected, 1e-4 * (1.0 + expected)) << "bins " << first << " to " << end;
    }
  }
}

TEST(SpectrumSums, ExcessSumOverEveryRange) {
  const int count = 40;
  std::vector<float> magnitudes(count), envelopes(count);
  for (int k = 0; k < count; ++k) {
    magnitudes[k] = std::pow(3.0f, static_cast<float>(k % 9) - 2.0f);
    envelopes[k] = k % 4 == 0 ? 0.0f : std::pow(2.0f, static_cast<float>(k % 7) - 3.0f);
  }
  for (int first = 0; first < 9; ++first) {
    for (int end = first; end <= count; ++end) {
      double expected = 0.0;
      for (int k = first; k < end; ++k) {
        // A bin below its envelope adds nothing instead of subtracting: bin 10 has 0.333 against 1
        // and gives 0, while bin 8 gives 729 - 0.
        expected += std::max(static_cast<double>(magnitudes[k]) - envelopes[k], 0.0);
      }
      const float sum = spectrum_sums::excessSum(magnitudes.data(), envelopes.data(), first, end);
      EXPECT_NEAR(sum, expected, 1e-5 * (1.0 + expected)) << "bins " << first << " to " << end;
    }
  }
}

TEST(SpectrumSums, HoldPeaksFallsAndFlushesNegligibleEnvelopes) {
  for (int count = 0; count <= 11; ++count) {
    std::vector<float> magnitudes(static_cast<size_t>(count)),
        envelopes(static_cast<size_t>(count));
    for (int k = 0; k < count; ++k) {
      magnitudes[k] = k % 3 == 0 ? 1.0f : 0.0f;
      // Odd bins start just above the threshold, so only the fall to 0.75e-20 takes them below it.
      envelopes[k] = k % 2 == 0 ? 4.0f : 1.5e-20f;
    }
    spectrum_sums::holdPeaks(magnitudes.data(), count, 0.5f, kNegligible, envelopes.data());
    for (int k = 0; k < count; ++k) {
      const float fallen = k % 2 == 0 ? 2.0f : 0.75e-20f;
      // Bin 0 falls to 2 and stays above its magnitude of 1, bin 3 rises to 1, and bin 1 is
      // flushed to 0. Halving these floats is exact, so the test can ask for equality.
      const float expected = std::max(magnitudes[k], fallen);
      EXPECT_EQ(envelopes[k], expected > kNegligible ? expected : 0.0f) << "bin " << k;
    }
  }
}

}  // namespace
