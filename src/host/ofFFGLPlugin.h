// The plugin instance an FFGL 1.5 host drives: it exports an app's parameters, converts host
// values (floats as 0..1) to and from the app's fields, starts the app in its own window when GL
// starts, and runs each frame's update and draw between a saved and a restored GL state.
//
// Each instance owns its app and window and makes them the framework's current ones at the start
// of every call (ofFFGLAppHost), so several instances in one host each run their own show at
// their own size and on their own clock. No C++ exception leaves an operation: a failure answers
// FF_FAIL.
#pragma once

#include <memory>

#include "host/ofFFGLAppHost.h"
#include "platform/ffgl/FreeFrameGLPlugin.h"

class ofFFGLPlugin : public CFreeFrameGLPlugin, public ofFFGLAppHost {
 public:
  // Takes ownership of the app and exports its declared parameters; makes no GL call.
  ofFFGLPlugin(std::unique_ptr<ofFFGLApp> app, int minInputs, int maxInputs);
  ~ofFFGLPlugin() override;

  FFResult startGL(const FFGLViewportStruct* viewport) override;
  FFResult stopGL() override;
  char* getParameterDisplay(FFUInt32 index) override;
  FFResult setParameter(const SetParameterStruct* value) override;
  FFMixed getParameter(FFUInt32 index) override;
  FFResult processOpenGL(ProcessOpenGLStruct* frame) override;
  FFResult setTime(double time) override;

 private:
  void exportParameters();
  void mirrorInputTextures(const ProcessOpenGLStruct& frame);
  FFResult drawInPixelSpace(FFUInt32 hostFBO);
};
