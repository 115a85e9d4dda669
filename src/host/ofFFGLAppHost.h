// What both host adapters do with their app: each instance owns an app, the window it runs in and
// the framework context (current app, window, clock base, random generator) that it makes current
// on the calling thread at the start of every call; it starts and stops the app and reads and
// writes its parameters through a codec for its host's generation.
//
// The adapters derive from it beside their plugin kit's instance base. Nothing here throws to
// the caller except startApp, whose caller guards it.
#pragma once

#include <memory>
#include <vector>

#include "host/ParameterCodec.h"
#include "platform/ffgl/FFGL.h"
#include "platform/of/ofAppRunner.h"

class ofFFGLApp;
class ofFFGLWindow;

class ofFFGLAppHost {
 public:
  bool isGLReady() const { return glReady; }  // true between a finished start and the stop
  ofFFGLApp& getApp() { return *app; }
  ofFFGLWindow* getWindow() { return window.get(); }  // null before the first start

 protected:
  // Takes ownership of the app; makes no GL call.
  ofFFGLAppHost(std::unique_ptr<ofFFGLApp> hostedApp, ParameterCodec::FloatUnits units);
  ~ofFFGLAppHost();
  ofFFGLAppHost(const ofFFGLAppHost&) = delete;
  ofFFGLAppHost& operator=(const ofFFGLAppHost&) = delete;

  void makeCurrent();  // this instance's framework context becomes the calling thread's current one
  // Makes the window at the viewport's size, seeds the random generator, restarts the clock and
  // runs the app's setup and first update; sets glReady. Throws whatever those throw.
  void startApp(const FFGLViewportStruct& viewport);
  // Clears glReady and calls the app's exit.
  FFResult stopApp();

  // What the host last sent the parameter at index, beside its field (the codec's), to read and
  // to write; index names a record of the app.
  SentValue sentValueAt(FFUInt32 index) const;
  SentValue& sentValueOf(FFUInt32 index);

  // The parameter operations, answering as the host expects; none throws.
  const char* displayParameter(FFUInt32 index);  // null for an index without a record
  FFResult writeParameter(const SetParameterStruct* value);
  FFMixed readParameter(FFUInt32 index);
  // One element of a buffer: written from a float's bits, and the app told, or read as them
  // (FF_FAIL when the parameter or the element is not there).
  FFResult writeElement(FFUInt32 index, FFUInt32 element, FFMixed value);
  FFMixed readElement(FFUInt32 index, FFUInt32 element);

  const ParameterCodec codec;
  std::vector<SentValue> sentValues;  // by parameter index; see sentValueOf
  char displayText[128] = {};         // the text displayParameter answers; overwritten by each call
  bool glReady = false;               // true between a finished startApp and stopApp
  std::unique_ptr<ofFFGLApp> app;
  std::unique_ptr<ofFFGLWindow> window;
  ofFrameworkContext framework;  // this instance's current app, window and clock base
};
