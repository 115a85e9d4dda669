// The block kernels for AVX2: blocks of 8 records, 8 floats or 4 doubles per instruction.
// Built with -mavx2 and nothing wider; only called once the CPU is known to run AVX2
// (UpdatePath.cpp), so nothing else of the program may come from this file.
#include <immintrin.h>

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "particles/BlockKernels.h"
#include "particles/BlockUpdate.h"
#include "particles/Particle.h"
#include "particles/PointVertex.h"

#if !defined(__AVX2__)
#error "the AVX2 kernels need AVX2 code generation (-mavx2)"
#endif
#if defined(__FMA__)
#error "fused multiply-adds would round differently from the other paths: build without -mfma"
#endif
#if defined(__AVX512F__)
#error "the AVX2 path must run on CPUs without AVX-512: build without it"
#endif

namespace {

struct F8 {  // 8 floats
  __m256 v;
};
struct D4 {  // 4 doubles
  __m256d v;
};
struct W8 {  // 8 words
  __m256i v;
};

inline F8 operator+(F8 a, F8 b) { return {_mm256_add_ps(a.v, b.v)}; }
inline F8 operator-(F8 a, F8 b) { return {_mm256_sub_ps(a.v, b.v)}; }
inline F8 operator*(F8 a, F8 b) { return {_mm256_mul_ps(a.v, b.v)}; }
inline F8 operator&(F8 a, F8 b) { return {_mm256_and_ps(a.v, b.v)}; }
inline F8 operator==(F8 a, F8 b) { return {_mm256_cmp_ps(a.v, b.v, _CMP_EQ_OQ)}; }

inline D4 operator+(D4 a, D4 b) { return {_mm256_add_pd(a.v, b.v)}; }
inline D4 operator-(D4 a, D4 b) { return {_mm256_sub_pd(a.v, b.v)}; }
inline D4 operator*(D4 a, D4 b) { return {_mm256_mul_pd(a.v, b.v)}; }
inline D4 operator/(D4 a, D4 b) { return {_mm256_div_pd(a.v, b.v)}; }
inline D4 operator|(D4 a, D4 b) { return {_mm256_or_pd(a.v, b.v)}; }
inline D4 operator<(D4 a, D4 b) { return {_mm256_cmp_pd(a.v, b.v, _CMP_LT_OQ)}; }

inline W8 operator+(W8 a, W8 b) { return {_mm256_add_epi32(a.v, b.v)}; }
inline W8 operator&(W8 a, W8 b) { return {_mm256_and_si256(a.v, b.v)}; }
inline W8 operator|(W8 a, W8 b) { return {_mm256_or_si256(a.v, b.v)}; }
inline W8 operator<<(W8 a, int n) { return {_mm256_sll_epi32(a.v, _mm_cvtsi32_si128(n))}; }
inline W8 operator>>(W8 a, int n) { return {_mm256_srl_epi32(a.v, _mm_cvtsi32_si128(n))}; }

// The address of the byte at offset within a record.
inline char* at(Particle* record, size_t offset) {
  return reinterpret_cast<char*>(record) + offset;
}
inline const char* at(const Particle* record, size_t offset) {
  return reinterpret_cast<const char*>(record) + offset;
}

// Writes a 32-bit word to the 4 bytes at offset within a record.
inline void storeWord(Particle* record, size_t offset, int word) {
  std::memcpy(at(record, offset), &word, sizeof word);
}

// One 256-bit vector from two 16-byte halves.
inline __m256d pair(const double* low, const double* high) {
  return _mm256_insertf128_pd(_mm256_castpd128_pd256(_mm_loadu_pd(low)), _mm_loadu_pd(high), 1);
}

struct Avx2Lanes {
  static constexpr int kWidth = avx2_blocks::kWidth;
  using Floats = F8;
  using Doubles = D4;
  using Words = W8;

  static F8 broadcast(float x) { return {_mm256_set1_ps(x)}; }
  static D4 broadcast(double x) { return {_mm256_set1_pd(x)}; }
  static W8 broadcast(uint32_t x) { return {_mm256_set1_epi32(static_cast<int>(x))}; }

