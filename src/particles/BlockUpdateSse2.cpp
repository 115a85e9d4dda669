// The block kernels for SSE2: blocks of 4 records, 4 floats or 2 doubles per instruction.
// Built with -msse2, which every x86 build of ours assumes, the 32-bit one included.
#include <emmintrin.h>

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "particles/BlockKernels.h"
#include "particles/BlockUpdate.h"
#include "particles/Particle.h"
#include "particles/PointVertex.h"

#if !defined(__SSE2__)
#error "the SSE2 kernels need SSE2 code generation (-msse2)"
#endif

namespace {

struct F4 {  // 4 floats
  __m128 v;
};
struct D2 {  // 2 doubles
  __m128d v;
};
struct W4 {  // 4 words
  __m128i v;
};

inline F4 operator+(F4 a, F4 b) { return {_mm_add_ps(a.v, b.v)}; }
inline F4 operator-(F4 a, F4 b) { return {_mm_sub_ps(a.v, b.v)}; }
inline F4 operator*(F4 a, F4 b) { return {_mm_mul_ps(a.v, b.v)}; }
inline F4 operator&(F4 a, F4 b) { return {_mm_and_ps(a.v, b.v)}; }
inline F4 operator==(F4 a, F4 b) { return {_mm_cmpeq_ps(a.v, b.v)}; }

inline D2 operator+(D2 a, D2 b) { return {_mm_add_pd(a.v, b.v)}; }
inline D2 operator-(D2 a, D2 b) { return {_mm_sub_pd(a.v, b.v)}; }
inline D2 operator*(D2 a, D2 b) { return {_mm_mul_pd(a.v, b.v)}; }
inline D2 operator/(D2 a, D2 b) { return {_mm_div_pd(a.v, b.v)}; }
inline D2 operator|(D2 a, D2 b) { return {_mm_or_pd(a.v, b.v)}; }
inline D2 operator<(D2 a, D2 b) { return {_mm_cmplt_pd(a.v, b.v)}; }

inline W4 operator+(W4 a, W4 b) { return {_mm_add_epi32(a.v, b.v)}; }
inline W4 operator&(W4 a, W4 b) { return {_mm_and_si128(a.v, b.v)}; }
inline W4 operator|(W4 a, W4 b) { return {_mm_or_si128(a.v, b.v)}; }
inline W4 operator<<(W4 a, int n) { return {_mm_sll_epi32(a.v, _mm_cvtsi32_si128(n))}; }
inline W4 operator>>(W4 a, int n) { return {_mm_srl_epi32(a.v, _mm_cvtsi32_si128(n))}; }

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

struct Sse2Lanes {
  static constexpr int kWidth = sse2_blocks::kWidth;
  using Floats = F4;
  using Doubles = D2;
  using Words = W4;

  static F4 broadcast(float x) { return {_mm_set1_ps(x)}; }
  static D2 broadcast(double x) { return {_mm_set1_pd(x)}; }
  static W4 broadcast(uint32_t x) { return {_mm_set1_epi32(static_cast<int>(x))}; }

  // The same 4 lanes for every record of a vector (one record here).
  static F4 recordLanes(float x, float y, float z, float w) { return {_mm_setr_ps(x, y, z, w)}; }
  static F4 recordLanes(uint32_t x, uint32_t y, uint32_t z, uint32_t w) {
    return {_mm_castsi128_ps(_mm_setr_epi32(static_cast<int>(x), static_cast<int>(y),
                                            static_cast<int>(z), static_cast<int>(w)))};
  }
  static F4 loadRecords(const Particle* first, size_t offset) {
    return {_mm_loadu_ps(reinterpret_cast<const float*>(at(first, offset)))};
  }
  static void storeRecords(Particle* first, size_t offset, F4 lanes) {
    _mm_storeu_ps(reinterpret_cast<float*>(at(first, offset)), lanes.v);
  }
  // (a.z, b.x, b.y, b.z) of each record.
  static F4 zThenXyz(F4 a, F4 b) {
    const __m128 zzxx = _mm_shuffle_ps(a.v, b.v, _MM_SHUFFLE(0, 0, 2, 2));
    return {_mm_shuffle_ps(zzxx, b.v, _MM_SHUFFLE(2, 1, 2, 0))};
  }

  // Within the 4 lanes: (a0, b0, a1, b1), (a2, b2, a3, b3), (a0, a1, b0, b1), (a0, a1, b2, b3).
  static F4 interleaveLow(F4 a, F4 b) { return {_mm_unpacklo_ps(a.v, b.v)}; }
  static F4 interleaveHigh(F4 a, F4 b) { return {_mm_unpackhi_ps(a.v, b.v)}; }
  static F4 lowPairs(F4 a, F4 b) { return {_mm_movelh_ps(a.v, b.v)}; }
  static F4 lowThenHighPair(F4 a, F4 b) {
    return {_mm_shuffle_ps(a.v, b.v, _MM_SHUFFLE(3, 2, 1, 0))};
  }
  // The words as the lanes of vertices take them: word k in lane k, for records 0 to 3.
  static F4 colourLanes(W4 words) { return {_mm_castsi128_ps(words.v)}; }
  // The vertex of one record.
  static void storeVertices(PointVertex* first, F4 lanes) {
    _mm_storeu_ps(reinterpret_cast<float*>(first), lanes.v);
  }

