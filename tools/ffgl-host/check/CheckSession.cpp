#include "check/CheckSession.h"

#include "check/Answers.h"
#include "headless/HostGL.h"
#include "plugin/FunctionNames.h"
#include "shared/Errors.h"

namespace ffglhost {

std::string CheckSession::initialiseName() const {
  return functionName(initialiseCode(), protocol_);
}

bool CheckSession::load() {
  return checker_.setup("setup-load", "the module loads and exports plugMain", [&] {
    try {
      module_ = loadModule(path_);
    } catch (const HostError& error) {
      checker_.abortRun(error.what());
    }
    return pass();
  });
}

bool CheckSession::initialise() {
  return checker_.setup("setup-initialise", initialiseName() + " answers FF_SUCCESS",
                        [&] { return expectSuccess(module_->call(initialiseCode(), 0u)); });
}

bool CheckSession::readParameters() {
  return checker_.setup("setup-parameters", "the parameter table can be read", [&] {
    try {
      table_ = ParameterTable::read(*module_, protocol_);
    } catch (const HostError& error) {
      return failure(error.what());
    }
    return pass();
  });
}

bool CheckSession::openGL(int width, int height) {
  return checker_.setup("setup-gl", "an OpenGL context for the plugin", [&] {
    try {
      context_ = std::make_unique<headless::GLContext>(contextProfile(protocol_));
      framebuffer_ = std::make_unique<headless::Framebuffer>(width, height);
      const FFUInt32 minimum = module_->call(FF_GETPLUGINCAPS, FF_CAP_MINIMUMINPUTFRAMES).UIntValue;
      inputs_ = std::make_unique<InputTexture>(width, height, inputFramesFor(minimum));
    } catch (const std::exception& error) {
      checker_.abortRun(std::string("no OpenGL context: ") + error.what());
    }
    return pass();
  });
}

void CheckSession::deinitialise() {
  checker_.setup("setup-deinitialise", "FF_DEINITIALISE answers FF_SUCCESS",
                 [&] { return expectSuccess(module_->call(FF_DEINITIALISE, 0u)); });
}

FFMixed CheckSession::instantiate(int width, int height) {
  FFGLViewportStruct viewport = {0, 0, static_cast<FFUInt32>(width), static_cast<FFUInt32>(height)};
  return module_->call(FF_INSTANTIATEGL, &viewport);
}

FFMixed CheckSession::frame(FFInstanceID instance, int width, int height) {
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_->name());
  glViewport(0, 0, width, height);
  ProcessOpenGLStruct frame = {inputs_->count(), inputs_->records(), framebuffer_->name()};
  return module_->call(FF_PROCESSOPENGL, &frame, instance);
}

FFMixed CheckSession::setFloat(FFInstanceID instance, FFUInt32 index, float value) {
  SetParameterStruct record;
  record.ParameterNumber = index;
  record.NewParameterValue = ffNumber(ffFloatToBits(value));
  return module_->call(FF_SETPARAMETER, &record, instance);
}

FFMixed CheckSession::setText(FFInstanceID instance, FFUInt32 index, const char* text) {
  SetParameterStruct record;
  record.ParameterNumber = index;
  record.NewParameterValue = ffPointer(text);
  return module_->call(FF_SETPARAMETER, &record, instance);
}

}  // namespace ffglhost
