/*
 * Turns each method into one plugin call that carries the instance's id, packing the arguments
 * into the record which that function code expects. The records are locals passed by address, so
 * they last only as long as the call. Where an FF_FAIL matters to the caller it becomes a
 * HostError, false or an empty text; setTime and setSampleRate ignore the answer.
 */
#include "plugin/Instance.h"

#include "shared/Errors.h"

namespace ffglhost {

Instance::Instance(const Module& module, int width, int height)
    : module_(module), width_(width), height_(height) {
  FFGLViewportStruct viewport = {0, 0, static_cast<FFUInt32>(width), static_cast<FFUInt32>(height)};
  const FFMixed answer = module_.call(FF_INSTANTIATEGL, &viewport);
  // A constructor that throws runs no destructor, so a failed instantiation is not followed by
  // FF_DEINSTANTIATEGL.
  if (!addressIn(answer))
    throw HostError("the plugin failed FF_INSTANTIATEGL at " + std::to_string(width) + "x" +
                    std::to_string(height) + " (answered " + describeAnswer(answer) + ")");
  id_ = answer.PointerValue;
}

// The u suffix picks the number overload of `call`; a plain 0 would be ambiguous between number
// and address.
Instance::~Instance() { module_.call(FF_DEINSTANTIATEGL, 0u, id_); }

void Instance::set(const ParameterInfo& parameter, const ParameterValue& value) {
  SetParameterStruct record;
  record.ParameterNumber = parameter.index;
  // A float travels as its bit pattern in the number field, so 0.5 is sent as 0x3F000000 and not
  // rounded to an integer. A text is sent as a pointer into `value`, which outlives the call.
  record.NewParameterValue =
      parameter.isText() ? ffPointer(value.text.c_str()) : ffNumber(ffFloatToBits(value.number));
  if (isFail(module_.call(FF_SETPARAMETER, &record, id_)))
    throw HostError("the plugin failed FF_SETPARAMETER for \"" + parameter.name + "\"" +
                    (parameter.isText() ? " with \"" + value.text + "\""
                                        : " with " + std::to_string(value.number)));
}

void Instance::set(const ParameterInfo& parameter, float value) {
  ParameterValue wrapped;
  wrapped.number = value;
  set(parameter, wrapped);
}

std::string Instance::display(FFUInt32 index) const {
  return readText(addressIn(module_.call(FF_GETPARAMETERDISPLAY, index, id_)), 256);
}

void Instance::setTime(double seconds) { module_.call(FF_SETTIME, &seconds, id_); }

void Instance::setBeat(float beatsPerMinute, float barPhase) {
  SetBeatinfoStruct beat{beatsPerMinute, barPhase};
  if (isFail(module_.call(FF_SET_BEATINFO, &beat, id_)))
    throw HostError("the plugin failed FF_SET_BEATINFO (answered FF_FAIL)");
}

void Instance::setSampleRate(FFUInt32 hertz) { module_.call(FF_SET_SAMPLERATE, hertz, id_); }

bool Instance::setElement(FFUInt32 parameter, FFUInt32 element, float value) {
  SetParameterElementValueStruct record{parameter, element, ffNumber(ffFloatToBits(value))};
  return !isFail(module_.call(FF_SET_PARAMETER_ELEMENT_VALUE, &record, id_));
}

FFMixed Instance::element(FFUInt32 parameter, FFUInt32 element) const {
  GetParameterElementValueStruct request{parameter, element};
  return module_.call(FF_GET_PARAMETER_ELEMENT_VALUE, &request, id_);
}

void Instance::resize(int width, int height) {
  FFGLViewportStruct viewport = {0, 0, static_cast<FFUInt32>(width), static_cast<FFUInt32>(height)};
  if (isFail(module_.call(FF_RESIZE, &viewport, id_)))
    throw HostError("the plugin failed FF_RESIZE to " + std::to_string(width) + "x" +
                    std::to_string(height) + " (answered FF_FAIL)");
  // The size changes only after the plugin accepts it, so width() and height() keep the old values
  // when this throws.
  width_ = width;
  height_ = height;
}

std::string Instance::displayName(FFUInt32 index) const {
  // The plugin copies without a terminator: the buffer is zeroed and one byte is kept back.
  char buffer[256] = {};
  // The plugin is offered 255 of the 256 bytes, so the last one stays zero.
  GetStringStruct request{index, {buffer, sizeof buffer - 1}};
  if (isFail(module_.call(FF_GET_PARAM_DISPLAY_NAME, &request, id_))) return "";
  return readText(buffer, sizeof buffer - 1);
}

void Instance::processFrame(FFUInt32 hostFbo, FFUInt32 inputCount, FFGLTextureStruct** inputs) {
  ProcessOpenGLStruct frame = {inputCount, inputs, hostFbo};
  if (isFail(module_.call(FF_PROCESSOPENGL, &frame, id_)))
    throw HostError("the plugin failed FF_PROCESSOPENGL (answered FF_FAIL)");
}

}  // namespace ffglhost
