// What both plugin kits answer alike, and the dispatch of a call to it or to the kit's own codes:
// the identity records, the handshake and its undoing, the parameter count, the capabilities
// every standard shares, the instantiation over the registry, and the per-instance codes that
// hand their input to the instance's operation of the same meaning.
//
// Queries without an instance are answered from a prototype instance that is built on demand and
// never started. Per-instance codes are answered only for instances this module handed out and
// has not yet destroyed; a stale or made-up handle gets FF_FAIL. No C++ exception leaves it, and
// a host may call it from any thread as the registry says.
//
// On top of what the registry asks of a kit (InstanceRegistry.h), the kit gives:
//   static constexpr FFUInt32 kInitialiseCode = ...;  // the handshake's code in its standard
//   // The answer to a capability beyond the set-time flag and the input counts: FF_TRUE or
//   // FF_FALSE.
//   static FFUInt32 otherCapability(FFUInt32 capability);
//   // The answer to a failed FF_INSTANTIATEGL, told why; it must not throw.
//   static FFMixed instantiationFailed(const char* reason);
#pragma once

#include <algorithm>
#include <cstddef>

#include "platform/ffgl/FFGL.h"
#include "platform/ffglcommon/FunctionCodes.h"
#include "platform/ffglcommon/InstanceRegistry.h"

namespace ffglcommon {

template <typename Kit>
class CommonAnswers {
 public:
  using Instance = typename Kit::Instance;

  // The module's prototype and live instances, one registry per kit.
  static InstanceRegistry<Kit>& registry() {
    static InstanceRegistry<Kit> instances;
    return instances;
  }

  // Answers one call from the common codes and the kit's own, which must not repeat a common
  // one. A code in no table gets FF_FAIL, as does an instance code whose handle names no live
  // instance; no C++ exception leaves it.
  static FFMixed plugMain(FFUInt32 functionCode, FFMixed input, FFInstanceID instanceID,
                          CodeTable<ModuleCode> ownModuleCodes,
                          CodeTable<InstanceCode<Instance>> ownInstanceCodes = {}) {
    try {
      const InstanceCode<Instance>* perInstance =
          CodeTable<InstanceCode<Instance>>(kInstanceCodes).find(functionCode);
      if (!perInstance) perInstance = ownInstanceCodes.find(functionCode);
      if (perInstance) {
        Instance* instance = registry().find(instanceID);
        return instance ? perInstance->answer(*instance, input) : fail();
      }
      const ModuleCode* moduleWide = CodeTable<ModuleCode>(kModuleCodes).find(functionCode);
      if (!moduleWide) moduleWide = ownModuleCodes.find(functionCode);
      return moduleWide ? moduleWide->answer(input, instanceID) : fail();
    } catch (...) {
      return fail();
    }
  }

  // Whether each code of a kit's own tables is in them once and in no common table, so that
  // every row answers: for a static_assert beside the tables.
  static constexpr bool eachCodeOnce(CodeTable<ModuleCode> ownModuleCodes,
                                     CodeTable<InstanceCode<Instance>> ownInstanceCodes = {}) {
    const auto rowsFor = [&](FFUInt32 code) {
      return CodeTable<ModuleCode>(kModuleCodes).rowsFor(code) +
             CodeTable<InstanceCode<Instance>>(kInstanceCodes).rowsFor(code) +
             ownModuleCodes.rowsFor(code) + ownInstanceCodes.rowsFor(code);
    };
    for (const ModuleCode& row : ownModuleCodes)
      if (rowsFor(row.code) != 1) return false;
    for (const InstanceCode<Instance>& row : ownInstanceCodes)
      if (rowsFor(row.code) != 1) return false;
    return true;
  }

 private:
  static FFMixed fail() { return ffNumber(FF_FAIL); }

  // ---- module-wide answers -------------------------------------------------------------------

  static FFMixed info(FFMixed, FFInstanceID) {
    const auto* plugin = Kit::info();
    return plugin ? ffPointer(plugin->GetPluginInfo()) : fail();
  }

  static FFMixed extendedInfo(FFMixed, FFInstanceID) {
    const auto* plugin = Kit::info();
    return plugin ? ffPointer(plugin->GetPluginExtendedInfo()) : fail();
  }

