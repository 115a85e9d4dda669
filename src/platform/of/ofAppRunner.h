// The framework's GL-setup and run entries, its current app and window, its elapsed-time clock
// and the global window queries.
//
// The framework normally keeps one current app, window, clock base, random generator and texture
// setting for the whole process. Here they live in an ofFrameworkContext so that several plugin
// instances in one host can each make their own current for the length of a call, and the current
// context is the calling thread's: a host may call two instances from two threads at once, and each
// thread's queries answer for the instance it calls. The process-wide default context serves
// threads that never set one; it is not meant for several threads at once.
#pragma once

#include <cstdint>

#include "platform/runtime/Random.h"

class ofBaseApp;
class ofAppBaseWindow;

struct ofFrameworkContext {
  ofBaseApp* app = nullptr;           // current app: the one the window's per-frame steps drive
  ofAppBaseWindow* window = nullptr;  // current window: answers size and frame-time queries
  uint32_t clockBase = 0;             // millisecond clock reading at which elapsed time is 0
  runtime::RandomGenerator random;    // the draws of ofRandom and rand while current
  bool usingArbTex = true;            // new textures are rectangle textures where GL offers them
};

// Makes a context, and its random generator, current on the calling thread; null makes the
// process-wide default context current again. It stays current on that thread until the next
// call; the context must outlive its being current, or be replaced before the thread's next query.
void ofSetCurrentContext(ofFrameworkContext* context);
ofFrameworkContext& ofGetCurrentContext();

// Makes the window current and passes it the size and mode.
void ofSetupOpenGL(ofAppBaseWindow* window, int width, int height, int mode);
// Makes the app current, seeds the current context's random generator from the tick count,
// restarts the clock and lets the current window run the app (its setup and first update).
void ofRunApp(ofBaseApp* app);

ofBaseApp* ofGetAppPtr();           // current app, or null
ofAppBaseWindow* ofGetWindowPtr();  // current window, or null

float ofGetElapsedTimef();         // seconds since the clock was last restarted
void ofResetElapsedTimeCounter();  // restarts the current context's clock
double ofGetLastFrameTime();       // seconds of the last frame, from the current window
int ofGetWidth();                  // current window's width in pixels
int ofGetHeight();                 // current window's height in pixels