  // The same 4 lanes for each of the two records of a vector.
  static F8 recordLanes(float x, float y, float z, float w) {
    return {_mm256_setr_ps(x, y, z, w, x, y, z, w)};
  }
  static F8 recordLanes(uint32_t x, uint32_t y, uint32_t z, uint32_t w) {
    const __m128i four = _mm_setr_epi32(static_cast<int>(x), static_cast<int>(y),
                                        static_cast<int>(z), static_cast<int>(w));
    return {_mm256_castsi256_ps(_mm256_broadcastsi128_si256(four))};
  }
  // The 16 bytes at offset of two consecutive records, the first in the low half.
  static F8 loadRecords(const Particle* first, size_t offset) {
    const __m128 low = _mm_loadu_ps(reinterpret_cast<const float*>(at(first, offset)));
    const __m128 high = _mm_loadu_ps(reinterpret_cast<const float*>(at(first + 1, offset)));
    return {_mm256_insertf128_ps(_mm256_castps128_ps256(low), high, 1)};
  }
  static void storeRecords(Particle* first, size_t offset, F8 lanes) {
    _mm_storeu_ps(reinterpret_cast<float*>(at(first, offset)), _mm256_castps256_ps128(lanes.v));
    _mm_storeu_ps(reinterpret_cast<float*>(at(first + 1, offset)),
                  _mm256_extractf128_ps(lanes.v, 1));
  }
  // (a.z, b.x, b.y, b.z) of each record.
  static F8 zThenXyz(F8 a, F8 b) {
    const __m256 zzxx = _mm256_shuffle_ps(a.v, b.v, _MM_SHUFFLE(0, 0, 2, 2));
    return {_mm256_shuffle_ps(zzxx, b.v, _MM_SHUFFLE(2, 1, 2, 0))};
  }

  // Within each 4 lanes: (a0, b0, a1, b1), (a2, b2, a3, b3), (a0, a1, b0, b1), (a0, a1, b2, b3).
  static F8 interleaveLow(F8 a, F8 b) { return {_mm256_unpacklo_ps(a.v, b.v)}; }
  static F8 interleaveHigh(F8 a, F8 b) { return {_mm256_unpackhi_ps(a.v, b.v)}; }
  static F8 lowPairs(F8 a, F8 b) { return {_mm256_shuffle_ps(a.v, b.v, _MM_SHUFFLE(1, 0, 1, 0))}; }
  static F8 lowThenHighPair(F8 a, F8 b) {
    return {_mm256_shuffle_ps(a.v, b.v, _MM_SHUFFLE(3, 2, 1, 0))};
  }
  // The words as the lanes of vertices take them: the low 4 lanes take the first record of each
  // pair (words 0, 2, 4, 6), the high 4 the second (1, 3, 5, 7).
  static F8 colourLanes(W8 words) {
    const __m256i order = _mm256_setr_epi32(0, 2, 4, 6, 1, 3, 5, 7);
    return {_mm256_castsi256_ps(_mm256_permutevar8x32_epi32(words.v, order))};
  }
  // The vertices of two consecutive records.
  static void storeVertices(PointVertex* first, F8 lanes) {
    _mm256_storeu_ps(reinterpret_cast<float*>(first), lanes.v);
  }

  static W8 loadWords(const uint32_t* words) {
    return {_mm256_loadu_si256(reinterpret_cast<const __m256i*>(words))};
  }
  static uint32_t lastWord(W8 w) {
    return static_cast<uint32_t>(_mm_extract_epi32(_mm256_extracti128_si256(w.v, 1), 3));
  }
  static W8 multiplyLow(W8 a, W8 b) { return {_mm256_mullo_epi32(a.v, b.v)}; }

  static void toDoubles(W8 w, D4 halves[2]) {
    halves[0] = {_mm256_cvtepi32_pd(_mm256_castsi256_si128(w.v))};
    halves[1] = {_mm256_cvtepi32_pd(_mm256_extracti128_si256(w.v, 1))};
  }
  static void toDoubles(F8 f, D4 halves[2]) {
    halves[0] = {_mm256_cvtps_pd(_mm256_castps256_ps128(f.v))};
    halves[1] = {_mm256_cvtps_pd(_mm256_extractf128_ps(f.v, 1))};
  }
  static F8 toFloats(D4 low, D4 high) {
    return {_mm256_insertf128_ps(_mm256_castps128_ps256(_mm256_cvtpd_ps(low.v)),
                                 _mm256_cvtpd_ps(high.v), 1)};
  }
  // cvttpd2dq: toward zero, 0x80000000 out of range, as PackedColor.h's channel.
  static W8 truncate(D4 low, D4 high) {
    return {_mm256_inserti128_si256(_mm256_castsi128_si256(_mm256_cvttpd_epi32(low.v)),
                                    _mm256_cvttpd_epi32(high.v), 1)};
  }

