// A small app for the host adapter's tests: parameters of every kind, modelled on the show's own
// ranges, a log of the hooks the adapter and the window call, what the app sees at the start of
// each draw, and hooks through which a test acts inside setup, update, draw, exit and
// parameterChanged.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bridge/ofFFGLApp.h"
#include "bridge/ofFFGLWindow.h"
#include "host/ofFFGLPlugin.h"
#include "platform/gl/GL.h"
#include "platform/of/ofAppRunner.h"
#include "support/GLHelpers.h"

class ProbeApp : public ofFFGLApp {
 public:
  enum Index {
    kSpawnRadius,  // float 2..25, field 8
    kPower,        // float 10..70, field 40
    kRotation,     // float -90..90, field 0
    kOverdrive,    // float 0..1, field 3: above the range
    kUnderdrive,   // float 0..1, field -2: below the range
    kAutoShoot,    // bool, on
    kShoot,        // event, off
    kLabel,        // std::string text
    kTitle,        // char array text
    kLongName,     // bool whose name is longer than 16 characters
    kSixteen,      // float whose name has exactly 16 characters
    kCount
  };

  // What the app saw when its draw began.
  struct DrawView {
    int width = 0;
    int height = 0;
    double frameTime = 0.0;
    float elapsed = 0.0f;
    bool shoot = false;
    gltest::Matrix projection{};
    gltest::Matrix modelview{};
    gltest::Matrix texture{};
    unsigned matrixMode = 0;
  };

  ProbeApp() {
    addFloatParameter("spawn radius", &spawnRadius, 2.0f, 25.0f);
    addFloatParameter("power", &power, 10.0f, 70.0f);
    addFloatParameter("rotation", &rotation, -90.0f, 90.0f);
    addFloatParameter("overdrive", &overdrive, 0.0f, 1.0f);
    addFloatParameter("underdrive", &underdrive, 0.0f, 1.0f);
    addBoolParameter("auto shoot", &autoShoot);
    addEventParameter("shoot", &shoot);
    addStringParameter("label", &label);
    addCharArrayParameter("title", title);
    addBoolParameter("a name longer than sixteen", &longNamed);
    addFloatParameter("sixteen chars!!!", &sixteen, 0.0f, 4.0f);
  }

  // A declaration after the adapter was built.
  void declareLate() { addFloatParameter("late", &late, 0.0f, 1.0f); }

  void setup() override {
    log.push_back("setup");
    if (onSetup) onSetup();
  }
  void update() override {
    log.push_back("update");
    updateFrameTimes.push_back(ofGetLastFrameTime());
    if (onUpdate) onUpdate();
  }
  void draw() override {
    log.push_back("draw");
    DrawView view;
    view.width = ofGetWidth();
    view.height = ofGetHeight();
    view.frameTime = ofGetLastFrameTime();
    view.elapsed = ofGetElapsedTimef();
    view.shoot = shoot;
    view.projection = gltest::readMatrix(GL_PROJECTION_MATRIX);
    view.modelview = gltest::readMatrix(GL_MODELVIEW_MATRIX);
    view.texture = gltest::readMatrix(GL_TEXTURE_MATRIX);
    GLint mode = 0;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    view.matrixMode = static_cast<unsigned>(mode);
    draws.push_back(view);
    if (onDraw) onDraw();
  }
  void exit() override {
    log.push_back("exit");
    if (onExit) onExit();
  }
  void parameterChanged(AppParameter& parameter) override {
    changed.push_back(&parameter);
    if (onChanged) onChanged();
  }

  float spawnRadius = 8.0f;
  float power = 40.0f;
  float rotation = 0.0f;
  float overdrive = 3.0f;
  float underdrive = -2.0f;
  bool autoShoot = true;
  bool shoot = false;
  std::string label = "sparks";
  char title[8] = "title";
  bool longNamed = false;
  float sixteen = 1.0f;
  float late = 0.5f;

  std::vector<std::string> log;
  std::vector<double> updateFrameTimes;
  std::vector<DrawView> draws;
  std::vector<const AppParameter*> changed;
  std::function<void()> onSetup, onUpdate, onDraw, onExit, onChanged;
};

// An adapter over a fresh ProbeApp, as the factory would build it (no inputs).
struct ProbedPlugin {
  explicit ProbedPlugin(std::unique_ptr<ProbeApp> owned = std::make_unique<ProbeApp>()) {
    app = owned.get();
    plugin = std::make_unique<ofFFGLPlugin>(std::move(owned), 0, 0);
  }

  ofFFGLPlugin* operator->() { return plugin.get(); }

  ProbeApp* app = nullptr;  // owned by the plugin
  std::unique_ptr<ofFFGLPlugin> plugin;
};

inline SetParameterStruct floatValue(FFUInt32 index, float value) {
  SetParameterStruct s{};
  s.ParameterNumber = index;
  s.NewParameterValue = ffNumber(ffFloatToBits(value));
  return s;
}

inline SetParameterStruct textValue(FFUInt32 index, const char* text) {
  SetParameterStruct s{};
  s.ParameterNumber = index;
  s.NewParameterValue = ffPointer(text);
  return s;
}

inline FFGLViewportStruct viewport(FFUInt32 width, FFUInt32 height) {
  return FFGLViewportStruct{0, 0, width, height};
}
