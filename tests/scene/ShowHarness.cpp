/*
 * Drives one plugin instance through plugMain, on a time and a seed kept in two file-level
 * variables. The runtime is pointed at them before the instance is created and released after it
 * is destroyed, so the instance never outlives its test clock. Variables and sources are shared by
 * the process: destroying one of two live Shows takes the clock from the other.
 */
#include "scene/ShowHarness.h"

#include <stdexcept>

#include "host/ofFFGLPlugin.h"
#include "platform/ffgl/FFGLEntry.h"
#include "platform/runtime/Clock.h"
#include "scene/App.h"

namespace show_test {
namespace {

uint32_t clockNow = 7'000'000u;  // an arbitrary start: elapsed time is taken from GL start
uint32_t seedValue = 1u;

uint32_t readClock() { return clockNow; }
uint32_t readSeed() { return seedValue; }

}  // namespace

uint32_t TestClock::now() { return clockNow; }
void TestClock::advance(uint32_t milliseconds) { clockNow += milliseconds; }
void TestClock::setSeed(uint32_t seed) { seedValue = seed; }

Show::Show(int width, int height, FFUInt32 hostFbo, uint32_t seed) : hostFbo_(hostFbo) {
  TestClock::setSeed(seed);
  runtime::setMillisecondSource(readClock);
  runtime::setTickCountSource(readSeed);
  FFGLViewportStruct viewport{0, 0, static_cast<FFUInt32>(width), static_cast<FFUInt32>(height)};
  const FFMixed answer = plugMain(FF_INSTANTIATEGL, ffPointer(&viewport), nullptr);
  if (answer.UIntValue == FF_FAIL || !answer.PointerValue) {
    // A constructor that throws runs no destructor, so the sources are put back here.
    runtime::setMillisecondSource(nullptr);
    runtime::setTickCountSource(nullptr);
    throw std::runtime_error("FF_INSTANTIATEGL failed");
  }
  instance_ = answer.PointerValue;
}

Show::~Show() {
  plugMain(FF_DEINSTANTIATEGL, ffNumber(0), instance_);
  runtime::setMillisecondSource(nullptr);
  runtime::setTickCountSource(nullptr);
}

void Show::set(Parameter index, float value) {
  // The float travels as its bit pattern; a plain integer conversion would turn 0.5 into 0.
  SetParameterStruct parameter{index, ffNumber(ffFloatToBits(value))};
  plugMain(FF_SETPARAMETER, ffPointer(&parameter), instance_);
}

bool Show::frame(uint32_t milliseconds) {
  TestClock::advance(milliseconds);
  ProcessOpenGLStruct frame{0, nullptr, hostFbo_};
  ++frameIndex_;
  return plugMain(FF_PROCESSOPENGL, ffPointer(&frame), instance_).UIntValue == FF_SUCCESS;
}

void Show::frames(int n) {
  // The parity is read before frame() increments it and carries over between calls: on a new Show,
  // frames(3) advances 17 + 16 + 17 = 50 ms.
  for (int i = 0; i < n; ++i) frame(frameIndex_ % 2 == 0 ? 17u : 16u);
}

App& Show::app() {
  // A void pointer carries no type, so it goes back to the base class first, and only then down to
  // the derived one.
  auto* plugin = static_cast<ofFFGLPlugin*>(static_cast<CFreeFrameGLPlugin*>(instance_));
  return static_cast<App&>(plugin->getApp());
}

}  // namespace show_test
