#include "bridge/ofFFGLWindow.h"

#include "platform/of/ofAppRunner.h"
#include "platform/of/ofBaseApp.h"

void ofFFGLWindow::setupGL(int width, int height, int mode) {
  windowMode = mode;
  windowSize = ofPoint(static_cast<float>(width), static_cast<float>(height), 0.0f);
}

void ofFFGLWindow::runApp(ofBaseApp* app) {
  if (!app) return;
  app->setup();
  app->update();
}

void ofFFGLWindow::setWindowPosition(int x, int y) {
  windowPosition = ofPoint(static_cast<float>(x), static_cast<float>(y), 0.0f);
}

void ofFFGLWindow::setWindowSize(int width, int height) {
  windowSize = ofPoint(static_cast<float>(width), static_cast<float>(height), 0.0f);
}

void ofFFGLWindow::setHostTime(double seconds) { clipClock.take(seconds); }

bool ofFFGLWindow::startFrame() {
  const ClipClock::Step step = clipClock.nextStep(ownFrameTime);
  if (step.pace == ClipClock::Pace::Own) return true;
  followsClipClock = true;
  lastFrameTime = step.seconds;
  if (step.pace == ClipClock::Pace::Stands) return false;
  smoothFrameRate(step.seconds);
  return true;
}

void ofFFGLWindow::updateApp() {
  if (ofBaseApp* app = ofGetAppPtr()) app->update();
}

void ofFFGLWindow::drawApp() {
  if (ofBaseApp* app = ofGetAppPtr()) app->draw();
  advanceFrameClock();
}

// The own clock's frame time is the interval between the ends of the last two draws. It keeps
// running while the frames follow the host's clock, whose steps fall back on it.
void ofFFGLWindow::advanceFrameClock() {
  currentDrawTime = ofGetElapsedTimef();
  ownFrameTime = static_cast<double>(currentDrawTime) - previousDrawTime;
  previousDrawTime = currentDrawTime;
  ++frameCount;
  if (followsClipClock) return;  // the frame time was set when the frame started
  smoothFrameRate(ownFrameTime);
  lastFrameTime = ownFrameTime;
}

void ofFFGLWindow::smoothFrameRate(double interval) {
  if (!(interval > 0.00001)) return;
  // Smoothing works in double on the single-precision factors, rounding each result to float.
  instantFrameRate = static_cast<float>(1.0 / interval);
  frameRate = static_cast<float>(static_cast<double>(frameRate) * static_cast<double>(0.9f));
  frameRate = static_cast<float>(static_cast<double>(instantFrameRate) * static_cast<double>(0.1f) +
                                 frameRate);
}
