// What a host hands an instance with a frame, and what the plugin answers it. A host may leave
// out any of the frame's inputs, on any frame: its clock, its tempo, the spectrum of its sound.
#pragma once

#include <cstddef>
#include <optional>

#include "platform/ffgl2/FFGL2.h"

namespace driver {

// The host's tempo (FF_SET_BEATINFO, FFGL 2).
struct Beat {
  float beatsPerMinute;
  float barPhase;  // position within the bar, 0 up to 1
};

// One FFT buffer's bins for a frame: a parameter of type buffer and a magnitude for each of its
// elements.
struct Bins {
  FFUInt32 parameter;
  const float* values;
  size_t count;
};

// The spectrum of the host's sound for a frame (FFGL 2): the sample rate of the sound, sent
// (FF_SET_SAMPLERATE) when it differs from the one the instance last got, and every bin of each
// buffer (FF_SET_PARAMETER_ELEMENT_VALUE).
struct Audio {
  FFUInt32 sampleRate;  // Hz
  const Bins* buffers;
  size_t bufferCount;
};

// The inputs of one frame, sent before it in this order; each one left out is not sent.
struct FrameInputs {
  std::optional<double> time;  // the host's clock, seconds (FF_SETTIME)
  std::optional<Beat> beat;
  std::optional<Audio> audio;
};

// Where the frame is drawn (FF_PROCESSOPENGL): the host's framebuffer, which the host has bound,
// and the input textures of an effect (none for a source).
struct DrawTarget {
  FFUInt32 hostFbo;
  FFUInt32 inputCount = 0;
  FFGLTextureStruct** inputs = nullptr;
};

// What the plugin answered a frame's calls, as numbers; none for an input the frame left out.
// The audio's calls are not told: hosts go on without an answer to them.
struct FrameAnswers {
  std::optional<FFUInt32> time;
  std::optional<FFUInt32> beat;
  FFUInt32 draw = FF_FAIL;
};

}  // namespace driver
