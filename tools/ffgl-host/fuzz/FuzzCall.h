// One host call of a fuzz run, and its text: a line a user can read, save and edit, from which
// the call is read back exactly (floats in the shortest decimal that reads back to the same bits,
// "nan", "inf" and "-inf" included). A run's calls address up to two instances by their slot, 0
// or 1, as a host with a preview and an output of the same plugin does:
//
//   instantiate SLOT WxH             FF_INSTANTIATEGL at {0, 0, W, H}
//   deinstantiate SLOT               FF_DEINSTANTIATEGL
//   set SLOT PARAMETER VALUE         FF_SETPARAMETER of a float, or of "a text" (C escapes)
//   time SLOT SECONDS                FF_SETTIME
//   tempo SLOT BPM PHASE             FF_SET_BEATINFO
//   samplerate SLOT HZ               FF_SET_SAMPLERATE
//   spectrum SLOT PARAMETER BINS SHAPE
//                                    FF_SET_PARAMETER_ELEMENT_VALUE of every bin of an FFT buffer:
//                                    silence (0), full (1), noise SEED (each bin SeededRandom(SEED)
//                                    's unit(), in order), tone BIN (1 there, 0 elsewhere), nan,
//                                    negative (-1), huge (1e30)
//   resize SLOT WxH                  FF_RESIZE to {0, 0, W, H}
//   frame SLOT                       FF_PROCESSOPENGL into the slot's framebuffer of its size
//
// A line from '#' on is a comment; a file of calls holds one a line.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/ffgl/FFGL.h"

namespace ffglhost {

enum class CallKind {
  Instantiate,
  Deinstantiate,
  Set,
  Time,
  Tempo,
  SampleRate,
  Spectrum,
  Resize,
  Frame,
};

enum class SpectrumShape { Silence, Full, Noise, Tone, NaN, Negative, Huge };

struct FuzzCall {
  CallKind kind = CallKind::Frame;
  int slot = 0;        // the instance: 0 or 1
  FFUInt32 width = 0;  // instantiate, resize: pixels
  FFUInt32 height = 0;
  FFUInt32 parameter = 0;  // set, spectrum: the parameter's index
  bool isText = false;     // set: a text rather than a float
  float value = 0.0f;      // set: the float
  std::string text;        // set: the text
  double seconds = 0.0;    // time
  float bpm = 0.0f;        // tempo
  float phase = 0.0f;      // tempo: position in the bar
  FFUInt32 hertz = 0;      // samplerate
  FFUInt32 bins = 0;       // spectrum: the buffer's bins
  SpectrumShape shape = SpectrumShape::Silence;
  uint32_t detail = 0;  // spectrum: the noise's seed, the tone's bin
};

// The call's line, without a line end.
std::string callText(const FuzzCall& call);
// The call a line holds; throws HostError saying what is wrong with it. A line that is blank or a
// comment holds none: false.
bool parseCall(const std::string& line, FuzzCall& call);

// A spectrum call's bins, as the shape's law makes them.
std::vector<float> spectrumBins(const FuzzCall& call);

// The calls of a file, one a line; throws HostError naming the file and line of a bad one.
std::vector<FuzzCall> readCallFile(const std::string& path);
// The calls as a file's text: the `header` lines as comments, then a line a call.
std::string callFileText(const std::vector<std::string>& header,
                         const std::vector<FuzzCall>& calls);

}  // namespace ffglhost
