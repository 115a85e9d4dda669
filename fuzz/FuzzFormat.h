// The input language of the plugMain fuzzer: a byte string read from the front, a module byte and
// then a sequence of steps. Every byte string is a valid input (missing bytes read as zero); the
// seed writer builds readable inputs through Writer below, and the fuzzer reads them with Reader.
//
// Module, the first byte m: m even, the FFGL 1.5 plugin (ffgl::plugMain) in a compatibility
// context; m odd, the FFGL 2.1 plugin (ffgl2::plugMain) in a 4.1 core-profile context. A process
// told to fuzz one plugin only (SPARKFALL_FUZZ_MODULE) rejects the other's inputs.
//
// Step, chosen by its first byte op:
//   0x00..0xDF  a plugMain call with function code op % span, followed by a Handle and a Value;
//               the span is 24 for FFGL 1.5 (every 1.5 code and 21..23) and 52 for FFGL 2
//               (every code up to the last, 51)
//   0xE0..0xE7  a plugMain call with the 32-bit code that follows, then a Handle and a Value
//   0xE8..0xEF  the clock advances by the 16-bit number of milliseconds that follows
//   0xF0..0xF7  frames: u8 n, a Handle, u8 step; 1 + n % 32 FF_PROCESSOPENGL calls on the
//               handle, each after the clock advanced by the step (kSteps below)
//   0xF8..0xF9  the tick count, i.e. the seed of every later instantiation, := u32
//   0xFA..0xFB  a long run: this input may make up to kLongRunFrames frames and
//               kLongRunInstantiations instantiations instead of kShortRunFrames and
//               kShortRunInstantiations (most inputs need few; each frame of a burst and each
//               instance's pools cost the most of what an input costs)
//   0xFC..0xFF  the clock := u32 (a host machine up for any time, the 32-bit wrap included)
//
// Handle, chosen by u8 h:  h % 8 = 0..3 live instance (h >> 3) % live (null when none);
//   4 null; 5 a destroyed instance (h >> 3) % destroyed (a made-up one when none);
//   6 a made-up value, the u64 that follows; 7 the address of a record of the host's own.
//
// Value, chosen by u8 k:  k % 8 = 0 null; 1 the u32 that follows; 2 the number k >> 3;
//   3 a float's bits (Float); 4 the u64 that follows, as an address; 5 the record the code
//   reads (Record), or raw bytes for a code that reads none; 6 raw bytes: u8 n, then n % 64
//   bytes; 7 a text: u8 n, then n % 48 bytes, zero-terminated when (k >> 3) & 1.
//   A code that reads a record through its value never gets a number as an address: kinds 1 to
//   5 give it its record, and raw bytes or a text are padded with zeros to the record's size;
//   a code whose record holds addresses (FF_PROCESSOPENGL; under FFGL 2 also host info,
//   thumbnail, parameter events, group and display name) always gets a Record.
//
// Float, u8 f: f < 0xFF a special value kFloats[f % kFloatCount]; 0xFF the u32 that follows.
// Index, u8 i: i < 0xF0 parameter i % 32 (every parameter of both plugins and some past the
// last), else the u32 that follows.
// Record by code:
//   FF_SETPARAMETER   Index, u8 v: v % 4 = 0 Float, 1 u32 number, 2 text (u8 n, n % 48 bytes,
//                     terminated when (v >> 2) & 1), 3 u64 as an address
//   FF_INSTANTIATEGL, and FF_RESIZE under FFGL 2
//                     x, y, width, height: each u8 s, kSizes[s % kSizeCount], or for s = 0xFF
//                     the u32 that follows
//   FF_PROCESSOPENGL  u8 shape: shape & 0x80 no texture array and a u32 count; otherwise an
//                     array of shape % 6 entries, counted as all of them, or when shape & 0x40
//                     as ((shape >> 3) & 7) limited to the array. Each entry u8 e: e % 4 = 0
//                     null, else a texture record of four u16 sizes and a handle by (e >> 2) % 4:
//                     0 none, 1 a live texture of the host's, 2 the u32 that follows, 3 a deleted
//                     texture name. Then u8 fbo: fbo % 4 = 0 or 3 the host's framebuffer, 1 none
//                     (0), 2 a made-up name.
//   FF_SETTIME        u8 t: t < 0xFF kTimes[t % kTimeCount], else the u64 bits that follow
// and under FFGL 2:
//   element name and value, file extension, separator index (35, 36, 44, 48)
//                     Index, then the second number as an Index
//   FF_SET_PARAMETER_ELEMENT_VALUE  Index, Index, then a value as FF_SETPARAMETER's
//   FF_SET_BEATINFO   Float beats per minute, Float phase in the bar
//   FF_SET_HOSTINFO   name and version, each u8 s: s % 4 = 0 null, else u8 n and a text of
//                     n % 48 bytes, terminated
//   FF_GET_RANGE      Index
//   FF_GET_THUMBNAIL  width and height, each u8 s: kThumbnailSizes[s % count], or for s = 0xFF
//                     the u16 that follows; then u8 b: b even no buffer, odd a buffer of exactly
//                     width x height pixels, or for 0 x 0 of the size the plugin answers (none
//                     beyond kMostThumbnailPixels)
//   FF_GET_PARAMETER_EVENTS  u8 e: capacity e % 8; e & 0x80 no buffer, else a buffer of exactly
//                     that many entries
//   FF_GET_PARAM_GROUP, FF_GET_PARAM_DISPLAY_NAME  Index, u8 maxToWrite, u8 b: b % 4 = 0 no
//                     buffer, else a buffer of exactly maxToWrite bytes
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

