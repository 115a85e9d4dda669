// The framework's window interface; every operation does nothing or answers zero here.
#pragma once

#include <string>

#include "platform/of/ofPoint.h"

class ofBaseApp;

class ofAppBaseWindow {
 public:
  virtual ~ofAppBaseWindow() = default;

  virtual void setupGL(int /*width*/, int /*height*/, int /*mode*/) {}
  virtual void initializeWindow() {}
  virtual void runApp(ofBaseApp* /*app*/) {}
  virtual void hideCursor() {}
  virtual void showCursor() {}
  virtual void setWindowPosition(int /*x*/, int /*y*/) {}
  virtual void setWindowSize(int /*width*/, int /*height*/) {}
  virtual int getFrameNumber() { return 0; }
  virtual float getFrameRate() { return 0.0f; }
  virtual double getLastFrameTime() { return 0.0; }  // seconds
  virtual ofPoint getWindowPosition() { return ofPoint(); }
  virtual ofPoint getWindowSize() { return ofPoint(); }  // pixels
  virtual ofPoint getScreenSize() { return ofPoint(); }
  virtual void setTargetFrameRate(float /*framesPerSecond*/) {}
  virtual void setWindowTitle(std::string /*title*/) {}
  virtual int getWindowMode() { return 0; }
  virtual void setFullscreen(bool /*fullscreen*/) {}
  virtual void toggleFullscreen() {}
  virtual void enableScreenSetup() {}
  virtual void disableScreenSetup() {}
};
