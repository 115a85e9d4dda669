// The window that stands where the framework expects an operating-system window inside a plugin
// instance: it holds the host viewport's size, runs the app's setup when asked to run the app,
// and keeps the frame clock behind the framework's frame-time query: the own clock's intervals
// between the ends of draws, or, once the host sends its time, the clip clock's steps, which fall
// back on the own clock's intervals for frames the host sends no time for.
#pragma once

#include "bridge/ClipClock.h"
#include "platform/of/ofAppBaseWindow.h"

class ofFFGLWindow : public ofAppBaseWindow {
 public:
  void setupGL(int width, int height, int mode) override;
  void initializeWindow() override {}
  void runApp(ofBaseApp* app) override;  // the app's setup, then one update; never draws
  void setWindowPosition(int x, int y) override;
  void setWindowSize(int width, int height) override;
  int getFrameNumber() override { return frameCount; }
  float getFrameRate() override { return frameRate; }
  double getLastFrameTime() override { return lastFrameTime; }
  ofPoint getWindowPosition() override { return windowPosition; }
  ofPoint getWindowSize() override { return windowSize; }
  ofPoint getScreenSize() override { return screenSize; }
  void setTargetFrameRate(float) override {}
  int getWindowMode() override { return windowMode; }

  // The host's time for the coming frames, in seconds; NaN, infinite and negative are ignored.
  void setHostTime(double seconds);
  // Right before a frame, where the host may send its time: with host time the frame time becomes
  // the clip clock's step. False when the host sent the time it sent before: the frame is then
  // drawn again without an update, at a frame time of 0, as a picture that does not change.
  bool startFrame();
  void updateApp();  // the current app's update
  void drawApp();    // the current app's draw, then the frame-clock advance

 private:
  void advanceFrameClock();
  void smoothFrameRate(double interval);

  int windowMode = 0;
  ofPoint screenSize;
  ofPoint windowSize;  // (width, height, 0) in pixels
  ofPoint windowPosition;
  float currentDrawTime = 0.0f;   // clock reading (s) after the latest draw
  float previousDrawTime = 0.0f;  // clock reading (s) after the draw before that
  float instantFrameRate = 0.0f;  // 1 / latest frame interval
  int frameCount = 0;             // finished draws
  float frameRate = 0.0f;         // smoothed frame rate
  double lastFrameTime = 0.0;     // the frame time the app sees, seconds
  double ownFrameTime = 0.0;      // latest interval between the ends of two draws, seconds
  ClipClock clipClock;            // the host's readings, once they come
  bool followsClipClock = false;  // frame times are the clip clock's steps, not the own one's
};