namespace fuzzformat {

constexpr uint8_t kLastCallOp = 0xDF;
constexpr uint32_t kCodeSpan = 24;       // FFGL 1.5 codes and 21..23
constexpr uint32_t kCodeSpanFFGL2 = 52;  // every FFGL 2 code, 0..51
constexpr uint8_t kRawCodeOp = 0xE0;
constexpr uint8_t kClockOp = 0xE8;
constexpr uint8_t kFramesOp = 0xF0;
constexpr uint8_t kSeedOp = 0xF8;
constexpr uint8_t kLongRunOp = 0xFA;
constexpr uint8_t kClockSetOp = 0xFC;

// What one input may spend: FF_PROCESSOPENGL calls, and instances made by FF_INSTANTIATEGL;
// calls beyond them are skipped. A long-run step raises both.
constexpr int kShortRunFrames = 16;
constexpr int kShortRunInstantiations = 2;
constexpr int kLongRunFrames = 160;
constexpr int kLongRunInstantiations = 16;

enum HandleKind : uint8_t {
  kLive = 0,  // 0..3
  kNull = 4,
  kDestroyed = 5,
  kMadeUp = 6,
  kHostRecord = 7,
};

enum ValueKind : uint8_t {
  kNullValue = 0,
  kNumber = 1,
  kSmallNumber = 2,
  kFloat = 3,
  kAddress = 4,
  kRecord = 5,
  kRawBytes = 6,
  kText = 7,
};

constexpr uint8_t kRawFloat = 0xFF;
const float kFloats[] = {0.0f,
                         1.0f,
                         0.5f,
                         -0.0f,
                         -1.0f,
                         2.0f,
                         1e30f,
                         -1e30f,
                         std::numeric_limits<float>::infinity(),
                         -std::numeric_limits<float>::infinity(),
                         std::numeric_limits<float>::quiet_NaN(),
                         std::numeric_limits<float>::denorm_min(),
                         std::numeric_limits<float>::max(),
                         0.25f,
                         0.75f,
                         1e-30f};
constexpr size_t kFloatCount = sizeof(kFloats) / sizeof(kFloats[0]);

constexpr uint8_t kRawSize = 0xFF;
const uint32_t kSizes[] = {0u,       1u,          2u,          3u,          16u,    64u,    480u,
                           640u,     1080u,       1920u,       4096u,       16384u, 65535u, 65536u,
                           1u << 20, 0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFFu, 33u,    17u};
constexpr size_t kSizeCount = sizeof(kSizes) / sizeof(kSizes[0]);

constexpr uint8_t kRawIndex = 0xF0;  // an Index of this value or above reads a u32

constexpr uint8_t kRawThumbnailSize = 0xFF;
const uint32_t kThumbnailSizes[] = {0u, 1u, 60u, 80u, 119u, 120u, 121u, 160u, 161u, 4096u};
constexpr size_t kThumbnailSizeCount = sizeof(kThumbnailSizes) / sizeof(kThumbnailSizes[0]);
constexpr uint32_t kMostThumbnailPixels = 1u << 20;

// Module bytes.
constexpr uint8_t kFFGL15 = 0;
constexpr uint8_t kFFGL21 = 1;

constexpr uint8_t kRawTime = 0xFF;
const double kTimes[] = {0.0,
                         -1.0,
                         1.5,
                         1e300,
                         -1e300,
                         std::numeric_limits<double>::infinity(),
                         std::numeric_limits<double>::quiet_NaN(),
                         86400.0};
constexpr size_t kTimeCount = sizeof(kTimes) / sizeof(kTimes[0]);

// Milliseconds per frame of a frames step: s below kStepCount is s itself; above it, jumps.
constexpr uint8_t kStepCount = 251;
const uint32_t kJumps[] = {1000u, 60000u, 3600000u, 0x7FFFFFFFu, 100000000u};

constexpr int kMaxFramesInRun = 32;

// Reads an input from the front; past the end every read answers zero.
class Reader {
 public:
  Reader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  bool done() const { return position_ >= size_; }
  uint8_t u8() { return position_ < size_ ? data_[position_++] : 0; }
  uint16_t u16() { return static_cast<uint16_t>(u8() | u8() << 8); }
  uint32_t u32() { return static_cast<uint32_t>(u16()) | static_cast<uint32_t>(u16()) << 16; }
  uint64_t u64() { return static_cast<uint64_t>(u32()) | static_cast<uint64_t>(u32()) << 32; }
  std::vector<uint8_t> bytes(size_t count) {
    std::vector<uint8_t> out;
    while (count-- > 0 && !done()) out.push_back(u8());
    return out;
  }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t position_ = 0;
};

// Builds an input step by step, for the seed corpus.
class Writer {
 public:
  Writer& u8(uint8_t v) {
    bytes_.push_back(v);
    return *this;
  }
  Writer& u16(uint16_t v) { return u8(static_cast<uint8_t>(v)).u8(static_cast<uint8_t>(v >> 8)); }
  Writer& u32(uint32_t v) {
    return u16(static_cast<uint16_t>(v)).u16(static_cast<uint16_t>(v >> 16));
  }
  Writer& u64(uint64_t v) {
    return u32(static_cast<uint32_t>(v)).u32(static_cast<uint32_t>(v >> 32));
  }
  Writer& text(const char* characters, bool terminated, uint8_t kindBits) {
    const size_t length = std::strlen(characters);
    u8(static_cast<uint8_t>(kText | (terminated ? 1u : 0u) << 3 | kindBits));
    u8(static_cast<uint8_t>(length));
    for (size_t i = 0; i < length; ++i) u8(static_cast<uint8_t>(characters[i]));
    return *this;
  }

