// The plugin instance an FFGL 2 host drives: it exports an app's parameters with their actual
// ranges, groups and display names, converts host values (actual values) to and from the app's
// fields, starts the app in its own window when GL starts, hands the host's tempo, time and
// output size to it, and runs each frame's update and draw: once the host sends its time, the
// frame steps by the host's clock (by the own clock for a frame it sends no time for), and a
// frame for which it sends the same time again is drawn again without an update.
//
// Under the core profile nothing of the host's state can be pushed and popped: the app's renderer
// gives the default state back itself, and the adapter binds the host's framebuffer again after
// every frame. Each instance owns its app and window (ofFFGLAppHost). No C++ exception leaves an
// operation: a failure answers FF_FAIL, and a failed start writes its reason to the host's log.
#pragma once

#include <memory>

#include "host/ofFFGLAppHost.h"
#include "platform/ffgl2/FFGL2Plugin.h"
#include "platform/gl/GLCoreFunctions.h"

class ofFFGL2Plugin : public ffgl2::CFFGLPlugin, public ofFFGLAppHost {
 public:
  // Takes ownership of the app and exports its declared parameters; makes no GL call. A source:
  // no input frames.
  explicit ofFFGL2Plugin(std::unique_ptr<ofFFGLApp> app);
  ~ofFFGL2Plugin() override;

  FFResult initGL(const FFGLViewportStruct* viewport) override;
  FFResult deInitGL() override;
  FFResult processOpenGL(const ProcessOpenGLStruct* frame) override;
  FFResult resize(const FFGLViewportStruct* viewport) override;
  FFResult setTime(double seconds) override;
  FFResult setBeatInfo(float beatsPerMinute, float barPhase) override;
  const char* getParameterDisplay(FFUInt32 index) override;
  FFResult setParameter(const SetParameterStruct* value) override;
  FFMixed getParameter(FFUInt32 index) override;
  FFResult setParameterElement(const SetParameterElementValueStruct* value) override;
  FFMixed getParameterElement(FFUInt32 index, FFUInt32 element) override;
  FFResult setSampleRate(FFUInt32 samplesPerSecond) override;  // 0 Hz is refused

 private:
  void exportParameters();
  void drawFrame();  // the update and the draw; the draw alone for a paused clip

  glcore::Functions gl;  // filled by initGL; the host's framebuffer is bound again through it
};
