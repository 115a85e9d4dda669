// The plugin instance a host drives: it exports an app's parameters, converts host values to and
// from the app's fields, starts the app in its own window when GL starts, and runs each frame's
// update and draw between a saved and a restored GL state.
//
// Each instance owns its app and window and makes them the framework's current ones at the start
// of every call, so several instances in one host each run their own show at their own size and
// on their own clock. No C++ exception leaves an operation: a failure answers FF_FAIL.
#pragma once

#include <memory>

#include "host/ParameterCodec.h"
#include "platform/ffgl/FreeFrameGLPlugin.h"
#include "platform/of/ofAppRunner.h"

class ofFFGLApp;
class ofFFGLWindow;
class AppParameter;

class ofFFGLPlugin : public CFreeFrameGLPlugin {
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

  bool isGLReady() const { return glReady; }
  ofFFGLApp& getApp() { return *app; }
  ofFFGLWindow* getWindow() { return window.get(); }

 private:
  void exportParameters();
  void makeCurrent();
  void mirrorInputTextures(const ProcessOpenGLStruct& frame);
  FFResult drawInPixelSpace(FFUInt32 hostFBO);

  const ParameterCodec codec{ParameterCodec::FloatUnits::Normalized};
  char displayText[128] = {};  // the text getParameterDisplay answers; overwritten by each call
  bool glReady = false;        // true between a finished startGL and stopGL
  std::unique_ptr<ofFFGLApp> app;
  std::unique_ptr<ofFFGLWindow> window;
  ofFrameworkContext framework;  // this instance's current app, window and clock base
};
