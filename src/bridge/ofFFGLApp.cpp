/*
 * Keeps the parameter records and input texture slots of an app driven by a host. Each declaration
 * goes through add, which appends a record, and then fills in what its kind needs, so a record's
 * index is its place in declaration order. The change hooks do nothing unless a derived app
 * overrides them. Slots own the texture descriptions but not the GL textures, so a texture name is
 * zeroed before its description is destroyed.
 */
#include "bridge/ofFFGLApp.h"

#include <utility>

#include "bridge/ofFFGLWindow.h"
#include "platform/of/ofTexture.h"

ofFFGLApp::ofFFGLApp() = default;

ofFFGLApp::~ofFFGLApp() {
  parameters.clear();
  // The GL textures belong to the host: forget their names so destroying the description
  // never deletes them.
  for (auto& slot : inputTextureSlots) {
    if (slot) slot->texData.textureID = 0;
    slot.reset();
  }
}

void ofFFGLApp::parameterChanged(AppParameter&) {}

void ofFFGLApp::beatChanged(float, float) {}

void ofFFGLApp::sampleRateChanged(float) {}

void ofFFGLApp::parameterElementChanged(AppParameter&, int) {}

void ofFFGLApp::updateAndDraw(ofFFGLWindow& window) {
  window.updateApp();
  window.drawApp();
}

AppParameter* ofFFGLApp::getParameterAt(int index) {
  // The cast turns -1 into a huge unsigned number, so one comparison rejects both ends.
  if (static_cast<unsigned>(index) >= parameters.size()) return nullptr;
  return parameters[static_cast<size_t>(index)].get();
}

ofTexture* ofFFGLApp::getInputTexture(int slot) const {
  if (slot < 0 || slot >= kInputTextureSlots) return nullptr;
  return inputTextureSlots[slot].get();
}

void ofFFGLApp::setInputTexture(int slot, std::unique_ptr<ofTexture> texture) {
  if (slot < 0 || slot >= kInputTextureSlots) return;
  // The assignment below destroys the old description, so its texture name has to be cleared
  // first. Passing null just empties the slot.
  if (inputTextureSlots[slot]) inputTextureSlots[slot]->texData.textureID = 0;
  inputTextureSlots[slot] = std::move(texture);
}

AppParameter& ofFFGLApp::add(const std::string& name, void* field, int kind) {
  auto parameter = std::make_unique<AppParameter>();
  parameter->name = name;
  parameter->address = field;
  parameter->kind = kind;
  // This is a copy, so a later beginParameterGroup leaves the record's group as it was.
  parameter->group = currentGroup;
  parameters.push_back(std::move(parameter));
  // The record lives on the heap, so this reference stays valid when the vector grows.
  return *parameters.back();
}

void ofFFGLApp::beginParameterGroup(const std::string& group) { currentGroup = group; }

void ofFFGLApp::addFloatParameter(const std::string& name, float* field, float min, float max,
                                  AppParameterFormat format) {
  AppParameter& parameter = add(name, field, PARAM_FLOAT);
  parameter.min = min;
  parameter.max = max;
  parameter.format = std::move(format);
}

void ofFFGLApp::addBoolParameter(const std::string& name, bool* field) {
  add(name, field, PARAM_BOOL);
}

void ofFFGLApp::addEventParameter(const std::string& name, bool* field) {
  add(name, field, PARAM_EVENT);
}

void ofFFGLApp::addBufferParameter(const std::string& name, float* elements, size_t count,
                                   bool fft) {
  AppParameter& parameter = add(name, elements, PARAM_BUFFER);
  parameter.capacity = count;
  parameter.fft = fft;
}

void ofFFGLApp::addOptionParameter(const std::string& name, int* field,
                                   std::vector<std::string> options) {
  AppParameter& parameter = add(name, field, PARAM_OPTION);
  parameter.options = std::move(options);
  // Four options give a range of 0 to 3, as min keeps its default of 0. An empty list is handled
  // apart because size() - 1 would wrap around.
  parameter.max =
      parameter.options.empty() ? 0.0f : static_cast<float>(parameter.options.size() - 1);
}

void ofFFGLApp::addStringParameter(const std::string& name, std::string* field) {
  add(name, field, PARAM_STRING);
}

void ofFFGLApp::addCharArrayParameter(const std::string& name, char* array, size_t capacity) {
  add(name, array, PARAM_CHAR_ARRAY).capacity = capacity;
}
