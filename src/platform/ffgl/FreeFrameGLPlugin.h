// Plugin kit: the instance base class whose virtual operations the entry point dispatches to.
// Each default answers as an instance that does nothing would.
#pragma once

#include "platform/ffgl/FFGLPluginManager.h"

class CFreeFrameGLPlugin : public CFFGLPluginManager {
 public:
  ~CFreeFrameGLPlugin() override;

  // Called once by FF_INSTANTIATEGL with the host's context current and the viewport to draw in.
  virtual FFResult startGL(const FFGLViewportStruct* viewport);
  // Called by FF_DEINSTANTIATEGL just before the instance is destroyed.
  virtual FFResult stopGL();
  // Display text of a parameter's current value, or null; the text lives until the next call.
  virtual char* getParameterDisplay(FFUInt32 index);
  // Applies a host value to a parameter.
  virtual FFResult setParameter(const SetParameterStruct* value);
  // A parameter's current value as the host reads it: float bits or a text's address.
  virtual FFMixed getParameter(FFUInt32 index);
  // Draws one frame into the framebuffer the host has bound.
  virtual FFResult processOpenGL(ProcessOpenGLStruct* frame);
  // The host's time in seconds.
  virtual FFResult setTime(double time);
  // 1 when the input index is below the maximum input count, else FF_FAIL.
  virtual FFResult getInputStatus(FFUInt32 index);
};
