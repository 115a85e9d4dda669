#include "host/ofFFGLAppHost.h"

#include "bridge/ofFFGLApp.h"
#include "bridge/ofFFGLWindow.h"
#include "host/Guarded.h"

ofFFGLAppHost::ofFFGLAppHost(std::unique_ptr<ofFFGLApp> hostedApp, ParameterCodec::FloatUnits units)
    : codec(units), app(std::move(hostedApp)) {
  sentValues.resize(static_cast<size_t>(app->getNumParameters()));
}

// Explicit resets fix the order: by member order alone, the framework context would be destroyed
// first, then the window, and the app last.
ofFFGLAppHost::~ofFFGLAppHost() {
  glReady = false;
  // The framework's current pointers must never outlive what they point at.
  if (&ofGetCurrentContext() == &framework) ofSetCurrentContext(nullptr);
  app.reset();
  window.reset();
}

void ofFFGLAppHost::makeCurrent() { ofSetCurrentContext(&framework); }

SentValue ofFFGLAppHost::sentValueAt(FFUInt32 index) const {
  return index < sentValues.size() ? sentValues[index] : SentValue();
}

// A parameter the app declares after the adapter was built is not exported, but a host may
// still write it by its index: it gets its place then.
SentValue& ofFFGLAppHost::sentValueOf(FFUInt32 index) {
  if (index >= sentValues.size()) sentValues.resize(static_cast<size_t>(index) + 1);
  return sentValues[index];
}

void ofFFGLAppHost::startApp(const FFGLViewportStruct& viewport) {
  makeCurrent();
  window = std::make_unique<ofFFGLWindow>();
  ofSetupOpenGL(window.get(), static_cast<int>(viewport.width), static_cast<int>(viewport.height),
                0);
  ofRunApp(app.get());
  // Set last, so a first start that throws leaves it false and frames are skipped.
  glReady = true;
}

FFResult ofFFGLAppHost::stopApp() {
  return guarded(FF_FAIL, [&] {
    makeCurrent();
    // Cleared before exit, so frames stop even if exit throws; app and window stay alive for a
    // restart.
    glReady = false;
    app->exit();
    return FF_SUCCESS;
  });
}

const char* ofFFGLAppHost::displayParameter(FFUInt32 index) {
  return guarded<const char*>(nullptr, [&]() -> const char* {
    AppParameter* parameter = app->getParameterAt(static_cast<int>(index));
    return parameter
               ? codec.display(*parameter, sentValueAt(index), displayText, sizeof displayText)
               : nullptr;
  });
}

FFResult ofFFGLAppHost::writeParameter(const SetParameterStruct* value) {
  if (!value) return FF_FAIL;
  return guarded(FF_FAIL, [&] {
    const FFUInt32 index = value->ParameterNumber;
    AppParameter* parameter = app->getParameterAt(static_cast<int>(index));
    if (!parameter || !codec.write(*parameter, sentValueOf(index), value->NewParameterValue))
      return FF_FAIL;
    makeCurrent();
    app->parameterChanged(*parameter);
    return FF_SUCCESS;
  });
}

FFMixed ofFFGLAppHost::readParameter(FFUInt32 index) {
  return guarded(ffNumber(FF_FAIL), [&] {
    AppParameter* parameter = app->getParameterAt(static_cast<int>(index));
    return parameter ? codec.read(*parameter, sentValueAt(index)) : ffNumber(FF_FAIL);
  });
}

// A host writes every bin of a spectrum this way each frame: the app hears of each, and takes
// them in at its next update.
FFResult ofFFGLAppHost::writeElement(FFUInt32 index, FFUInt32 element, FFMixed value) {
  return guarded(FF_FAIL, [&] {
    AppParameter* parameter = app->getParameterAt(static_cast<int>(index));
    if (!parameter || !codec.writeElement(*parameter, element, value)) return FF_FAIL;
    makeCurrent();
    app->parameterElementChanged(*parameter, static_cast<int>(element));
    return FF_SUCCESS;
  });
}

FFMixed ofFFGLAppHost::readElement(FFUInt32 index, FFUInt32 element) {
  return guarded(ffNumber(FF_FAIL), [&] {
    AppParameter* parameter = app->getParameterAt(static_cast<int>(index));
    return parameter ? codec.readElement(*parameter, element) : ffNumber(FF_FAIL);
  });
}
