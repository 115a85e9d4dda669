/*
 * Carries a host's calls to one plugin instance. The handle class packs the arguments into a
 * record on the stack, or passes a plain number, and gives it with the handle to the plugin's
 * call, so a record lives only as long as its call. The owning class adds what must be remembered
 * between calls: the current size, the sample rate last sent and whether the instance was ended.
 * Its frame step sends the inputs first and draws last, so the draw can use the values of its own
 * frame.
 */
#include "driver/Instance.h"

#include "driver/Answer.h"

namespace driver {

FFUInt32 InstanceHandle::setParameter(FFUInt32 index, FFMixed value) const {
  SetParameterStruct record{index, value};
  return plugin_->call(FF_SETPARAMETER, &record, id_).UIntValue;
}

FFUInt32 InstanceHandle::setFloat(FFUInt32 index, float value) const {
  return setParameter(index, ffNumber(ffFloatToBits(value)));
}

// Only the address travels, so the text must stay alive at least until the call returns.
FFUInt32 InstanceHandle::setText(FFUInt32 index, const char* text) const {
  return setParameter(index, ffPointer(text));
}

const char* InstanceHandle::display(FFUInt32 index) const {
  return static_cast<const char*>(addressIn(plugin_->call(FF_GETPARAMETERDISPLAY, index, id_)));
}

std::string InstanceHandle::displayText(FFUInt32 index) const {
  return readText(display(index), kLongestDisplay);
}

FFUInt32 InstanceHandle::copyDisplayName(FFUInt32 index, char* buffer, FFUInt32 room) const {
  GetStringStruct request{index, {buffer, room}};
  return plugin_->call(FF_GET_PARAM_DISPLAY_NAME, &request, id_).UIntValue;
}

std::optional<std::string> InstanceHandle::displayName(FFUInt32 index) const {
  // The plugin is told of 255 bytes while the buffer has 256, all zero, so a name that fills its
  // room without a terminator is still followed by a zero.
  char buffer[kCopiedTextBytes] = {};
  if (copyDisplayName(index, buffer, kCopiedTextBytes - 1) == FF_FAIL) return std::nullopt;
  return readText(buffer, kCopiedTextBytes - 1);
}

FFUInt32 InstanceHandle::setTime(double seconds) const {
  return plugin_->call(FF_SETTIME, &seconds, id_).UIntValue;
}

FFUInt32 InstanceHandle::setBeat(const Beat& beat) const {
  SetBeatinfoStruct record{beat.beatsPerMinute, beat.barPhase};
  return plugin_->call(FF_SET_BEATINFO, &record, id_).UIntValue;
}

FFUInt32 InstanceHandle::setSampleRate(FFUInt32 hertz) const {
  return plugin_->call(FF_SET_SAMPLERATE, hertz, id_).UIntValue;
}

FFUInt32 InstanceHandle::setElement(FFUInt32 parameter, FFUInt32 element, float value) const {
  SetParameterElementValueStruct record{parameter, element, ffNumber(ffFloatToBits(value))};
  return plugin_->call(FF_SET_PARAMETER_ELEMENT_VALUE, &record, id_).UIntValue;
}

FFMixed InstanceHandle::element(FFUInt32 parameter, FFUInt32 element) const {
  GetParameterElementValueStruct request{parameter, element};
  return plugin_->call(FF_GET_PARAMETER_ELEMENT_VALUE, &request, id_);
}

FFUInt32 InstanceHandle::resize(FFUInt32 width, FFUInt32 height) const {
  FFGLViewportStruct viewport{0, 0, width, height};
  return plugin_->call(FF_RESIZE, &viewport, id_).UIntValue;
}

FFUInt32 InstanceHandle::draw(const DrawTarget& target) const {
  ProcessOpenGLStruct frame{target.inputCount, target.inputs, target.hostFbo};
  return plugin_->call(FF_PROCESSOPENGL, &frame, id_).UIntValue;
}

Instance::Instance(const Plugin& plugin, FFMixed answer, FFUInt32 width, FFUInt32 height)
    : InstanceHandle(plugin, instanceIn(answer)), answer_(answer), width_(width), height_(height) {}

Instance::~Instance() { end(); }

FFUInt32 Instance::end() {
  if (!made() || ended_) return FF_FAIL;
  // Set before the call, so the destructor, which also comes through here, does not end the
  // instance a second time.
  ended_ = true;
  return deinstantiate();
}

FFUInt32 Instance::resize(FFUInt32 width, FFUInt32 height) {
  const FFUInt32 answer = InstanceHandle::resize(width, height);
  if (answer != FF_FAIL) {
    width_ = width;
    height_ = height;
  }
  return answer;
}

FrameAnswers Instance::frame(const FrameInputs& inputs, const DrawTarget& target) {
  FrameAnswers answers;
  if (inputs.time) answers.time = setTime(*inputs.time);
  if (inputs.beat) answers.beat = setBeat(*inputs.beat);
  if (inputs.audio) sendAudio(*inputs.audio);
  answers.draw = draw(target);
  return answers;
}

void Instance::sendAudio(const Audio& audio) {
  // The stored rate starts at 0: a first 48000 is sent, a next frame at 48000 sends none, and a
  // change to 44100 is sent again. The rate is stored whatever the plugin answered, so a refused
  // one is not repeated.
  if (audio.sampleRate != sampleRate_) {
    setSampleRate(audio.sampleRate);
    sampleRate_ = audio.sampleRate;
  }
  for (size_t b = 0; b < audio.bufferCount; ++b) {
    const Bins& bins = audio.buffers[b];
    for (size_t k = 0; k < bins.count; ++k)
      setElement(bins.parameter, static_cast<FFUInt32>(k), bins.values[k]);
  }
}

}  // namespace driver
