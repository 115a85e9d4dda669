// FFGL 2 plugin kit: the parameter definitions and input counts a plugin shows its host. Values
// are actual values inside each definition's range; there are no 0..1 defaults to clamp.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ffgl2/FFGL2.h"

namespace ffgl2 {

// One parameter as the host sees it.
struct ParamDefinition {
  std::string name;                      // the name hosts save projects by; kept whole
  FFUInt32 type = FF_TYPE_STANDARD;      // FF_TYPE_...
  float defaultValue = 0.0f;             // actual value; unused by text types
  std::string defaultText;               // text types only
  RangeStruct range{0.0f, 1.0f};         // range of the values the host sends and reads
  std::string group;                     // folding section of consecutive parameters; "" for none
  std::string displayName;               // label the host shows; "" shows the name
  FFUInt32 usage = FF_USAGE_STANDARD;    // FF_USAGE_FFT for a buffer of the host's audio
  FFUInt32 bufferElements = 0;           // a buffer's elements (FFT bins)
  std::vector<std::string> optionNames;  // an option's element names; element i selects i
};

class CFFGLPluginManager {
 public:
  CFFGLPluginManager();
  virtual ~CFFGLPluginManager();

  int GetMinInputs() const { return minInputs_; }           // fewest input frames the plugin needs
  int GetMaxInputs() const { return maxInputs_; }           // most input frames the plugin takes
  bool GetTimeSupported() const { return timeSupported_; }  // whether FF_SETTIME is wanted

  FFUInt32 GetNumParams() const;  // number of definitions
  // The definition with that index, or null; its strings stay put for the manager's life.
  const ParamDefinition* GetParam(FFUInt32 index) const;

 protected:
  void SetMinInputs(int count) { minInputs_ = count; }
  void SetMaxInputs(int count) { maxInputs_ = count; }
  void SetTimeSupported(bool supported) { timeSupported_ = supported; }

  // Adds a definition under an index; a NaN default becomes the range's minimum.
  void AddParam(FFUInt32 index, ParamDefinition definition);

 private:
  struct IndexedDefinition {
    FFUInt32 index;
    ParamDefinition definition;
  };

  // Held by pointer so that the strings handed to the host stay put as the list grows.
  std::vector<std::unique_ptr<IndexedDefinition>> params_;
  int minInputs_ = 0;
  int maxInputs_ = 0;
  bool timeSupported_ = false;
};

// Elements of a parameter (FF_GET_NUM_PARAMETER_ELEMENTS): a buffer's elements, an option's
// names, 0 for switches, events and texts, 1 for every kind of number.
FFUInt32 elementCount(const ParamDefinition& param);

}  // namespace ffgl2
