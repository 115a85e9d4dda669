// The calls to an instance that ffgl-host does not go on without, each refusal a HostError in
// ffgl-host's words: the instantiation, a parameter's setting, a resize.
#pragma once

#include <memory>

#include "plugin/Driver.h"
#include "plugin/ParameterTable.h"

namespace ffglhost {

// FF_INSTANTIATEGL with the viewport {0, 0, width, height}; throws HostError when the plugin
// answers no instance. The host's context must be current for the instance's life.
std::unique_ptr<Instance> makeInstance(const Plugin& plugin, int width, int height);

// FF_SETPARAMETER; throws HostError naming the parameter and the value when the plugin answers
// FF_FAIL.
void setParameter(const InstanceHandle& instance, const ParameterInfo& parameter,
                  const ParameterValue& value);
inline void setParameter(const InstanceHandle& instance, const Setting& setting) {
  setParameter(instance, *setting.parameter, setting.value);
}

// FF_RESIZE to {0, 0, width, height}; throws HostError on FF_FAIL.
void resize(Instance& instance, int width, int height);

}  // namespace ffglhost
