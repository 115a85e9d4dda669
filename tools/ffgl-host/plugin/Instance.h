// One plugin instance: FF_INSTANTIATEGL at a viewport size, per-frame calls, FF_DEINSTANTIATEGL.
// Needs the host's OpenGL context current for its whole life. The FFGL 2 calls (tempo, resize,
// display names) are for plugins that speak FFGL 2.
#pragma once

#include <string>

#include "plugin/Module.h"
#include "plugin/ParameterTable.h"

namespace ffglhost {

class Instance {
 public:
  // FF_INSTANTIATEGL with the viewport {0, 0, width, height}; throws HostError on FF_FAIL.
  Instance(const Module& module, int width, int height);
  ~Instance();  // FF_DEINSTANTIATEGL
  Instance(const Instance&) = delete;
  Instance& operator=(const Instance&) = delete;

  FFInstanceID id() const { return id_; }
  int width() const { return width_; }
  int height() const { return height_; }

  // FF_SETPARAMETER; throws HostError naming the parameter when the plugin answers FF_FAIL.
  void set(const ParameterInfo& parameter, const ParameterValue& value);
  void set(const ParameterInfo& parameter, float value);
  std::string display(FFUInt32 index) const;  // FF_GETPARAMETERDISPLAY, "" for none
  void setTime(double seconds);               // FF_SETTIME
  // FF_SET_BEATINFO: beats per minute and the position in the bar, 0..1; throws HostError on
  // FF_FAIL.
  void setBeat(float beatsPerMinute, float barPhase);
  // FF_SET_SAMPLERATE: the sample rate, Hz, of the audio fed to buffer parameters.
  void setSampleRate(FFUInt32 hertz);
  // FF_SET_PARAMETER_ELEMENT_VALUE: one element (an FFT bin) of a buffer parameter; false when
  // the plugin answers FF_FAIL.
  bool setElement(FFUInt32 parameter, FFUInt32 element, float value);
  // FF_GET_PARAMETER_ELEMENT_VALUE on this instance: the raw answer.
  FFMixed element(FFUInt32 parameter, FFUInt32 element) const;
  // FF_RESIZE to {0, 0, width, height}; throws HostError on FF_FAIL.
  void resize(int width, int height);
  // FF_GET_PARAM_DISPLAY_NAME: the label the plugin wants shown, "" for none (use the name).
  std::string displayName(FFUInt32 index) const;
  // FF_PROCESSOPENGL with the given input textures (none for a source); throws HostError on
  // FF_FAIL.
  void processFrame(FFUInt32 hostFbo, FFUInt32 inputCount = 0,
                    FFGLTextureStruct** inputs = nullptr);

 private:
  const Module& module_;
  FFInstanceID id_ = nullptr;
  int width_;
  int height_;
};

}  // namespace ffglhost