  static W4 loadWords(const uint32_t* words) {
    return {_mm_loadu_si128(reinterpret_cast<const __m128i*>(words))};
  }
  static uint32_t lastWord(W4 w) {
    return static_cast<uint32_t>(
        _mm_cvtsi128_si32(_mm_shuffle_epi32(w.v, _MM_SHUFFLE(3, 3, 3, 3))));
  }
  // The low 32 bits of each product; SSE2 multiplies only the even lanes in full.
  static W4 multiplyLow(W4 a, W4 b) {
    const __m128i even = _mm_mul_epu32(a.v, b.v);
    const __m128i odd = _mm_mul_epu32(_mm_srli_epi64(a.v, 32), _mm_srli_epi64(b.v, 32));
    return {_mm_unpacklo_epi32(_mm_shuffle_epi32(even, _MM_SHUFFLE(0, 0, 2, 0)),
                               _mm_shuffle_epi32(odd, _MM_SHUFFLE(0, 0, 2, 0)))};
  }

  static void toDoubles(W4 w, D2 halves[2]) {
    halves[0] = {_mm_cvtepi32_pd(w.v)};
    halves[1] = {_mm_cvtepi32_pd(_mm_unpackhi_epi64(w.v, w.v))};
  }
  static void toDoubles(F4 f, D2 halves[2]) {
    halves[0] = {_mm_cvtps_pd(f.v)};
    halves[1] = {_mm_cvtps_pd(_mm_movehl_ps(f.v, f.v))};
  }
  static F4 toFloats(D2 low, D2 high) {
    return {_mm_movelh_ps(_mm_cvtpd_ps(low.v), _mm_cvtpd_ps(high.v))};
  }
  // cvttpd2dq: toward zero, 0x80000000 out of range, as PackedColor.h's channel.
  static W4 truncate(D2 low, D2 high) {
    return {_mm_unpacklo_epi64(_mm_cvttpd_epi32(low.v), _mm_cvttpd_epi32(high.v))};
  }

  static D2 select(D2 mask, D2 ifSet, D2 ifClear) {
    return {_mm_or_pd(_mm_and_pd(mask.v, ifSet.v), _mm_andnot_pd(mask.v, ifClear.v))};
  }
  static bool none(D2 mask) { return _mm_movemask_pd(mask.v) == 0; }
  static bool all(F4 mask) { return _mm_movemask_ps(mask.v) == 0xF; }

  // Life from its own field; age, hue and the flags from the 16 bytes at age.
  static block_update::Tail<Sse2Lanes> loadTail(const Particle* block) {
    block_update::Tail<Sse2Lanes> tail;
    const __m128i trailBit = _mm_setr_epi32(0, 0xFF00, 0, 0xFF00);  // hasTrail's byte
    __m128 hues[2];
#pragma GCC unroll 2
    for (int h = 0; h < 2; ++h) {
      const Particle* r = block + 2 * h;
      tail.life[h] = {_mm_loadh_pd(_mm_load_sd(&r[0].life), &r[1].life)};
      const __m128d first = _mm_loadu_pd(&r[0].age);
      const __m128d second = _mm_loadu_pd(&r[1].age);
      tail.age[h] = {_mm_unpacklo_pd(first, second)};
      // Per record: the hue, then the flags word (isSpark, hasTrail, two gap bytes).
      const __m128i hueFlags = _mm_castpd_si128(_mm_unpackhi_pd(first, second));
      hues[h] = _mm_castsi128_ps(hueFlags);
      const __m128i clear = _mm_cmpeq_epi32(_mm_and_si128(hueFlags, trailBit), _mm_setzero_si128());
      const __m128i noTrail = _mm_shuffle_epi32(clear, _MM_SHUFFLE(3, 3, 1, 1));
      tail.trailing[h] = {_mm_castsi128_pd(_mm_xor_si128(noTrail, _mm_set1_epi32(-1)))};
    }
    tail.hue = {_mm_shuffle_ps(hues[0], hues[1], _MM_SHUFFLE(2, 0, 2, 0))};
    return tail;
  }

  static void storeAges(Particle* block, const D2 age[2]) {
#pragma GCC unroll 2
    for (int h = 0; h < 2; ++h) {
      _mm_storel_pd(&block[2 * h].age, age[h].v);
      _mm_storeh_pd(&block[2 * h + 1].age, age[h].v);
    }
  }
  // Word k to the 4 bytes at offset of record first + k.
  static void storeWords(Particle* first, size_t offset, W4 words) {
    storeWord(first, offset, _mm_cvtsi128_si32(words.v));
    storeWord(first + 1, offset, _mm_cvtsi128_si32(_mm_shuffle_epi32(words.v, 1)));
    storeWord(first + 2, offset, _mm_cvtsi128_si32(_mm_shuffle_epi32(words.v, 2)));
    storeWord(first + 3, offset, _mm_cvtsi128_si32(_mm_shuffle_epi32(words.v, 3)));
  }
};

}  // namespace

BlockRun sse2_blocks::stepSparks(Particle* records, int begin, int count, const BlockStep& step,
                                 uint32_t* blinkState, PointVertex* vertices) {
  return block_update::stepSparks<Sse2Lanes>(records, begin, count, step, blinkState, vertices);
}

int sse2_blocks::stepDots(Particle* records, int begin, int count, const BlockStep& step,
                          PointVertex* vertices) {
  return block_update::stepDots<Sse2Lanes>(records, begin, count, step, vertices);
}
