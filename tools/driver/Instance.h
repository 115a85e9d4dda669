// One instance of a plugin: the calls a host makes to it, by its handle (InstanceHandle, which may
// hold any handle, live or not, as a test or a fuzzer sends them), and an instance the driver
// made and ends (Instance), with the frame step. Answers come back as the plugin gave them.
// GL-free: the host's context must be current for the instance's life, which is the caller's.
#pragma once

#include <optional>
#include <string>

#include "driver/FrameInputs.h"
#include "driver/Plugin.h"

namespace driver {

class InstanceHandle {
 public:
  InstanceHandle(const Plugin& plugin, FFInstanceID id) : plugin_(&plugin), id_(id) {}

  FFInstanceID id() const { return id_; }
  const Plugin& plugin() const { return *plugin_; }

  // FF_SETPARAMETER of a value as it travels: a float's bits or a text's address; the answer's
  // number. setFloat and setText make the value from a float and a text.
  FFUInt32 setParameter(FFUInt32 index, FFMixed value) const;
  FFUInt32 setFloat(FFUInt32 index, float value) const;
  FFUInt32 setText(FFUInt32 index, const char* text) const;
  // FF_GETPARAMETER: the answer, a float's bits or (for text) an address.
  FFMixed parameter(FFUInt32 index) const { return plugin_->call(FF_GETPARAMETER, index, id_); }
  // FF_GETPARAMETERDISPLAY: the text's address, null when the plugin answers none; displayText
  // reads at most kLongestDisplay bytes of it, "" for none.
  const char* display(FFUInt32 index) const;
  std::string displayText(FFUInt32 index) const;
  static constexpr size_t kLongestDisplay = 256;
  // FF_GET_PARAM_DISPLAY_NAME (FFGL 2) into the caller's buffer of `room` bytes; the answer's
  // number. displayName copies into a buffer of kCopiedTextBytes; none when the plugin answers
  // FF_FAIL.
  FFUInt32 copyDisplayName(FFUInt32 index, char* buffer, FFUInt32 room) const;
  std::optional<std::string> displayName(FFUInt32 index) const;

  // The frame's inputs one by one (FrameInputs.h); the answer's number.
  FFUInt32 setTime(double seconds) const;
  FFUInt32 setBeat(const Beat& beat) const;
  FFUInt32 setSampleRate(FFUInt32 hertz) const;
  // FF_SET_PARAMETER_ELEMENT_VALUE: one element (an FFT bin) of a buffer parameter.
  FFUInt32 setElement(FFUInt32 parameter, FFUInt32 element, float value) const;
  // FF_GET_PARAMETER_ELEMENT_VALUE asked of this instance: a float's bits, or FF_FAIL.
  FFMixed element(FFUInt32 parameter, FFUInt32 element) const;
  // FF_RESIZE (FFGL 2) to an output of width x height at (0, 0).
  FFUInt32 resize(FFUInt32 width, FFUInt32 height) const;
  // FF_PROCESSOPENGL into the target.
  FFUInt32 draw(const DrawTarget& target) const;
  // FF_DEINSTANTIATEGL of the handle.
  FFUInt32 deinstantiate() const { return plugin_->call(FF_DEINSTANTIATEGL, 0u, id_).UIntValue; }

 private:
  const Plugin* plugin_;
  FFInstanceID id_;
};

class Instance : public InstanceHandle {
 public:
  // FF_INSTANTIATEGL with the viewport {0, 0, width, height}; made() says whether the plugin
  // answered an instance.
  Instance(const Plugin& plugin, FFUInt32 width, FFUInt32 height)
      : Instance(plugin, plugin.instantiate(width, height), width, height) {}
  ~Instance();  // FF_DEINSTANTIATEGL of an instance made and not ended
  Instance(const Instance&) = delete;
  Instance& operator=(const Instance&) = delete;

  bool made() const { return id() != nullptr; }
  FFMixed answer() const { return answer_; }  // FF_INSTANTIATEGL's answer
  FFUInt32 width() const { return width_; }   // pixels: the viewport it was made or resized to
  FFUInt32 height() const { return height_; }

  // FF_RESIZE; unless the plugin answers FF_FAIL, the size is the new one.
  FFUInt32 resize(FFUInt32 width, FFUInt32 height);
  // The frame step: the frame's inputs (each one the frame leaves out is not sent), then the draw
  // into the target; every call is made whatever the ones before answered.
  FrameAnswers frame(const FrameInputs& inputs, const DrawTarget& target);
  // FF_DEINSTANTIATEGL now, and not at the end: its answer; FF_FAIL, with no call, when no
  // instance was made or it was ended before.
  FFUInt32 end();

 private:
  Instance(const Plugin& plugin, FFMixed answer, FFUInt32 width, FFUInt32 height);
  void sendAudio(const Audio& audio);

  FFMixed answer_;
  FFUInt32 width_;
  FFUInt32 height_;
  bool ended_ = false;
  FFUInt32 sampleRate_ = 0;  // Hz, the rate last sent; 0 before any
};

}  // namespace driver
