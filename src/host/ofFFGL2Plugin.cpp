#include "host/ofFFGL2Plugin.h"

#include <cctype>
#include <cmath>
#include <exception>
#include <string>
#include <utility>

#include "bridge/ofFFGLApp.h"
#include "bridge/ofFFGLWindow.h"
#include "host/Guarded.h"
#include "platform/ffgl2/FFGL2Log.h"

namespace {

// The label a host shows: the name with a capital first letter ("spawn radius" -> "Spawn
// radius"); the name itself stays what projects are saved by.
std::string displayNameOf(const std::string& name) {
  std::string label = name;
  if (!label.empty())
    label[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(label[0])));
  return label;
}

}  // namespace

ofFFGL2Plugin::ofFFGL2Plugin(std::unique_ptr<ofFFGLApp> hostedApp)
    : ofFFGLAppHost(std::move(hostedApp), ParameterCodec::FloatUnits::Actual) {
  SetMinInputs(0);
  SetMaxInputs(0);
  SetTimeSupported(true);
  exportParameters();
}

ofFFGL2Plugin::~ofFFGL2Plugin() = default;

void ofFFGL2Plugin::exportParameters() {
  for (int i = 0; i < app->getNumParameters(); ++i) {
    const AppParameter& parameter = *app->getParameterAt(i);
    if (!codec.isExported(parameter)) continue;  // an unknown kind is not shown to the host
    ffgl2::ParamDefinition definition;
    definition.name = parameter.getName();
    definition.type = codec.hostType(parameter);
    if (codec.isText(parameter))
      definition.defaultText = parameter.getString();
    else
      definition.defaultValue =
          ffBitsToFloat(codec.read(parameter, sentValueAt(static_cast<FFUInt32>(i))).UIntValue);
    if (codec.isRanged(parameter)) definition.range = {parameter.getMin(), parameter.getMax()};
    definition.group = parameter.group;
    definition.displayName = displayNameOf(parameter.getName());
    definition.usage = codec.usage(parameter);
    if (parameter.getKind() == PARAM_BUFFER)
      definition.bufferElements = static_cast<FFUInt32>(parameter.getElementCount());
    if (parameter.getKind() == PARAM_OPTION) definition.optionNames = parameter.options;
    AddParam(static_cast<FFUInt32>(i), std::move(definition));
  }
}

FFResult ofFFGL2Plugin::initGL(const FFGLViewportStruct* viewport) {
  if (!viewport) return FF_FAIL;
  std::string problem;
  if (!glcore::load(gl, problem)) {
    ffgl2::logLine(problem.c_str());
    return FF_FAIL;
  }
  try {
    startApp(*viewport);
    return FF_SUCCESS;
  } catch (const std::exception& failure) {
    ffgl2::logLine(failure.what());
  } catch (...) {
  }
  return FF_FAIL;
}

FFResult ofFFGL2Plugin::deInitGL() { return stopApp(); }

FFResult ofFFGL2Plugin::processOpenGL(const ProcessOpenGLStruct* frame) {
  if (!frame) return FF_FAIL;
  if (!glReady) return FF_SUCCESS;
  const FFResult result = guarded(FF_FAIL, [&] {
    makeCurrent();
    drawFrame();
    return FF_SUCCESS;
  });
  // The renderer binds no framebuffer of its own; the host's goes back all the same, as the
  // host's own drawing after the call expects. A name that is no framebuffer would raise
  // GL_INVALID_OPERATION, which the host would take for the plugin's: the binding the frame was
  // drawn into then stays.
  if (frame->HostFBO == 0 || gl.isFramebuffer(frame->HostFBO) == GL_TRUE)
    gl.bindFramebuffer(glcore::FRAMEBUFFER, frame->HostFBO);
  return result;
}

void ofFFGL2Plugin::drawFrame() {
  // An update changes the picture even by a step of 0 (the sparks' blink, the trail dots), so a
  // paused clip gets the last picture again: drawn from the records as they stand, without an
  // update.
  if (!window->startFrame()) {
    window->drawApp();
    return;
  }
  app->updateAndDraw(*window);
}

// The window answers the app's size queries, so the next frame is drawn at the new size.
FFResult ofFFGL2Plugin::resize(const FFGLViewportStruct* viewport) {
  if (!viewport || !window) return FF_FAIL;
  window->setWindowSize(static_cast<int>(viewport->width), static_cast<int>(viewport->height));
  return FF_SUCCESS;
}

// The kit's answer whatever the time: a reading that is no time is ignored, as hosts send such
// readings for their first frames. The time counts for the next frame only: a frame the host
// sends none for steps by the own clock (ClipClock says how).
FFResult ofFFGL2Plugin::setTime(double seconds) {
  if (window) window->setHostTime(seconds);
  return FF_SUCCESS;
}

FFResult ofFFGL2Plugin::setBeatInfo(float beatsPerMinute, float barPhase) {
  if (!std::isfinite(beatsPerMinute) || !(beatsPerMinute > 0.0f) || !std::isfinite(barPhase))
    return FF_FAIL;
  return guarded(FF_FAIL, [&] {
    makeCurrent();
    app->beatChanged(beatsPerMinute, barPhase);
    return FF_SUCCESS;
  });
}

const char* ofFFGL2Plugin::getParameterDisplay(FFUInt32 index) { return displayParameter(index); }

FFResult ofFFGL2Plugin::setParameter(const SetParameterStruct* value) {
  return writeParameter(value);
}

FFMixed ofFFGL2Plugin::getParameter(FFUInt32 index) { return readParameter(index); }

FFResult ofFFGL2Plugin::setParameterElement(const SetParameterElementValueStruct* value) {
  if (!value) return FF_FAIL;
  return writeElement(value->ParameterNumber, value->ElementNumber, value->NewParameterValue);
}

FFMixed ofFFGL2Plugin::getParameterElement(FFUInt32 index, FFUInt32 element) {
  return readElement(index, element);
}

FFResult ofFFGL2Plugin::setSampleRate(FFUInt32 samplesPerSecond) {
  if (samplesPerSecond == 0) return FF_FAIL;
  return guarded(FF_FAIL, [&] {
    makeCurrent();
    app->sampleRateChanged(static_cast<float>(samplesPerSecond));
    return FF_SUCCESS;
  });
}
