/*
 * Keeps a plugin's parameter definitions in the order they were added, each looked up by the index
 * stored beside it, not by its position.
 */
#include "platform/ffgl2/FFGL2PluginManager.h"

#include <utility>

namespace ffgl2 {

CFFGLPluginManager::CFFGLPluginManager() = default;
CFFGLPluginManager::~CFFGLPluginManager() = default;

// InstanceRegistry sets defaults for indices 0 up to this count, exclusive, so a definition under
// a higher index would miss its default.
FFUInt32 CFFGLPluginManager::GetNumParams() const { return static_cast<FFUInt32>(params_.size()); }

const ParamDefinition* CFFGLPluginManager::GetParam(FFUInt32 index) const {
  for (const auto& param : params_)
    if (param->index == index) return &param->definition;
  return nullptr;
}

void CFFGLPluginManager::AddParam(FFUInt32 index, ParamDefinition definition) {
  // NaN alone differs from itself.
  if (!(definition.defaultValue == definition.defaultValue))
    definition.defaultValue = definition.range.min;
  // Duplicates are not refused; GetParam finds the first one added.
  params_.push_back(
      std::make_unique<IndexedDefinition>(IndexedDefinition{index, std::move(definition)}));
}

FFUInt32 elementCount(const ParamDefinition& param) {
  switch (param.type) {
    case FF_TYPE_BUFFER:
      return param.bufferElements;
    case FF_TYPE_OPTION:
      return static_cast<FFUInt32>(param.optionNames.size());
    case FF_TYPE_BOOLEAN:
    case FF_TYPE_EVENT:
    case FF_TYPE_TEXT:
    case FF_TYPE_FILE:
      return 0;
    default:
      return 1;
  }
}

}  // namespace ffgl2
