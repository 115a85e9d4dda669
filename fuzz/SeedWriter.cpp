// Writes the fuzzer's seed corpus: one file per kind of host behaviour, each a readable list of
// steps in the language of FuzzFormat.h. The steps of an FFGL 1.5 host go to both plugins (the
// second file's name ends in "-on-ffgl2"); what only FFGL 2 hosts do goes to the FFGL 2 plugin
// (files named "ffgl2-...").
//
//   build-fuzz/sparkfall_fuzz_seeds fuzz/corpus
#include <cstdio>
#include <string>

#include "FuzzFormat.h"
#include "platform/ffgl/FFGL.h"
#include "platform/ffgl2/FFGL2.h"
#include "support/ShowParameters.h"

namespace {

using fuzzformat::sizeIndex;
using fuzzformat::thumbnailSizeIndex;
using fuzzformat::Writer;
using show_parameters::kAudio;
using show_parameters::kAudioBand;
using show_parameters::kAutoShoot;
using show_parameters::kBurstOnAudio;
using show_parameters::kBurstOnBeat;
using show_parameters::kLaunchOnAudio;
using show_parameters::kLaunchOnBeat;
using show_parameters::kScaleToOutput;
using show_parameters::kSensitivity;

constexpr uint8_t kOne = 1;   // kFloats[1] = 1.0
constexpr uint8_t kZero = 0;  // kFloats[0] = 0.0
constexpr uint8_t kHalf = 2;  // kFloats[2] = 0.5
constexpr uint8_t kNaN = 10;
constexpr uint8_t kInfinity = 8;
constexpr uint8_t kMinusInfinity = 9;
constexpr uint8_t kHuge = 6;  // 1e30
constexpr uint8_t kMinusOne = 4;
constexpr uint8_t kMaximum = 12;  // FLT_MAX

void instantiate(Writer& w, uint32_t width, uint32_t height) {
  w.call(FF_INSTANTIATEGL).noHandle().record().viewport(0, 0, sizeIndex(width), sizeIndex(height));
}

void setParameter(Writer& w, uint8_t slot, uint8_t index, uint8_t floatChoice) {
  w.call(FF_SETPARAMETER).live(slot).record().parameterFloat(index, floatChoice);
}

// A host frame with the default record (the host's framebuffer, no textures).
void frame(Writer& w, uint8_t slot) { w.call(FF_PROCESSOPENGL).live(slot).record().u8(0).u8(0); }

bool save(const std::string& folder, const std::string& name, uint8_t module, const Writer& w) {
  const std::string path = folder + "/" + name;
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  const bool ok = std::fputc(module, file) == module &&
                  std::fwrite(w.bytes().data(), 1, w.bytes().size(), file) == w.bytes().size();
  return std::fclose(file) == 0 && ok;
}

// The whole life of one instance as a well-behaved host lives it.
Writer lifecycle() {
  Writer w;
  w.call(FF_GETINFO).noHandle().nullValue();
  w.call(FF_INITIALISE).noHandle().nullValue();
  w.call(FF_GETEXTENDEDINFO).noHandle().nullValue();
  w.call(FF_GETNUMPARAMETERS).noHandle().nullValue();
  for (uint8_t i = 0; i <= 11; ++i) {
    w.call(FF_GETPARAMETERNAME).noHandle().small(i);
    w.call(FF_GETPARAMETERDEFAULT).noHandle().small(i);
    w.call(FF_GETPARAMETERTYPE).noHandle().small(i);
  }
  for (uint8_t c = 0; c <= 16; ++c) w.call(FF_GETPLUGINCAPS).noHandle().small(c);
  instantiate(w, 640, 480);
  for (uint8_t i = 0; i <= 11; ++i) {
    w.call(FF_GETPARAMETER).live(0).small(i);
    w.call(FF_GETPARAMETERDISPLAY).live(0).small(i);
    w.call(FF_GETINPUTSTATUS).live(0).small(i);
  }
  for (int i = 0; i < 3; ++i) frame(w, 0);
  setParameter(w, 0, 9, kOne);  // sky flash
  setParameter(w, 0, 8, kOne);  // orbit speed
  w.frames(5, 0, 250);          // past the first automatic launch and its burst
  setParameter(w, 0, 6, kOne);  // shoot
  w.frames(5, 0, 200);
  setParameter(w, 0, 6, kZero);
  w.frames(3, 0, 17);
  w.call(FF_SETTIME).live(0).record().time(2);
  w.call(FF_DEINSTANTIATEGL).live(0).nullValue();
  w.call(FF_DEINITIALISE).noHandle().nullValue();
  return w;
}

// Instances at the sizes a host can pass: none, one pixel, very large, and sizes that do not
// fit a signed number.
Writer oddViewports() {
  Writer w;
  w.longRun();
  instantiate(w, 0, 0);
  instantiate(w, 1, 1);
  instantiate(w, 65536, 16384);
  instantiate(w, 0xFFFFFFFFu, 1);
  w.frames(20, 0, 50);
  w.frames(20, 1, 50);
  w.frames(20, 2, 50);
  w.frames(20, 3, 50);
  for (uint8_t slot = 0; slot < 4; ++slot) w.call(FF_DEINSTANTIATEGL).live(0).nullValue();
  instantiate(w, 1u << 20, 0);
  instantiate(w, 0x80000000u, 0x80000000u);
  w.frames(30, 0, 40);
  w.frames(30, 1, 40);
  return w;
}

// Regression: sizes from 2^31 - 64 up to 2^31 - 1 are held as the float 2^31, which the window
// size queries once turned back into an int that cannot hold it.
Writer largestSignedViewports() {
  Writer w;
  instantiate(w, 0x7FFFFFFFu, 640);
  w.call(FF_INSTANTIATEGL)
      .noHandle()
      .record()
      .u8(0)
      .u8(0)
      .u8(sizeIndex(480))
      .u8(0xFF)
      .u32(0x7FFFFFC0u);
  w.frames(8, 0, 125);
  w.frames(8, 1 << 3, 125);
  return w;
}

// Per-instance calls with handles that are null, destroyed, made up or aimed at host memory.
Writer staleHandles() {
  Writer w;
  instantiate(w, 64, 64);
  w.frames(4, 0, 17);
  w.call(FF_DEINSTANTIATEGL).live(0).nullValue();
  const uint32_t perInstance[] = {FF_GETPARAMETERDISPLAY, FF_SETPARAMETER,  FF_GETPARAMETER,
                                  FF_GETINPUTSTATUS,      FF_PROCESSOPENGL, FF_SETTIME,
                                  FF_DEINSTANTIATEGL};
  for (uint32_t code : perInstance) {
    w.call(code).destroyed(0).record();
    if (code == FF_SETPARAMETER) w.u8(0).u8(0).u8(kOne);
    if (code == FF_PROCESSOPENGL) w.u8(0).u8(0);
    if (code == FF_SETTIME) w.time(0);
    if (code == FF_GETPARAMETERDISPLAY || code == FF_GETPARAMETER || code == FF_GETINPUTSTATUS ||
        code == FF_DEINSTANTIATEGL)
      w.u8(0);
    w.call(code).noHandle().nullValue();
    w.call(code).madeUp(0xDEADBEEFCAFEull).nullValue();
    w.call(code).hostRecord().nullValue();
  }
  instantiate(w, 64, 64);
  w.call(FF_PROCESSOPENGL).live(0).nullValue();
  w.call(FF_SETTIME).live(0).nullValue();
  w.call(FF_SETPARAMETER).live(0).nullValue();
  w.call(FF_INSTANTIATEGL).noHandle().nullValue();
  return w;
}

// Every parameter at values a host should never send, then frames at every pace.
Writer extremeValues() {
  Writer w;
  instantiate(w, 640, 480);
  const uint8_t values[] = {kNaN, kInfinity, kMinusInfinity, kHuge, kMinusOne, kMaximum};
  for (uint8_t value : values) {
    for (uint8_t i = 0; i < 11; ++i) setParameter(w, 0, i, value);
    w.frames(2, 0, 120);
    for (uint8_t i = 0; i < 12; ++i) w.call(FF_GETPARAMETERDISPLAY).live(0).small(i);
  }
  w.call(FF_SETPARAMETER).live(0).record().parameterRawFloat(4, 0xFFFFFFFFu);
  w.call(FF_SETPARAMETER).live(0).record().u8(0xF0).u32(0xFFFFFFFFu).u8(1).u32(7);
  w.frames(1, 0, 251);  // a second per frame
  w.frames(1, 0, 253);  // an hour per frame
  w.frames(1, 0, 254);  // almost 25 days per frame
  return w;
}

// A show reaches its bursts, then the host's frame records carry input textures in every shape
// and framebuffer names of every kind.
Writer inputTextures() {
  Writer w;
  instantiate(w, 320, 240);
  setParameter(w, 0, 9, kOne);
  w.frames(8, 0, 250);
  // three entries, one null, one with the host's texture, one with a made-up name
  w.call(FF_PROCESSOPENGL).live(0).record().u8(3).u8(0);
  w.u8(1 | 1 << 2).u16(320).u16(240).u16(512).u16(256);
  w.u8(1 | 2 << 2).u16(1).u16(1).u16(0).u16(0).u32(0xFFFFFFFFu);
  w.u8(0);
  // five entries, only two counted
  w.call(FF_PROCESSOPENGL).live(0).record().u8(static_cast<uint8_t>(5 | 0x40 | 2 << 3));
  for (int i = 0; i < 5; ++i) w.u8(1 | 3 << 2).u16(64).u16(64).u16(64).u16(64);
  w.u8(1);  // no framebuffer
  // no array but a count
  w.call(FF_PROCESSOPENGL).live(0).record().u8(0x80).u32(0xFFFFFFFFu).u8(2);
  w.frames(5, 0, 120);
  return w;
}

// Texts where records or numbers are expected, with and without a terminator.
Writer texts() {
  Writer w;
  instantiate(w, 64, 48);
  w.call(FF_SETPARAMETER).live(0).record().parameterText(0, "8.5", true);
  w.call(FF_SETPARAMETER).live(0).record().parameterText(6, "shoot!", false);
  w.call(FF_SETPARAMETER).live(0).record().parameterText(12, "no such parameter", false);
  w.call(FF_SETPARAMETER).live(0).text("0123456789abcdefXYZ", false, 0);
  w.call(FF_GETPARAMETER).live(0).text("3", false, 0);
  w.call(FF_GETPARAMETERDISPLAY).live(0).text("4", true, 0);
  w.call(FF_GETPARAMETERNAME).noHandle().text("name", false, 0);
  w.call(FF_SETTIME).live(0).text("12345678", false, 0);
  w.call(FF_INSTANTIATEGL).noHandle().text("\x40\x00\x00\x00\x40", false, 0);
  w.frames(8, 0, 66);
  w.frames(8, 1, 66);
  return w;
}

// Four instances driven in turn and destroyed out of order; new ones take their places.
Writer manyInstances() {
  Writer w;
  w.longRun();
  instantiate(w, 640, 480);
  instantiate(w, 1920, 1080);
  instantiate(w, 16, 16);
  instantiate(w, 1, 1);
  for (int round = 0; round < 6; ++round) {
    for (uint8_t slot = 0; slot < 4; ++slot) {
      w.frames(4, static_cast<uint8_t>(slot << 3), 20);
      setParameter(w, slot, static_cast<uint8_t>((round * 4 + slot) % 11), kHalf);
    }
  }
  w.call(FF_DEINSTANTIATEGL).live(2).nullValue();
  w.call(FF_DEINSTANTIATEGL).live(0).nullValue();
  instantiate(w, 480, 640);
  w.call(FF_DEINITIALISE).noHandle().nullValue();
  for (uint8_t slot = 0; slot < 3; ++slot) w.frames(10, static_cast<uint8_t>(slot << 3), 17);
  w.call(FF_DEINSTANTIATEGL).live(1).nullValue();
  w.frames(10, 0, 17);
  return w;
}

// The millisecond clock wraps at 2^32 in the middle of a show.
Writer clockWrap() {
  Writer w;
  w.setClock(0xFFFFFC00u);  // a second before the wrap
  w.seed(0xFFFFFFFFu);
  instantiate(w, 640, 480);
  w.frames(6, 0, 250);
  w.frames(4, 0, 17);
  w.setClock(0);
  w.frames(3, 0, 17);
  w.clock(65535);
  w.frames(3, 0, 17);
  return w;
}

// The host's time in every form.
Writer hostTime() {
  Writer w;
  instantiate(w, 64, 64);
  for (uint8_t t = 0; t < 8; ++t) w.call(FF_SETTIME).live(0).record().time(t);
  w.call(FF_SETTIME).live(0).record().time(0xFF).u64(0x7FF0000000000001ull);
  w.frames(4, 0, 17);
  return w;
}

// Codes the plugin does not know, numbers as every kind of argument.
Writer unknownCodes() {
  Writer w;
  instantiate(w, 64, 64);
  const uint32_t codes[] = {
      FF_PROCESSFRAME, FF_INSTANTIATE, FF_DEINSTANTIATE, FF_PROCESSFRAMECOPY, 21, 22, 23, 33, 34,
      0xFFFFFFFFu,     0x80000011u};
  for (uint32_t code : codes) {
    w.call(code).live(0).nullValue();
    w.call(code).noHandle().number(0xFFFFFFFFu);
    w.call(code).live(0).address(0x1234);
  }
  w.call(FF_GETPARAMETERNAME).noHandle().number(0xFFFFFFFFu);
  w.call(FF_GETPARAMETERDEFAULT).noHandle().number(0x80000000u);
  w.call(FF_GETPLUGINCAPS).noHandle().number(0xFFFFFFFFu);
  w.call(FF_GETPARAMETERDISPLAY).live(0).number(0xFFFFFFFFu);
  w.call(FF_GETINPUTSTATUS).live(0).number(0xFFFFFFFFu);
  return w;
}

// ---- what only FFGL 2 hosts do -------------------------------------------------------------

constexpr FFUInt32 kParameters2 = 12;       // the FFGL 2 plugin's, "launch on beat" the last
constexpr uint32_t k120 = 0x42F00000u;      // bits of 120.0f
constexpr uint32_t kQuarter = 0x3E800000u;  // bits of 0.25f

void beat2(Writer& w, uint8_t slot, uint32_t bpmBits, uint32_t phaseBits) {
  w.call2(FF_SET_BEATINFO).live(slot).record().rawBeat(bpmBits, phaseBits);
}

// The whole life of one instance as an FFGL 2 host lives it: the handshake, the global
// description with no context needed, the thumbnail, an instance and its setup, frames with
// time, tempo, values and event polling, a resize, and the teardown.
Writer ffgl2Lifecycle() {
  Writer w;
  w.call2(FF_GETINFO).noHandle().nullValue();
  w.call2(FF_INITIALISE_V2).noHandle().nullValue();
  w.call2(FF_GETEXTENDEDINFO).noHandle().nullValue();
  for (uint8_t c = 0; c <= 17; ++c) w.call2(FF_GETPLUGINCAPS).noHandle().small(c);
  w.call2(FF_GET_PLUGIN_SHORT_NAME).noHandle().nullValue();
  w.call2(FF_GETNUMPARAMETERS).noHandle().nullValue();
  for (uint8_t i = 0; i <= kParameters2; ++i) {
    w.call2(FF_GETPARAMETERNAME).noHandle().small(i);
    w.call2(FF_GETPARAMETERTYPE).noHandle().small(i);
    w.call2(FF_GETPARAMETERDEFAULT).noHandle().small(i);
    w.call2(FF_GET_RANGE).noHandle().record().index(i);
    w.call2(FF_GET_PARAMETER_USAGE).noHandle().small(i);
    w.call2(FF_GET_PRAMETER_VISIBILITY).noHandle().small(i);
    w.call2(FF_GET_PARAM_GROUP).noHandle().record().stringBuffer(i, 32, true);
    w.call2(FF_GET_NUM_PARAMETER_ELEMENTS).noHandle().small(i);
    w.call2(FF_GET_PARAMETER_ELEMENT_NAME).noHandle().record().index(i).index(0);
    w.call2(FF_GET_PARAMETER_ELEMENT_VALUE).noHandle().record().index(i).index(0);
    w.call2(FF_GET_NUM_ELEMENT_SEPARATORS).noHandle().small(i);
    w.call2(FF_GET_SEPARATOR_ELEMENT_INDEX).noHandle().record().index(i).index(0);
    w.call2(FF_GET_NUM_FILE_PARAMETER_EXTENSIONS).noHandle().small(i);
    w.call2(FF_GET_FILE_PARAMETER_EXTENSION).noHandle().record().index(i).index(0);
  }
  w.call2(FF_GET_THUMBNAIL).noHandle().record().thumbnail(0, 0, false);
  w.call2(FF_GET_THUMBNAIL)
      .noHandle()
      .record()
      .thumbnail(thumbnailSizeIndex(160), thumbnailSizeIndex(120), true);
  instantiate(w, 640, 480);
  w.call2(FF_SET_HOSTINFO).live(0).record().hostText("A host").hostText("7.2.1");
  w.call2(FF_SET_SAMPLERATE).live(0).number(48000);
  w.call2(FF_ENABLE_PLUGIN_CAP).live(0).small(16);
  w.call2(FF_CONNECT).live(0).nullValue();
  for (uint8_t i = 0; i <= kParameters2; ++i) {
    w.call2(FF_GET_PARAM_DISPLAY_NAME).live(0).record().stringBuffer(i, 32, true);
    w.call2(FF_GET_PRAMETER_VISIBILITY).live(0).small(i);
  }
  w.longRun();
  for (int i = 0; i < 40; ++i) {
    w.call2(FF_SETTIME).live(0).record().time(2);
    beat2(w, 0, k120, static_cast<uint32_t>(kQuarter + i * 0x10000u));
    if (i == 3) setParameter(w, 0, 6, kOne);   // shoot: press
    if (i == 4) setParameter(w, 0, 6, kZero);  // and release
    if (i == 5) setParameter(w, 0, kLaunchOnBeat, kOne);
    if (i == 6) setParameter(w, 0, 9, kOne);  // sky flash
    frame(w, 0);
    w.call2(FF_GET_PARAMETER_EVENTS).live(0).record().events(0, false);
    w.call2(FF_GET_PARAMETER_EVENTS).live(0).record().events(4, true);
    if (i % 8 == 7) w.frames(20, 0, 120);
  }
  for (uint8_t i = 0; i <= kParameters2; ++i) {
    w.call2(FF_GETPARAMETER).live(0).small(i);
    w.call2(FF_GETPARAMETERDISPLAY).live(0).small(i);
  }
  w.call2(FF_RESIZE).live(0).record().viewport(0, 0, sizeIndex(1920), sizeIndex(1080));
  w.frames(5, 0, 17);
  w.call2(FF_DISCONNECT).live(0).nullValue();
  w.call2(FF_DEINSTANTIATEGL).live(0).nullValue();
  w.call2(FF_DEINITIALISE).noHandle().nullValue();
  return w;
}

// Every per-instance code of FFGL 2 with handles that are null, destroyed, made up or aimed at
// host memory.
Writer ffgl2StaleHandles() {
  Writer w;
  instantiate(w, 64, 64);
  w.frames(4, 0, 17);
  w.call2(FF_DEINSTANTIATEGL).live(0).nullValue();
  const uint32_t perInstance[] = {FF_CONNECT,
                                  FF_DISCONNECT,
                                  FF_RESIZE,
                                  FF_SET_BEATINFO,
                                  FF_SET_HOSTINFO,
                                  FF_SET_SAMPLERATE,
                                  FF_GET_PARAMETER_EVENTS,
                                  FF_ENABLE_PLUGIN_CAP,
                                  FF_GET_PARAM_DISPLAY_NAME,
                                  FF_SET_PARAMETER_ELEMENT_VALUE,
                                  FF_GET_NUM_PARAMETER_ELEMENTS,
                                  FF_GET_PRAMETER_VISIBILITY};
  for (uint32_t code : perInstance) {
    w.call2(code).destroyed(0).record();
    if (code == FF_RESIZE) w.viewport(0, 0, sizeIndex(640), sizeIndex(480));
    if (code == FF_SET_BEATINFO) w.rawBeat(k120, kQuarter);
    if (code == FF_SET_HOSTINFO) w.hostText("host").hostText(nullptr);
    if (code == FF_GET_PARAMETER_EVENTS) w.events(3, true);
    if (code == FF_GET_PARAM_DISPLAY_NAME) w.stringBuffer(0, 16, true);
    if (code == FF_SET_PARAMETER_ELEMENT_VALUE) w.index(0).index(0).u8(0).u8(kOne);
    if (code == FF_SET_SAMPLERATE || code == FF_ENABLE_PLUGIN_CAP || code == FF_CONNECT ||
        code == FF_DISCONNECT || code == FF_GET_NUM_PARAMETER_ELEMENTS ||
        code == FF_GET_PRAMETER_VISIBILITY)
      w.u8(0);
    w.call2(code).noHandle().nullValue();
    w.call2(code).madeUp(0xDEADBEEFCAFEull).nullValue();
    w.call2(code).hostRecord().nullValue();
  }
  return w;
}

// Groups and display names into buffers of every small size, none, or for indices that are no
// parameter.
Writer ffgl2Strings() {
  Writer w;
  instantiate(w, 64, 64);
  for (uint8_t room = 0; room <= 16; ++room) {
    for (uint8_t i : {0, 7, 11, 12}) {
      w.call2(FF_GET_PARAM_GROUP).noHandle().record().stringBuffer(i, room, true);
      w.call2(FF_GET_PARAM_DISPLAY_NAME).live(0).record().stringBuffer(i, room, true);
    }
  }
  w.call2(FF_GET_PARAM_GROUP).noHandle().record().stringBuffer(3, 200, false);
  w.call2(FF_GET_PARAM_DISPLAY_NAME).live(0).record().stringBuffer(3, 0, false);
  w.call2(FF_GET_PARAM_GROUP).noHandle().record().u8(0xF0).u32(0xFFFFFFFFu).u8(32).u8(1);
  w.call2(FF_GET_PARAM_DISPLAY_NAME).live(0).record().u8(0xF0).u32(0x80000000u).u8(32).u8(1);
  w.call2(FF_GET_PARAM_GROUP).noHandle().nullValue();
  w.call2(FF_GET_PARAM_DISPLAY_NAME).live(0).nullValue();
  return w;
}

// The thumbnail asked for at every size in the table, with a buffer and without.
Writer ffgl2Thumbnails() {
  Writer w;
  for (uint8_t width = 0; width < fuzzformat::kThumbnailSizeCount; ++width)
    for (uint8_t height = 0; height < fuzzformat::kThumbnailSizeCount; ++height)
      for (bool buffer : {false, true})
        w.call2(FF_GET_THUMBNAIL).noHandle().record().thumbnail(width, height, buffer);
  w.call2(FF_GET_THUMBNAIL).noHandle().record().u8(0xFF).u16(65535).u8(0xFF).u16(65535).u8(1);
  w.call2(FF_GET_THUMBNAIL).noHandle().nullValue();
  return w;
}

// Launches on the beat, with a tempo of every kind: sensible, none at all, NaN, infinite, zero,
// negative, and phases far outside the bar.
Writer ffgl2Beat() {
  Writer w;
  w.longRun();
  instantiate(w, 320, 240);
  setParameter(w, 0, kLaunchOnBeat, kOne);
  setParameter(w, 0, kBurstOnBeat, kOne);
  for (int i = 0; i < 60; ++i) {
    beat2(w, 0, k120, static_cast<uint32_t>(i * 0x00800000u));
    w.frames(2, 0, 17);
  }
  const uint8_t tempos[] = {kNaN, kInfinity, kMinusInfinity, kZero, kMinusOne, kHuge, kMaximum};
  for (uint8_t tempo : tempos) {
    w.call2(FF_SET_BEATINFO).live(0).record().beat(tempo, kHalf);
    w.call2(FF_SET_BEATINFO).live(0).record().beat(kOne, tempo);
    w.frames(4, 0, 120);
  }
  w.call2(FF_SET_BEATINFO).live(0).record().rawBeat(0x00000001u, 0x7F7FFFFFu);
  w.call2(FF_SET_BEATINFO).live(0).nullValue();
  setParameter(w, 0, kLaunchOnBeat, kZero);
  w.frames(10, 0, 250);
  return w;
}

// A running instance resized to every odd size, the framebuffer of the host staying what it is,
// with its sprites scaled to the output's height and then not.
Writer ffgl2Resize() {
  Writer w;
  w.longRun();
  instantiate(w, 640, 480);
  const uint32_t sizes[] = {0, 1, 65536, 0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFFu, 33};
  for (uint8_t scaled : {kOne, kZero}) {
    setParameter(w, 0, kScaleToOutput, scaled);
    for (uint32_t width : sizes) {
      for (uint32_t height : {0u, 17u, 0xFFFFFFFFu}) {
        w.call2(FF_RESIZE).live(0).record().viewport(3, 5, sizeIndex(width), sizeIndex(height));
        w.frames(2, 0, 40);
      }
    }
  }
  w.call2(FF_RESIZE).live(0).nullValue();
  return w;
}

// The 1.x handshake and CPU codes, unused and unknown codes, and codes that offer nothing here.
Writer ffgl2UnknownCodes() {
  Writer w;
  instantiate(w, 64, 64);
  const uint32_t codes[] = {FF_INITIALISE,
                            FF_PROCESSFRAME,
                            FF_INSTANTIATE,
                            FF_DEINSTANTIATE,
                            FF_PROCESSFRAMECOPY,
                            24,
                            27,
                            30,
                            52,
                            53,
                            255,
                            0xFFFFFFFFu,
                            0x80000022u};
  for (uint32_t code : codes) {
    w.call2(code).live(0).nullValue();
    w.call2(code).noHandle().number(0xFFFFFFFFu);
    w.call2(code).live(0).address(0x1234);
  }
  for (uint8_t c = 0; c <= 20; ++c) w.call2(FF_ENABLE_PLUGIN_CAP).live(0).small(c);
  w.call2(FF_SET_PARAMETER_ELEMENT_VALUE).live(0).record().index(0).index(3).u8(0).u8(kHalf);
  w.call2(FF_GET_PARAMETER_ELEMENT_NAME).live(0).record().index(11).index(200);
  w.call2(FF_GETINPUTSTATUS).live(0).number(0xFFFFFFFFu);
  w.call2(FF_GET_NUM_PARAMETER_ELEMENTS).live(0).number(0xFFFFFFFFu);
  return w;
}

// Records given as raw bytes or texts, which the plugin reads as its records, for every FFGL 2
// code whose record holds no address.
Writer ffgl2RecordsOfAnyBytes() {
  Writer w;
  instantiate(w, 64, 64);
  const uint32_t codes[] = {FF_RESIZE,
                            FF_SET_BEATINFO,
                            FF_GET_RANGE,
                            FF_GET_PARAMETER_ELEMENT_NAME,
                            FF_GET_PARAMETER_ELEMENT_VALUE,
                            FF_GET_FILE_PARAMETER_EXTENSION,
                            FF_GET_SEPARATOR_ELEMENT_INDEX,
                            FF_SET_PARAMETER_ELEMENT_VALUE};
  for (uint32_t code : codes) {
    w.call2(code).live(0).raw({0xFF, 0xFF, 0xFF, 0x7F, 0x00, 0x00, 0xC0, 0x7F});
    w.call2(code).live(0).text("\x0b\x01", false, 0);
  }
  w.frames(3, 0, 17);
  return w;
}

// A bin written with FF_SET_PARAMETER_ELEMENT_VALUE: the element a small index (0..15) or, from
// 0xF0 on, the u32 that follows; the value one of kFloats.
void bin(Writer& w, uint8_t slot, uint8_t parameter, uint8_t element, uint8_t floatChoice) {
  w.call2(FF_SET_PARAMETER_ELEMENT_VALUE).live(slot).record().index(parameter).index(element);
  w.u8(0).u8(floatChoice);
}

// A host that feeds its audio: the sample rate of every kind, spectra whose low bins rise and
// fall so that onsets launch, bins of every odd value and past the count, the band and the
// sensitivity set, and every element code asked of the buffer, the option and the others.
Writer ffgl2Audio() {
  Writer w;
  w.longRun();
  instantiate(w, 160, 120);
  for (uint32_t rate : {44100u, 0u, 0xFFFFFFFFu, 1u, 48000u})
    w.call2(FF_SET_SAMPLERATE).live(0).number(rate);
  setParameter(w, 0, kLaunchOnAudio, kOne);
  setParameter(w, 0, kBurstOnAudio, kOne);
  setParameter(w, 0, kSensitivity, kHalf);
  for (uint8_t band : {kZero, kOne, kHalf, kNaN, kInfinity, kMinusOne, kHuge}) {
    setParameter(w, 0, kAudioBand, band);
    for (int beat = 0; beat < 4; ++beat) {
      for (uint8_t k = 0; k < 16; ++k) bin(w, 0, kAudio, k, beat % 2 == 0 ? kOne : kZero);
      w.frames(3, 0, 17);
    }
  }
  setParameter(w, 0, kAudioBand, kZero);
  for (uint8_t odd : {kNaN, kInfinity, kMinusInfinity, kMinusOne, kHuge, kMaximum}) {
    for (uint8_t k = 0; k < 16; ++k) bin(w, 0, kAudio, k, odd);
    w.frames(2, 0, 17);
  }
  // Past the count, on a parameter that is no buffer, on no instance.
  for (uint32_t element : {511u, 512u, 0xFFFFFFFFu}) {
    w.call2(FF_SET_PARAMETER_ELEMENT_VALUE).live(0).record().index(kAudio).u8(0xF0).u32(element);
    w.u8(0).u8(kHalf);
  }
  bin(w, 0, kSensitivity, 0, kHalf);
  bin(w, 0, kAudioBand, 1, kHalf);
  w.call2(FF_SET_PARAMETER_ELEMENT_VALUE).noHandle().record().index(kAudio).index(0).u8(0).u8(kOne);
  w.call2(FF_SET_PARAMETER_ELEMENT_VALUE).live(0).nullValue();
  // Element values and names, with an instance and without.
  for (bool live : {true, false}) {
    for (uint8_t parameter : {kAudio, kSensitivity, kAudioBand, kAutoShoot}) {
      for (uint8_t element : {0, 1, 3, 4, 15}) {
        for (uint32_t code : {FF_GET_PARAMETER_ELEMENT_VALUE, FF_GET_PARAMETER_ELEMENT_NAME}) {
          live ? w.call2(code).live(0) : w.call2(code).noHandle();
          w.record().index(parameter).index(element);
        }
      }
      for (uint32_t code : {FF_GET_NUM_PARAMETER_ELEMENTS, FF_GET_PARAMETER_USAGE}) {
        live ? w.call2(code).live(0) : w.call2(code).noHandle();
        w.number(parameter);
      }
    }
  }
  w.call2(FF_GET_PARAMETER_ELEMENT_VALUE).live(0).nullValue();
  // The whole buffer through codes 8 and 9.
  setParameter(w, 0, kAudio, kHalf);
  w.call2(FF_SETPARAMETER).live(0).record().u8(kAudio).u8(3).u64(0x1234);
  w.call2(FF_GETPARAMETER).live(0).number(kAudio);
  w.frames(4, 0, 17);
  return w;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s CORPUS_FOLDER\n", argv[0]);
    return 2;
  }
  const std::string folder = argv[1];
  struct Seed {
    const char* name;
    Writer (*make)();
  };
  // Steps of an FFGL 1.5 host, which the FFGL 2 plugin must weather as well.
  const Seed bothModules[] = {{"lifecycle", lifecycle},
                              {"odd-viewports", oddViewports},
                              {"largest-signed-viewports", largestSignedViewports},
                              {"stale-handles", staleHandles},
                              {"extreme-values", extremeValues},
                              {"input-textures", inputTextures},
                              {"texts", texts},
                              {"many-instances", manyInstances},
                              {"clock-wrap", clockWrap},
                              {"host-time", hostTime},
                              {"unknown-codes", unknownCodes}};
  // What only FFGL 2 hosts do.
  const Seed ffgl2Only[] = {{"ffgl2-lifecycle", ffgl2Lifecycle},
                            {"ffgl2-stale-handles", ffgl2StaleHandles},
                            {"ffgl2-strings", ffgl2Strings},
                            {"ffgl2-thumbnails", ffgl2Thumbnails},
                            {"ffgl2-beat", ffgl2Beat},
                            {"ffgl2-resize", ffgl2Resize},
                            {"ffgl2-unknown-codes", ffgl2UnknownCodes},
                            {"ffgl2-records-of-any-bytes", ffgl2RecordsOfAnyBytes},
                            {"ffgl2-audio", ffgl2Audio}};
  bool ok = true;
  auto write = [&](const std::string& name, uint8_t module, const Writer& w) {
    if (save(folder, name, module, w)) return;
    std::fprintf(stderr, "cannot write %s/%s\n", folder.c_str(), name.c_str());
    ok = false;
  };
  for (const Seed& seed : bothModules) {
    const Writer w = seed.make();
    write(seed.name, fuzzformat::kFFGL15, w);
    write(std::string(seed.name) + "-on-ffgl2", fuzzformat::kFFGL21, w);
  }
  for (const Seed& seed : ffgl2Only) write(seed.name, fuzzformat::kFFGL21, seed.make());
  return ok ? 0 : 1;
}
