/*
 * Answers a host's FreeFrame calls. plugMain hands the function code to a lookup over two tables,
 * one for questions about the module and one for calls on an instance; the small function found
 * there unpacks the FFMixed argument, asks the plugin or the registry, and packs the result. One
 * registry, shared by these functions, supplies the prototype that answers parameter questions and
 * makes, finds and removes instances. Kit tells that registry how to work with this standard's
 * plugin class.
 */
#include "platform/ffgl/FFGLEntry.h"

#include <algorithm>

#include "platform/ffgl/FFGLPluginInfo.h"
#include "platform/ffgl/FreeFrameGLPlugin.h"
#include "platform/ffglcommon/FunctionCodes.h"
#include "platform/ffglcommon/InstanceRegistry.h"

namespace {

// What the FFGL 1.5 standard gives the shared registry.
struct Kit {
  using Instance = CFreeFrameGLPlugin;

  // Null when no plugin information is registered, so there is nothing to build instances with.
  static FFGLPluginFactory factory() {
    const CFFGLPluginInfo* info = ffglPluginInfo();
    return info ? info->GetFactoryMethod() : nullptr;
  }
  static bool defaultRecord(const Instance& prototype, FFUInt32 index, SetParameterStruct& record) {
    // The default goes into the record unchanged, in the same FFMixed form a host would send
    // through FF_SETPARAMETER.
    record = SetParameterStruct{index, prototype.GetParamDefault(index)};
    return true;
  }
  static FFResult start(Instance& instance, const FFGLViewportStruct& viewport) {
    return instance.startGL(&viewport);
  }
  static void stop(Instance& instance) { instance.stopGL(); }
};

// Built on the first call, so it does not depend on the order in which static objects of different
// source files are initialised.
ffglcommon::InstanceRegistry<Kit>& registry() {
  static ffglcommon::InstanceRegistry<Kit> instances;
  return instances;
}

// Failure is not a null address: on a little-endian 64-bit target it reads as pointer
// 0x00000000FFFFFFFF, so a host must compare UIntValue before following an answer.
FFMixed fail() { return ffNumber(FF_FAIL); }

// ---- module-wide answers ---------------------------------------------------------------------

FFMixed info(FFMixed, FFInstanceID) {
  const CFFGLPluginInfo* plugin = ffglPluginInfo();
  return plugin ? ffPointer(plugin->GetPluginInfo()) : fail();
}

FFMixed extendedInfo(FFMixed, FFInstanceID) {
  const CFFGLPluginInfo* plugin = ffglPluginInfo();
  return plugin ? ffPointer(plugin->GetPluginExtendedInfo()) : fail();
}

FFMixed initialise(FFMixed, FFInstanceID) { return ffNumber(registry().initialise()); }

FFMixed deinitialise(FFMixed, FFInstanceID) { return ffNumber(registry().deinitialise()); }

FFMixed numParameters(FFMixed, FFInstanceID) {
  const CFreeFrameGLPlugin* prototype = registry().prototype();
  return prototype ? ffNumber(prototype->GetNumParams()) : fail();
}

FFMixed parameterName(FFMixed index, FFInstanceID) {
  const CFreeFrameGLPlugin* prototype = registry().prototype();
  // Answers null rather than FF_FAIL without a prototype, because the host takes this result as
  // the address of a text.
  return ffPointer(prototype ? prototype->GetParamName(index.UIntValue) : nullptr);
}

FFMixed parameterDefault(FFMixed index, FFInstanceID) {
  const CFreeFrameGLPlugin* prototype = registry().prototype();
  // Passed on as it stands, since it is already an FFMixed. The failure word 0xFFFFFFFF read as a
  // float is a NaN, so it cannot be mistaken for an ordinary default.
  return prototype ? prototype->GetParamDefault(index.UIntValue) : fail();
}

FFMixed parameterType(FFMixed index, FFInstanceID) {
  const CFreeFrameGLPlugin* prototype = registry().prototype();
  return prototype ? ffNumber(prototype->GetParamType(index.UIntValue)) : fail();
}

FFMixed pluginCaps(FFMixed capability, FFInstanceID) {
  const CFreeFrameGLPlugin* prototype = registry().prototype();
  if (!prototype) return fail();
  switch (capability.UIntValue) {
    case FF_CAP_PROCESSOPENGL:
      return ffNumber(FF_TRUE);
    case FF_CAP_SETTIME:
      return ffNumber(prototype->GetTimeSupported() ? FF_TRUE : FF_FALSE);
    case FF_CAP_MINIMUMINPUTFRAMES:
      // Negative counts become 0 first; cast directly, -1 would tell the host 4294967295 inputs.
      return ffNumber(static_cast<FFUInt32>(std::max(prototype->GetMinInputs(), 0)));
    case FF_CAP_MAXIMUMINPUTFRAMES:
      return ffNumber(static_cast<FFUInt32>(std::max(prototype->GetMaxInputs(), 0)));
    default:
      // Covers the pixel-format and frame-copy capabilities too, as frames are processed through
      // OpenGL only.
      return ffNumber(FF_FALSE);
  }
}

FFMixed instantiateGL(FFMixed viewport, FFInstanceID) {
  const auto* record = static_cast<const FFGLViewportStruct*>(viewport.PointerValue);
  // The registry is given a reference, so a null viewport has to be turned away before the
  // dereference.
  if (!record) return fail();
  const char* failure = nullptr;
  CFreeFrameGLPlugin* instance = registry().instantiate(*record, failure);
  return instance ? ffPointer(instance) : fail();
}

// Frame processing without GL, FF_INSTANTIATE and every code of the later standards are missing
// from these tables: they get FF_FAIL.
const ffglcommon::ModuleCode kModuleCodes[] = {
    {FF_GETINFO, info},
    {FF_GETEXTENDEDINFO, extendedInfo},
    {FF_INITIALISE, initialise},
    {FF_DEINITIALISE, deinitialise},
    {FF_GETNUMPARAMETERS, numParameters},
    {FF_GETPARAMETERNAME, parameterName},
    {FF_GETPARAMETERDEFAULT, parameterDefault},
    {FF_GETPARAMETERTYPE, parameterType},
    {FF_GETPLUGINCAPS, pluginCaps},
    {FF_INSTANTIATEGL, instantiateGL},
};

// ---- per-instance answers --------------------------------------------------------------------

FFMixed parameterDisplay(CFreeFrameGLPlugin& instance, FFMixed index) {
  return ffPointer(instance.getParameterDisplay(index.UIntValue));
}

FFMixed setParameter(CFreeFrameGLPlugin& instance, FFMixed value) {
  return ffNumber(
      instance.setParameter(static_cast<const SetParameterStruct*>(value.PointerValue)));
}

FFMixed getParameter(CFreeFrameGLPlugin& instance, FFMixed index) {
  return instance.getParameter(index.UIntValue);
}

FFMixed inputStatus(CFreeFrameGLPlugin& instance, FFMixed index) {
  return ffNumber(instance.getInputStatus(index.UIntValue));
}

FFMixed processOpenGL(CFreeFrameGLPlugin& instance, FFMixed frame) {
  // Refused here, so the plugin is not handed a null frame record.
  if (!frame.PointerValue) return fail();
  return ffNumber(instance.processOpenGL(static_cast<ProcessOpenGLStruct*>(frame.PointerValue)));
}

FFMixed deinstantiateGL(CFreeFrameGLPlugin& instance, FFMixed) {
  // Goes through the registry that made the instance, not to the plugin itself; the reference must
  // not be used after this call.
  return ffNumber(registry().deinstantiate(instance));
}

FFMixed setTime(CFreeFrameGLPlugin& instance, FFMixed time) {
  // The time comes as the address of a double, because on 32-bit targets an FFMixed has only 4
  // bytes and a double needs 8.
  if (!time.PointerValue) return fail();
  return ffNumber(instance.setTime(*static_cast<const double*>(time.PointerValue)));
}

// These functions take a reference, so the host's id must have been resolved to an instance before
// one of them runs.
const ffglcommon::InstanceCode<CFreeFrameGLPlugin> kInstanceCodes[] = {
    {FF_GETPARAMETERDISPLAY, parameterDisplay},
    {FF_SETPARAMETER, setParameter},
    {FF_GETPARAMETER, getParameter},
    {FF_GETINPUTSTATUS, inputStatus},
    {FF_PROCESSOPENGL, processOpenGL},
    {FF_DEINSTANTIATEGL, deinstantiateGL},
    {FF_SETTIME, setTime},
};

// Looks the id up in the registry instead of casting it straight to a plugin pointer.
CFreeFrameGLPlugin* findInstance(FFInstanceID id) { return registry().find(id); }

}  // namespace

namespace ffgl {

FFMixed plugMain(FFUInt32 functionCode, FFMixed inputValue, FFInstanceID instanceID) {
  try {
    return ffglcommon::answerCode(functionCode, inputValue, instanceID, kModuleCodes,
                                  kInstanceCodes, findInstance);
  } catch (...) {
    // The host calls through a plain function pointer and may be built with another compiler or
    // language, so no C++ exception may pass this point; the host sees FF_FAIL instead.
    return fail();
  }
}

}  // namespace ffgl