  static FFMixed initialise(FFMixed, FFInstanceID) { return ffNumber(registry().initialise()); }

  static FFMixed deinitialise(FFMixed, FFInstanceID) { return ffNumber(registry().deinitialise()); }

  static FFMixed numParameters(FFMixed, FFInstanceID) {
    const Instance* prototype = registry().prototype();
    return prototype ? ffNumber(prototype->GetNumParams()) : fail();
  }

  // A negative input count is answered as none.
  static FFMixed inputCount(int count) {
    return ffNumber(static_cast<FFUInt32>(std::max(count, 0)));
  }

  static FFMixed pluginCaps(FFMixed capability, FFInstanceID) {
    const Instance* prototype = registry().prototype();
    if (!prototype) return fail();
    switch (capability.UIntValue) {
      case FF_CAP_SETTIME:
        return ffNumber(prototype->GetTimeSupported() ? FF_TRUE : FF_FALSE);
      case FF_CAP_MINIMUMINPUTFRAMES:
        return inputCount(prototype->GetMinInputs());
      case FF_CAP_MAXIMUMINPUTFRAMES:
        return inputCount(prototype->GetMaxInputs());
      default:
        return ffNumber(Kit::otherCapability(capability.UIntValue));
    }
  }

  static FFMixed instantiateGL(FFMixed viewport, FFInstanceID) {
    const auto* record = static_cast<const FFGLViewportStruct*>(viewport.PointerValue);
    if (!record) return Kit::instantiationFailed("no viewport record");
    const char* failure = nullptr;
    Instance* instance = registry().instantiate(*record, failure);
    return instance ? ffPointer(instance) : Kit::instantiationFailed(failure);
  }

  static constexpr ModuleCode kModuleCodes[] = {
      {FF_GETINFO, info},
      {FF_GETEXTENDEDINFO, extendedInfo},
      {Kit::kInitialiseCode, initialise},
      {FF_DEINITIALISE, deinitialise},
      {FF_GETNUMPARAMETERS, numParameters},
      {FF_GETPLUGINCAPS, pluginCaps},
      {FF_INSTANTIATEGL, instantiateGL},
  };

  // ---- per-instance answers ------------------------------------------------------------------

  static FFMixed parameterDisplay(Instance& instance, FFMixed index) {
    return ffPointer(instance.getParameterDisplay(index.UIntValue));
  }

  static FFMixed setParameter(Instance& instance, FFMixed record) {
    if (!record.PointerValue) return fail();
    return ffNumber(
        instance.setParameter(static_cast<const SetParameterStruct*>(record.PointerValue)));
  }

  static FFMixed getParameter(Instance& instance, FFMixed index) {
    return instance.getParameter(index.UIntValue);
  }

  static FFMixed inputStatus(Instance& instance, FFMixed index) {
    return ffNumber(instance.getInputStatus(index.UIntValue));
  }

  static FFMixed processOpenGL(Instance& instance, FFMixed frame) {
    if (!frame.PointerValue) return fail();
    return ffNumber(instance.processOpenGL(static_cast<ProcessOpenGLStruct*>(frame.PointerValue)));
  }

  static FFMixed deinstantiateGL(Instance& instance, FFMixed) {
    return ffNumber(registry().deinstantiate(instance));
  }

  // The host's time, read from the 64-bit float at the address, in seconds.
  static FFMixed setTime(Instance& instance, FFMixed time) {
    const auto* seconds = static_cast<const double*>(time.PointerValue);
    return seconds ? ffNumber(instance.setTime(*seconds)) : fail();
  }

  static constexpr InstanceCode<Instance> kInstanceCodes[] = {
      {FF_GETPARAMETERDISPLAY, parameterDisplay},
      {FF_SETPARAMETER, setParameter},
      {FF_GETPARAMETER, getParameter},
      {FF_GETINPUTSTATUS, inputStatus},
      {FF_PROCESSOPENGL, processOpenGL},
      {FF_DEINSTANTIATEGL, deinstantiateGL},
      {FF_SETTIME, setTime},
  };
};

}  // namespace ffglcommon
