/*
 * Gives the answers of an instance that overrides nothing: set-up, tear-down and host information
 * succeed without effect, while drawing and parameter access fail.
 */
#include "platform/ffgl2/FFGL2Plugin.h"

namespace ffgl2 {

CFFGLPlugin::~CFFGLPlugin() = default;

FFResult CFFGLPlugin::initGL(const FFGLViewportStruct*) { return FF_SUCCESS; }
FFResult CFFGLPlugin::deInitGL() { return FF_SUCCESS; }
FFResult CFFGLPlugin::processOpenGL(const ProcessOpenGLStruct*) { return FF_FAIL; }
FFResult CFFGLPlugin::resize(const FFGLViewportStruct*) { return FF_SUCCESS; }
FFResult CFFGLPlugin::setTime(double) { return FF_SUCCESS; }
FFResult CFFGLPlugin::setBeatInfo(float, float) { return FF_SUCCESS; }
FFResult CFFGLPlugin::setHostInfo(const char*, const char*) { return FF_SUCCESS; }
FFResult CFFGLPlugin::setSampleRate(FFUInt32) { return FF_SUCCESS; }
FFResult CFFGLPlugin::connect() { return FF_SUCCESS; }
FFResult CFFGLPlugin::disconnect() { return FF_SUCCESS; }
const char* CFFGLPlugin::getParameterDisplay(FFUInt32) { return nullptr; }
// InstanceRegistry takes FF_FAIL here as a refused default and destroys the new instance, so a
// plugin with default records must override this.
FFResult CFFGLPlugin::setParameter(const SetParameterStruct*) { return FF_FAIL; }
FFMixed CFFGLPlugin::getParameter(FFUInt32) { return ffNumber(FF_FAIL); }
FFResult CFFGLPlugin::setParameterElement(const SetParameterElementValueStruct*) { return FF_FAIL; }
FFMixed CFFGLPlugin::getParameterElement(FFUInt32, FFUInt32) { return ffNumber(FF_FAIL); }

FFResult CFFGLPlugin::getInputStatus(FFUInt32 index) {
  const int maxInputs = GetMaxInputs();
  // The sign is tested first, as a negative maximum would become a huge unsigned number; with a
  // maximum of 2, indices 0 and 1 are in use.
  return maxInputs > 0 && index < static_cast<FFUInt32>(maxInputs) ? FF_INPUT_INUSE : FF_FAIL;
}

}  // namespace ffgl2