  // A call of a code below the span of the module (kCodeSpan, or kCodeSpanFFGL2 for FFGL 2);
  // the handle and value bytes follow.
  Writer& call(uint32_t code, uint32_t span = kCodeSpan) {
    return code < span ? u8(static_cast<uint8_t>(code)) : u8(kRawCodeOp).u32(code);
  }
  Writer& call2(uint32_t code) { return call(code, kCodeSpanFFGL2); }
  Writer& live(uint8_t slot) { return u8(static_cast<uint8_t>(kLive | slot << 3)); }
  Writer& noHandle() { return u8(kNull); }
  Writer& destroyed(uint8_t index) { return u8(static_cast<uint8_t>(kDestroyed | index << 3)); }
  Writer& madeUp(uint64_t value) { return u8(kMadeUp).u64(value); }
  Writer& hostRecord() { return u8(kHostRecord); }

  Writer& nullValue() { return u8(kNullValue); }
  Writer& number(uint32_t v) { return u8(kNumber).u32(v); }
  Writer& small(uint8_t v) { return u8(static_cast<uint8_t>(kSmallNumber | v << 3)); }
  Writer& floatIndex(uint8_t index) { return u8(kFloat).u8(index); }
  Writer& floatBits(uint32_t bits) { return u8(kFloat).u8(kRawFloat).u32(bits); }
  Writer& address(uint64_t v) { return u8(kAddress).u64(v); }
  Writer& record() { return u8(kRecord); }
  Writer& raw(const std::vector<uint8_t>& bytes) {
    u8(kRawBytes).u8(static_cast<uint8_t>(bytes.size()));
    for (uint8_t b : bytes) u8(b);
    return *this;
  }