  static D4 select(D4 mask, D4 ifSet, D4 ifClear) {
    return {_mm256_blendv_pd(ifClear.v, ifSet.v, mask.v)};
  }
  static bool none(D4 mask) { return _mm256_movemask_pd(mask.v) == 0; }
  static bool all(F8 mask) { return _mm256_movemask_ps(mask.v) == 0xFF; }

  // Life from its own field; age, hue and the flags from the 16 bytes at age, taken for
  // records (0, 2) and (1, 3) of each half so that unpacking leaves them in record order.
  static block_update::Tail<Avx2Lanes> loadTail(const Particle* block) {
    block_update::Tail<Avx2Lanes> tail;
    const __m256i trailBit = _mm256_set1_epi64x(0xFF0000000000ll);  // hasTrail's byte
    __m256 hues[2];
#pragma GCC unroll 2
    for (int h = 0; h < 2; ++h) {
      const Particle* r = block + 4 * h;
      tail.life[h] = {_mm256_setr_pd(r[0].life, r[1].life, r[2].life, r[3].life)};
      const __m256d even = pair(&r[0].age, &r[2].age);
      const __m256d odd = pair(&r[1].age, &r[3].age);
      tail.age[h] = {_mm256_unpacklo_pd(even, odd)};
      // Per record: the hue, then the flags word (isSpark, hasTrail, two gap bytes).
      const __m256i hueFlags = _mm256_castpd_si256(_mm256_unpackhi_pd(even, odd));
      hues[h] = _mm256_castsi256_ps(hueFlags);
      const __m256i noTrail =
          _mm256_cmpeq_epi64(_mm256_and_si256(hueFlags, trailBit), _mm256_setzero_si256());
      tail.trailing[h] = {_mm256_castsi256_pd(_mm256_xor_si256(noTrail, _mm256_set1_epi32(-1)))};
    }
    // Records 0, 1, 4, 5, 2, 3, 6, 7: the order does not matter to the hue test.
    tail.hue = {_mm256_shuffle_ps(hues[0], hues[1], _MM_SHUFFLE(2, 0, 2, 0))};
    return tail;
  }

  static void storeAges(Particle* block, const D4 age[2]) {
#pragma GCC unroll 2
    for (int h = 0; h < 2; ++h) {
      const __m128d low = _mm256_castpd256_pd128(age[h].v);
      const __m128d high = _mm256_extractf128_pd(age[h].v, 1);
      _mm_storel_pd(&block[4 * h].age, low);
      _mm_storeh_pd(&block[4 * h + 1].age, low);
      _mm_storel_pd(&block[4 * h + 2].age, high);
      _mm_storeh_pd(&block[4 * h + 3].age, high);
    }
  }
  // Word k to the 4 bytes at offset of record first + k.
  static void storeWords(Particle* first, size_t offset, W8 words) {
    const __m128i low = _mm256_castsi256_si128(words.v);
    const __m128i high = _mm256_extracti128_si256(words.v, 1);
    storeWord(first, offset, _mm_cvtsi128_si32(low));
    storeWord(first + 1, offset, _mm_extract_epi32(low, 1));
    storeWord(first + 2, offset, _mm_extract_epi32(low, 2));
    storeWord(first + 3, offset, _mm_extract_epi32(low, 3));
    storeWord(first + 4, offset, _mm_cvtsi128_si32(high));
    storeWord(first + 5, offset, _mm_extract_epi32(high, 1));
    storeWord(first + 6, offset, _mm_extract_epi32(high, 2));
    storeWord(first + 7, offset, _mm_extract_epi32(high, 3));
  }
};

}  // namespace

BlockRun avx2_blocks::stepSparks(Particle* records, int begin, int count, const BlockStep& step,
                                 uint32_t* blinkState, PointVertex* vertices) {
  return block_update::stepSparks<Avx2Lanes>(records, begin, count, step, blinkState, vertices);
}

int avx2_blocks::stepDots(Particle* records, int begin, int count, const BlockStep& step,
                          PointVertex* vertices) {
  return block_update::stepDots<Avx2Lanes>(records, begin, count, step, vertices);
}
