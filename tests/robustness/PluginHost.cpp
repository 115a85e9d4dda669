/*
 * Turns typed calls into plugMain requests: arguments are packed into the record or number a
 * request takes, and the answer is unpacked from the returned FFMixed. The handle from
 * instantiate() feeds the other calls, and pluginOf() casts it back to the object that appOf() and
 * windowOf() reach into. InjectedClock points the runtime at two variables shared by the whole
 * process, so keep one alive at a time: destroying one restores the system clocks for all.
 */
#include "robustness/PluginHost.h"

#include <stdexcept>

#include "bridge/ofFFGLWindow.h"
#include "host/ofFFGLPlugin.h"
#include "platform/ffgl/FFGLEntry.h"
#include "platform/gl/GL.h"
#include "platform/runtime/Clock.h"
#include "scene/App.h"

namespace robustness {
namespace {

uint32_t clockNow = 0;
uint32_t clockSeed = 0;

uint32_t readClock() { return clockNow; }
uint32_t readSeed() { return clockSeed; }

// Compares at full pointer width: a good answer is a pointer, whose low 32 bits alone could equal
// FF_FAIL.
bool failed(FFMixed answer) { return answer.PointerValue == ffNumber(FF_FAIL).PointerValue; }

}  // namespace

InjectedClock::InjectedClock(uint32_t startMilliseconds, uint32_t seed) {
  clockNow = startMilliseconds;
  clockSeed = seed;
  runtime::setMillisecondSource(&readClock);
  runtime::setTickCountSource(&readSeed);
}

InjectedClock::~InjectedClock() {
  runtime::setMillisecondSource(nullptr);
  runtime::setTickCountSource(nullptr);
}

uint32_t InjectedClock::now() { return clockNow; }
// Unsigned, so the clock wraps: 0xFFFFFFFF advanced by 2 reads 1.
void InjectedClock::advance(uint32_t milliseconds) { clockNow += milliseconds; }
void InjectedClock::setSeed(uint32_t seed) { clockSeed = seed; }

FFInstanceID instantiate(FFUInt32 width, FFUInt32 height) {
  FFGLViewportStruct viewport{0, 0, width, height};
  const FFMixed answer = plugMain(FF_INSTANTIATEGL, ffPointer(&viewport), nullptr);
  return failed(answer) ? nullptr : answer.PointerValue;
}

FFUInt32 deinstantiate(FFInstanceID instance) {
  return plugMain(FF_DEINSTANTIATEGL, ffNumber(0), instance).UIntValue;
}

FFUInt32 setParameter(FFInstanceID instance, FFUInt32 index, float value) {
  // The float travels as its bit pattern, not converted: 1.0f is sent as 0x3F800000.
  SetParameterStruct record{index, ffNumber(ffFloatToBits(value))};
  return plugMain(FF_SETPARAMETER, ffPointer(&record), instance).UIntValue;
}

float getParameter(FFInstanceID instance, FFUInt32 index) {
  return ffBitsToFloat(plugMain(FF_GETPARAMETER, ffNumber(index), instance).UIntValue);
}

FFUInt32 processFrame(FFInstanceID instance, FFUInt32 hostFbo) {
  ProcessOpenGLStruct frame{0, nullptr, hostFbo};
  const FFUInt32 result = plugMain(FF_PROCESSOPENGL, ffPointer(&frame), instance).UIntValue;
  // A host presents every frame, which flushes GL. Without flushes Mesa keeps the copies it makes
  // of every draw's client arrays, up to gigabytes, and may never draw the frames at all.
  glFlush();
  return result;
}

ofFFGLPlugin& pluginOf(FFInstanceID instance) {
  if (!instance) throw std::invalid_argument("no instance");
  // The module's factory builds every instance as an ofFFGLPlugin over an App.
  return *static_cast<ofFFGLPlugin*>(static_cast<CFreeFrameGLPlugin*>(instance));
}

App& appOf(FFInstanceID instance) { return static_cast<App&>(pluginOf(instance).getApp()); }

ofFFGLWindow& windowOf(FFInstanceID instance) {
  ofFFGLWindow* window = pluginOf(instance).getWindow();
  if (!window) throw std::logic_error("instance has no window");
  return *window;
}

}  // namespace robustness