  // Record bodies, written after record().
  Writer& parameterFloat(uint8_t index, uint8_t floatChoice) {
    return u8(index).u8(0).u8(floatChoice);
  }
  Writer& parameterRawFloat(uint8_t index, uint32_t bits) {
    return u8(index).u8(0).u8(kRawFloat).u32(bits);
  }
  Writer& parameterText(uint8_t index, const char* characters, bool terminated) {
    const size_t length = std::strlen(characters);
    u8(index)
        .u8(static_cast<uint8_t>(2 | (terminated ? 1u : 0u) << 2))
        .u8(static_cast<uint8_t>(length));
    for (size_t i = 0; i < length; ++i) u8(static_cast<uint8_t>(characters[i]));
    return *this;
  }
  Writer& viewport(uint8_t x, uint8_t y, uint8_t width, uint8_t height) {
    return u8(x).u8(y).u8(width).u8(height);
  }
  Writer& time(uint8_t choice) { return u8(choice); }
  Writer& index(uint8_t parameter) { return u8(parameter); }
  Writer& beat(uint8_t bpmChoice, uint8_t phaseChoice) { return u8(bpmChoice).u8(phaseChoice); }
  Writer& rawBeat(uint32_t bpmBits, uint32_t phaseBits) {
    return u8(kRawFloat).u32(bpmBits).u8(kRawFloat).u32(phaseBits);
  }
  Writer& hostText(const char* characters) {
    if (!characters) return u8(0);
    const size_t length = std::strlen(characters);
    u8(1).u8(static_cast<uint8_t>(length));
    for (size_t i = 0; i < length; ++i) u8(static_cast<uint8_t>(characters[i]));
    return *this;
  }
  Writer& thumbnail(uint8_t width, uint8_t height, bool buffer) {
    return u8(width).u8(height).u8(buffer ? 1 : 0);
  }
  Writer& events(uint8_t capacity, bool buffer) {
    return u8(static_cast<uint8_t>(capacity | (buffer ? 0 : 0x80)));
  }
  Writer& stringBuffer(uint8_t parameter, uint8_t maxToWrite, bool buffer) {
    return u8(parameter).u8(maxToWrite).u8(buffer ? 1 : 0);
  }

  Writer& clock(uint16_t milliseconds) { return u8(kClockOp).u16(milliseconds); }
  Writer& frames(int count, uint8_t handle, uint8_t step) {
    return u8(kFramesOp).u8(static_cast<uint8_t>(count - 1)).u8(handle).u8(step);
  }
  Writer& seed(uint32_t value) { return u8(kSeedOp).u32(value); }
  Writer& longRun() { return u8(kLongRunOp); }
  Writer& setClock(uint32_t value) { return u8(kClockSetOp).u32(value); }

  const std::vector<uint8_t>& bytes() const { return bytes_; }

 private:
  std::vector<uint8_t> bytes_;
};

// Index of a value in kSizes, for the writer.
inline uint8_t sizeIndex(uint32_t size) {
  for (size_t i = 0; i < kSizeCount; ++i)
    if (kSizes[i] == size) return static_cast<uint8_t>(i);
  return 0;
}

// Index of a value in kThumbnailSizes, for the writer.
inline uint8_t thumbnailSizeIndex(uint32_t size) {
  for (size_t i = 0; i < kThumbnailSizeCount; ++i)
    if (kThumbnailSizes[i] == size) return static_cast<uint8_t>(i);
  return 0;
}

}  // namespace fuzzformat
