// FFGL 2 plugin kit: the instance base class whose virtual operations the entry point dispatches
// to. Each default answers as an instance that does nothing would; none may throw.
#pragma once

#include "platform/ffgl2/FFGL2PluginManager.h"

namespace ffgl2 {

class CFFGLPlugin : public CFFGLPluginManager {
 public:
  ~CFFGLPlugin() override;

  // Called once by FF_INSTANTIATEGL with the host's context current, after every default was
  // set; FF_FAIL leaves the instance to deInitGL and destruction.
  virtual FFResult initGL(const FFGLViewportStruct* viewport);
  // Called by FF_DEINSTANTIATEGL, and after a failed initGL, with the context current.
  virtual FFResult deInitGL();
  // Draws one frame into the framebuffer the host has bound (its name is in the record).
  virtual FFResult processOpenGL(const ProcessOpenGLStruct* frame);
  // The output's new size, in pixels (FF_RESIZE).
  virtual FFResult resize(const FFGLViewportStruct* viewport);
  // The host's time in seconds (FF_SETTIME).
  virtual FFResult setTime(double seconds);
  // The host's tempo: beats per minute and the position within the bar, 0..1 (FF_SET_BEATINFO).
  virtual FFResult setBeatInfo(float beatsPerMinute, float barPhase);
  // The host's name and version, valid only during the call (FF_SET_HOSTINFO).
  virtual FFResult setHostInfo(const char* name, const char* version);
  // The host's audio sample rate in Hz (FF_SET_SAMPLERATE).
  virtual FFResult setSampleRate(FFUInt32 samplesPerSecond);
  virtual FFResult connect();     // FF_CONNECT
  virtual FFResult disconnect();  // FF_DISCONNECT

  // Display text of a parameter's current value, or null; the text lives until the next call.
  virtual const char* getParameterDisplay(FFUInt32 index);
  // Applies a host value (an actual value) to a parameter.
  virtual FFResult setParameter(const SetParameterStruct* value);
  // A parameter's current value as the host reads it: float bits or a text's address.
  virtual FFMixed getParameter(FFUInt32 index);
  // Writes one element of a buffer parameter (FF_SET_PARAMETER_ELEMENT_VALUE); the record is
  // not null.
  virtual FFResult setParameterElement(const SetParameterElementValueStruct* value);
  // One element of a buffer parameter as float bits (FF_GET_PARAMETER_ELEMENT_VALUE), or FF_FAIL.
  virtual FFMixed getParameterElement(FFUInt32 index, FFUInt32 element);
  // FF_INPUT_INUSE when the input index is below the maximum input count, else FF_FAIL.
  virtual FFResult getInputStatus(FFUInt32 index);
};

}  // namespace ffgl2
