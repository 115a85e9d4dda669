// Plugin kit: the parameter definitions and input counts a plugin instance shows its host.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ffgl/FFGL.h"

class CFFGLPluginManager {
 public:
  CFFGLPluginManager();
  virtual ~CFFGLPluginManager();

  int GetMinInputs() const { return minInputs_; }           // fewest input frames the plugin needs
  int GetMaxInputs() const { return maxInputs_; }           // most input frames the plugin takes
  bool GetTimeSupported() const { return timeSupported_; }  // whether FF_SETTIME is wanted

  FFUInt32 GetNumParams() const;  // number of parameter definitions
  // Address of the 16-byte name field of the definition with that index, or null.
  const char* GetParamName(FFUInt32 index) const;
  // FFGL type of the definition with that index, or FF_FAIL.
  FFUInt32 GetParamType(FFUInt32 index) const;
  // Text default's address for a text definition, else the float default's bits; FF_FAIL if none.
  FFMixed GetParamDefault(FFUInt32 index) const;

 protected:
  void SetMinInputs(int count) { minInputs_ = count; }
  void SetMaxInputs(int count) { maxInputs_ = count; }
  void SetTimeSupported(bool supported) { timeSupported_ = supported; }

  // Adds a definition; the name is cut to 16 bytes and the default limited to 0..1.
  void SetParamInfo(FFUInt32 index, const char* name, FFUInt32 type, float defaultValue);
  // Adds a text definition with a private copy of its default text.
  void SetParamInfo(FFUInt32 index, const char* name, FFUInt32 type, const char* defaultText);

 private:
  struct ParamDefinition {
    FFUInt32 index = 0;
    char name[FF_PARAM_NAME_LENGTH] = {};
    FFUInt32 type = 0;
    float defaultValue = 0.0f;
    std::unique_ptr<std::string> defaultText;  // text definitions only
  };

  const ParamDefinition* find(FFUInt32 index) const;
  ParamDefinition& add(FFUInt32 index, const char* name, FFUInt32 type);

  // Held by pointer so that the addresses handed to the host stay put as the list grows.
  std::vector<std::unique_ptr<ParamDefinition>> params_;
  int minInputs_ = 0;
  int maxInputs_ = 0;
  bool timeSupported_ = false;
};
