#include "platform/of/ofAppRunner.h"

#include <climits>

#include "platform/of/ofAppBaseWindow.h"
#include "platform/of/ofBaseApp.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/Random.h"
#include "platform/runtime/ThreadPointer.h"

namespace {

ofFrameworkContext& defaultContext() {
  static ofFrameworkContext context = [] {
    ofFrameworkContext made;
    made.clockBase = runtime::milliseconds();
    return made;
  }();
  return context;
}

// The calling thread's current context; null for the default one.
using CurrentContext = runtime::ThreadPointer<ofFrameworkContext, struct CurrentContextTag>;

}  // namespace

void ofSetCurrentContext(ofFrameworkContext* context) {
  CurrentContext::set(context);
  // The default context draws from the runtime's process-wide generator, like code that never
  // sets a context.
  runtime::setCurrentRandomGenerator(context ? &context->random : nullptr);
}

ofFrameworkContext& ofGetCurrentContext() {
  ofFrameworkContext* current = CurrentContext::get();
  return current ? *current : defaultContext();
}

void ofSetupOpenGL(ofAppBaseWindow* window, int width, int height, int mode) {
  ofGetCurrentContext().window = window;
  if (window) window->setupGL(width, height, mode);
}

void ofRunApp(ofBaseApp* app) {
  ofFrameworkContext& context = ofGetCurrentContext();
  context.app = app;
  if (context.window) context.window->initializeWindow();
  runtime::randomSeed(runtime::tickCount());
  ofResetElapsedTimeCounter();
  if (context.window) context.window->runApp(app);
}

ofBaseApp* ofGetAppPtr() { return ofGetCurrentContext().app; }

ofAppBaseWindow* ofGetWindowPtr() { return ofGetCurrentContext().window; }

float ofGetElapsedTimef() {
  const uint32_t elapsed = runtime::milliseconds() - ofGetCurrentContext().clockBase;
  return static_cast<float>(static_cast<int32_t>(elapsed) / 1000.0);
}

void ofResetElapsedTimeCounter() { ofGetCurrentContext().clockBase = runtime::milliseconds(); }

double ofGetLastFrameTime() {
  ofAppBaseWindow* window = ofGetWindowPtr();
  return window ? window->getLastFrameTime() : 0.0;
}

namespace {

// Truncates toward zero like a cast, but a size beyond int (a host's viewport up to 2^32 - 1 is
// held as a float) answers the nearest int instead of being undefined.
int sizeToInt(float size) {
  if (!(size == size)) return 0;
  if (size >= 2147483648.0f) return INT_MAX;
  if (size <= -2147483648.0f) return INT_MIN;
  return static_cast<int>(size);
}

}  // namespace

int ofGetWidth() {
  ofAppBaseWindow* window = ofGetWindowPtr();
  return window ? sizeToInt(window->getWindowSize().x) : 0;
}

int ofGetHeight() {
  ofAppBaseWindow* window = ofGetWindowPtr();
  return window ? sizeToInt(window->getWindowSize().y) : 0;
}
