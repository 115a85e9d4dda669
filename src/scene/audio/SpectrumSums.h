// The detector's passes over a spectrum's bins, four bins an instruction where the processor has
// SSE2 (every x86 build of ours), one at a time elsewhere.
#pragma once

namespace spectrum_sums {

// What a pass over a frame's bins learns of them.
struct BinTotals {
  float sum = 0.0f;      // of the cleaned magnitudes
  float loudest = 0.0f;  // the largest cleaned magnitude
};

// Copies count bins into clean with NaN, negative, negligible (at or under negligible) and
// absurd (over largest, infinite ones included) values made 0, and answers their sum and largest.
BinTotals cleanBins(const float* bins, int count, float negligible, float largest, float* clean);

// The sum over bins [first, end) of log(r), r the ratio (magnitude + floor) / ((envelope + floor)
// * divisor) held within [1, largestRatio]. largestRatio must be at most 1e4, so that products of
// eight ratios stay finite: the logs are taken of such products.
float logRatioSum(const float* magnitudes, const float* envelopes, int first, int end, float floor,
                  float divisor, float largestRatio);

// The sum over bins [first, end) of how far each magnitude stands above its envelope (0 where it
// does not): how much a frame's sound has grown there, in the host's magnitude units.
float excessSum(const float* magnitudes, const float* envelopes, int first, int end);

// Each of count envelopes becomes the larger of its magnitude and itself times fall, or 0 at or
// under negligible: a peak hold that falls by a factor each frame.
void holdPeaks(const float* magnitudes, int count, float fall, float negligible, float* envelopes);

}  // namespace spectrum_sums
