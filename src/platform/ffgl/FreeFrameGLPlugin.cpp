/*
 * Fallback operations for a plugin that overrides only some: starting and stopping succeed, while
 * parameter, drawing and time calls fail.
 */
#include "platform/ffgl/FreeFrameGLPlugin.h"

CFreeFrameGLPlugin::~CFreeFrameGLPlugin() = default;

FFResult CFreeFrameGLPlugin::startGL(const FFGLViewportStruct*) { return FF_SUCCESS; }
FFResult CFreeFrameGLPlugin::stopGL() { return FF_SUCCESS; }
char* CFreeFrameGLPlugin::getParameterDisplay(FFUInt32) { return nullptr; }
FFResult CFreeFrameGLPlugin::setParameter(const SetParameterStruct*) { return FF_FAIL; }
FFMixed CFreeFrameGLPlugin::getParameter(FFUInt32) { return ffNumber(FF_FAIL); }
FFResult CFreeFrameGLPlugin::processOpenGL(ProcessOpenGLStruct*) { return FF_FAIL; }
FFResult CFreeFrameGLPlugin::setTime(double) { return FF_FAIL; }

FFResult CFreeFrameGLPlugin::getInputStatus(FFUInt32 index) {
  const int maxInputs = GetMaxInputs();
  // The sign test must precede the cast, since -1 would turn into a huge unsigned limit; with a
  // maximum of 2, indices 0 and 1 pass.
  return maxInputs > 0 && index < static_cast<FFUInt32>(maxInputs) ? 1 : FF_FAIL;
}
