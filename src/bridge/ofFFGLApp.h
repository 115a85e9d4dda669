// Base of an app that runs inside a plugin instance: parameters bound to the app's own fields,
// declared in the derived app's constructor, three slots describing host input textures, and the
// hooks through which the host adapter hands over what the host sends.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "bridge/AppParameter.h"
#include "platform/of/ofBaseApp.h"

class ofFFGLWindow;
class ofTexture;

class ofFFGLApp : public ofBaseApp {
 public:
  static constexpr int kInputTextureSlots = 3;

  ofFFGLApp();
  ~ofFFGLApp() override;

  // Called after the host adapter has written a parameter's field.
  virtual void parameterChanged(AppParameter& parameter);
  // Called after the host adapter has written one element (0 up to the count) of a buffer
  // parameter: hosts write a buffer element by element, all of it before each frame.
  virtual void parameterElementChanged(AppParameter& parameter, int element);
  // Called when the host sends its tempo: beats per minute (finite, above 0) and the position
  // within the current bar of four beats, 0 up to 1.
  virtual void beatChanged(float beatsPerMinute, float barPhase);
  // Called when the host sends the sample rate of its audio, in Hz (above 0).
  virtual void sampleRateChanged(float samplesPerSecond);
  // One frame that a host call updates and then draws, back to back, through the window the app
  // runs in: its update of the app, then its draw (which advances the frame clock). An app that
  // prepares its drawing for the update overrides it to hold what it prepared around both and
  // let go of it before it returns, however they end.
  virtual void updateAndDraw(ofFFGLWindow& window);

  int getNumParameters() const { return static_cast<int>(parameters.size()); }
  // The record at an index, or null when the index (taken as unsigned) is not below the count.
  AppParameter* getParameterAt(int index);

  // Input texture slot i (0..2): a description of a host texture, or null.
  ofTexture* getInputTexture(int slot) const;
  void setInputTexture(int slot, std::unique_ptr<ofTexture> texture);

 protected:
  // Parameters declared from now on belong to that group ("" for none), which a host shows as
  // one folding section; groups are runs of consecutive parameters.
  void beginParameterGroup(const std::string& group);
  void addFloatParameter(const std::string& name, float* field, float min, float max,
                         AppParameterFormat format = {});
  void addBoolParameter(const std::string& name, bool* field);
  void addEventParameter(const std::string& name, bool* field);
  // A buffer of count floats the host writes element by element; fft: they are the magnitudes
  // of its audio's spectrum.
  void addBufferParameter(const std::string& name, float* elements, size_t count, bool fft);
  // A choice of one of the options, held as its index in field.
  void addOptionParameter(const std::string& name, int* field, std::vector<std::string> options);
  void addStringParameter(const std::string& name, std::string* field);
  void addCharArrayParameter(const std::string& name, char* array, size_t capacity);
  template <size_t N>
  void addCharArrayParameter(const std::string& name, char (&array)[N]) {
    addCharArrayParameter(name, array, N);
  }

 private:
  AppParameter& add(const std::string& name, void* field, int kind);

  std::vector<std::unique_ptr<AppParameter>> parameters;
  std::string currentGroup;  // the group of the next declaration
  std::unique_ptr<ofTexture> inputTextureSlots[kInputTextureSlots];
};
