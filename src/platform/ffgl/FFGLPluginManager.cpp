/*
 * Stores a plugin's parameter definitions and answers lookups on them. Both SetParamInfo overloads
 * append through add, and the getters search through find by the index given at definition, not by
 * position in the list. Definitions are not removed or changed afterwards, so name and text
 * addresses hold for the manager's lifetime.
 */
#include "platform/ffgl/FFGLPluginManager.h"

#include <cmath>

CFFGLPluginManager::CFFGLPluginManager() = default;
CFFGLPluginManager::~CFFGLPluginManager() = default;

FFUInt32 CFFGLPluginManager::GetNumParams() const { return static_cast<FFUInt32>(params_.size()); }

const CFFGLPluginManager::ParamDefinition* CFFGLPluginManager::find(FFUInt32 index) const {
  // The first match in order of addition wins, so a second definition with the same index is
  // counted by GetNumParams but not found.
  for (const auto& param : params_)
    if (param->index == index) return param.get();
  return nullptr;
}

const char* CFFGLPluginManager::GetParamName(FFUInt32 index) const {
  const ParamDefinition* param = find(index);
  return param ? param->name : nullptr;
}

FFUInt32 CFFGLPluginManager::GetParamType(FFUInt32 index) const {
  const ParamDefinition* param = find(index);
  return param ? param->type : FF_FAIL;
}

FFMixed CFFGLPluginManager::GetParamDefault(FFUInt32 index) const {
  const ParamDefinition* param = find(index);
  if (!param) return ffNumber(FF_FAIL);
  if (param->type == FF_TYPE_TEXT) return ffPointer(param->defaultText->c_str());
  return ffNumber(ffFloatToBits(param->defaultValue));
}

CFFGLPluginManager::ParamDefinition& CFFGLPluginManager::add(FFUInt32 index, const char* name,
                                                             FFUInt32 type) {
  auto param = std::make_unique<ParamDefinition>();
  param->index = index;
  param->type = type;
  // Copy up to the first zero; a 16-character name fills the field with no terminator.
  for (FFUInt32 i = 0; name && i < FF_PARAM_NAME_LENGTH && name[i] != '\0'; ++i)
    param->name[i] = name[i];
  // The move empties param, so the returned reference must come from the list.
  params_.push_back(std::move(param));
  return *params_.back();
}

void CFFGLPluginManager::SetParamInfo(FFUInt32 index, const char* name, FFUInt32 type,
                                      float defaultValue) {
  // Hosts expect 0..1; NaN has no place in that range either, so it becomes 0.
  float limited = defaultValue > 1.0f ? 1.0f : defaultValue;
  // The negated test also catches NaN, which fails every comparison: -0.5 and NaN become 0, 1.5
  // has already become 1.
  if (!(limited >= 0.0f)) limited = 0.0f;
  add(index, name, type).defaultValue = limited;
}

void CFFGLPluginManager::SetParamInfo(FFUInt32 index, const char* name, FFUInt32 type,
                                      const char* defaultText) {
  // Null text is stored as an empty string.
  add(index, name, type).defaultText =
      std::make_unique<std::string>(defaultText ? defaultText : "");
}
