/*
 * Four passes over a spectrum's bins: one cleans the host's magnitudes, two measure how far they
 * stand above the envelopes, and the last moves the envelopes on. That last pass overwrites the
 * envelopes in place, so a frame's measuring has to come before it. With SSE2 each pass takes
 * whole groups of bins first, and a scalar loop goes on from the same k with what is left, so any
 * count works.
 */
#include "scene/audio/SpectrumSums.h"

#include <algorithm>
#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace spectrum_sums {

namespace {

// NaN fails both comparisons.
float cleanBin(float value, float negligible, float largest) {
  const bool kept = (value > negligible) & (value <= largest);
  return kept ? value : 0.0f;
}

float ratioAt(const float* magnitudes, const float* envelopes, int k, float floor, float divisor,
              float largestRatio) {
  // With magnitude 3, envelope 1, floor 1 and divisor 1.105 the ratio is 4 / 2.21 = 1.81, whose
  // log of 0.59 is log 2 less the dead zone of 0.1. A floor above 0 keeps two empty bins from
  // dividing 0 by 0.
  const float ratio = (magnitudes[k] + floor) / ((envelopes[k] + floor) * divisor);
  return std::min(std::max(ratio, 1.0f), largestRatio);
}

#if defined(__SSE2__)
float sumOf(__m128 v) {
  alignas(16) float lanes[4];
  _mm_store_ps(lanes, v);
  return (lanes[0] + lanes[1]) + (lanes[2] + lanes[3]);
}

float largestOf(__m128 v) {
  alignas(16) float lanes[4];
  _mm_store_ps(lanes, v);
  return std::max(std::max(lanes[0], lanes[1]), std::max(lanes[2], lanes[3]));
}

float productOf(__m128 v) {
  alignas(16) float lanes[4];
  _mm_store_ps(lanes, v);
  return (lanes[0] * lanes[1]) * (lanes[2] * lanes[3]);
}
#endif

}  // namespace

BinTotals cleanBins(const float* bins, int count, float negligible, float largest, float* clean) {
  BinTotals totals;
  int k = 0;
#if defined(__SSE2__)
  const __m128 low = _mm_set1_ps(negligible);
  const __m128 high = _mm_set1_ps(largest);
  __m128 sums = _mm_setzero_ps(), maxima = _mm_setzero_ps();
  for (; k + 4 <= count; k += 4) {
    const __m128 v = _mm_loadu_ps(bins + k);
    // Each lane becomes all ones or all zeros, so the AND below leaves the value as it is or makes
    // it 0; a NaN lane compares false and becomes 0.
    const __m128 kept = _mm_and_ps(_mm_cmpgt_ps(v, low), _mm_cmple_ps(v, high));
    const __m128 magnitude = _mm_and_ps(kept, v);
    _mm_storeu_ps(clean + k, magnitude);
    sums = _mm_add_ps(sums, magnitude);
    maxima = _mm_max_ps(maxima, magnitude);
  }
  // Set before the scalar loop, which adds the last bins to these totals.
  totals = {sumOf(sums), largestOf(maxima)};
#endif
  for (; k < count; ++k) {
    clean[k] = cleanBin(bins[k], negligible, largest);
    totals.sum += clean[k];
    totals.loudest = std::max(totals.loudest, clean[k]);
  }
  return totals;
}

float logRatioSum(const float* magnitudes, const float* envelopes, int first, int end, float floor,
                  float divisor, float largestRatio) {
  float sum = 0.0f;
  int k = first;
#if defined(__SSE2__)
  const __m128 floors = _mm_set1_ps(floor), divisors = _mm_set1_ps(divisor);
  const __m128 one = _mm_set1_ps(1.0f), largest = _mm_set1_ps(largestRatio);
  const auto ratios = [&](int at) {
    const __m128 now = _mm_add_ps(_mm_loadu_ps(magnitudes + at), floors);
    const __m128 before = _mm_mul_ps(_mm_add_ps(_mm_loadu_ps(envelopes + at), floors), divisors);
    return _mm_min_ps(_mm_max_ps(_mm_div_ps(now, before), one), largest);
  };
  // A sum of logs is the log of the product, so eight bins cost one log. Eight ratios of 1e4 make
  // 1e32, still within a float; sixteen would overflow.
  for (; k + 8 <= end; k += 8) sum += std::log(productOf(_mm_mul_ps(ratios(k), ratios(k + 4))));
#endif
  for (; k + 8 <= end; k += 8) {
    float product = 1.0f;
    for (int lane = 0; lane < 8; ++lane) {
      product *= ratioAt(magnitudes, envelopes, k + lane, floor, divisor, largestRatio);
    }
    sum += std::log(product);
  }
  // At most seven bins are left; with none, the product stays 1 and its log adds 0.
  float rest = 1.0f;
  for (; k < end; ++k) rest *= ratioAt(magnitudes, envelopes, k, floor, divisor, largestRatio);
  return sum + std::log(rest);
}

float excessSum(const float* magnitudes, const float* envelopes, int first, int end) {
  float sum = 0.0f;
  int k = first;
#if defined(__SSE2__)
  __m128 sums = _mm_setzero_ps();
  for (; k + 4 <= end; k += 4) {
    const __m128 excess = _mm_sub_ps(_mm_loadu_ps(magnitudes + k), _mm_loadu_ps(envelopes + k));
    // Clamped bin by bin, so falling bins don't cancel rising ones: +3 and -2 add up to 3, not 1.
    sums = _mm_add_ps(sums, _mm_max_ps(excess, _mm_setzero_ps()));
  }
  sum = sumOf(sums);
#endif
  for (; k < end; ++k) sum += std::max(magnitudes[k] - envelopes[k], 0.0f);
  return sum;
}

void holdPeaks(const float* magnitudes, int count, float fall, float negligible, float* envelopes) {
  int k = 0;
#if defined(__SSE2__)
  const __m128 falls = _mm_set1_ps(fall), low = _mm_set1_ps(negligible);
  for (; k + 4 <= count; k += 4) {
    const __m128 fallen = _mm_mul_ps(_mm_loadu_ps(envelopes + k), falls);
    const __m128 envelope = _mm_max_ps(_mm_loadu_ps(magnitudes + k), fallen);
    _mm_storeu_ps(envelopes + k, _mm_and_ps(_mm_cmpgt_ps(envelope, low), envelope));
  }
#endif
  // At a fall of 0.78 an envelope of 1 over a magnitude of 0.5 becomes 0.78, while a magnitude of
  // 2 lifts it to 2 at once.
  for (; k < count; ++k) {
    const float envelope = std::max(magnitudes[k], envelopes[k] * fall);
    envelopes[k] = envelope > negligible ? envelope : 0.0f;
  }
}

}  // namespace spectrum_sums
