// The function codes a kit answers, each written once: those answered for the module, and those
// answered by a live instance, which the entry finds by its handle first. A code in neither table
// gets FF_FAIL, as does an instance code whose handle names no live instance.
#pragma once

#include <cstddef>

#include "platform/ffgl/FFGL.h"

namespace ffglcommon {

// A code answered for the module; the handle is the caller's, null or not.
struct ModuleCode {
  FFUInt32 code;
  FFMixed (*answer)(FFMixed input, FFInstanceID instanceID);
};

// A code answered by the instance the handle names.
template <typename Instance>
struct InstanceCode {
  FFUInt32 code;
  FFMixed (*answer)(Instance& instance, FFMixed input);
};

// Where the kit's code tables send a call. find gives the live instance of a handle, or null.
template <typename Instance, size_t ModuleCodes, size_t InstanceCodes, typename Find>
FFMixed answerCode(FFUInt32 functionCode, FFMixed input, FFInstanceID instanceID,
                   const ModuleCode (&moduleCodes)[ModuleCodes],
                   const InstanceCode<Instance> (&instanceCodes)[InstanceCodes], Find find) {
  for (const InstanceCode<Instance>& entry : instanceCodes) {
    if (entry.code != functionCode) continue;
    Instance* instance = find(instanceID);
    return instance ? entry.answer(*instance, input) : ffNumber(FF_FAIL);
  }
  for (const ModuleCode& entry : moduleCodes)
    if (entry.code == functionCode) return entry.answer(input, instanceID);
  return ffNumber(FF_FAIL);
}

}  // namespace ffglcommon
