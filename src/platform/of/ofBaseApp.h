// The framework's application base: virtual hooks that do nothing until an app overrides them.
#pragma once

class ofBaseApp {
 public:
  virtual ~ofBaseApp() = default;

  virtual void setup() {}   // once, with the GL context current, before the first update
  virtual void update() {}  // once per frame, before draw
  virtual void draw() {}    // once per frame, into the bound framebuffer
  virtual void exit() {}    // when the app stops

  virtual void windowResized(int /*width*/, int /*height*/) {}
  virtual void keyPressed(int /*key*/) {}
  virtual void keyReleased(int /*key*/) {}
  virtual void mouseMoved(int /*x*/, int /*y*/) {}
  virtual void mouseDragged(int /*x*/, int /*y*/, int /*button*/) {}
  virtual void mousePressed(int /*x*/, int /*y*/, int /*button*/) {}
  virtual void mouseReleased(int /*x*/, int /*y*/, int /*button*/) {}
  virtual void mouseReleased() {}
  virtual void audioReceived(float* /*input*/, int /*bufferSize*/, int /*channels*/) {}
  virtual void audioRequested(float* /*output*/, int /*bufferSize*/, int /*channels*/) {}
};
