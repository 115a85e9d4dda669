#include "platform/ffgl/FFGLEntry.h"

#include <algorithm>
#include <vector>

#include "platform/ffgl/FFGLPluginInfo.h"
#include "platform/ffgl/FreeFrameGLPlugin.h"

namespace {

CFreeFrameGLPlugin* prototype = nullptr;

// Instances handed to the host and not yet destroyed.
std::vector<CFreeFrameGLPlugin*>& liveInstances() {
  static std::vector<CFreeFrameGLPlugin*> instances;
  return instances;
}

FFMixed fail() { return ffNumber(FF_FAIL); }

CFreeFrameGLPlugin* makeInstance() {
  const CFFGLPluginInfo* info = ffglPluginInfo();
  if (!info || !info->GetFactoryMethod()) return nullptr;
  CFreeFrameGLPlugin* instance = nullptr;
  if (info->GetFactoryMethod()(&instance) == FF_FAIL) return nullptr;
  return instance;
}

FFResult initialise() {
  if (!ffglPluginInfo()) return FF_FAIL;
  if (prototype) return FF_SUCCESS;
  prototype = makeInstance();
  return prototype ? FF_SUCCESS : FF_FAIL;
}

FFResult deinitialise() {
  delete prototype;
  prototype = nullptr;
  return FF_SUCCESS;
}

CFreeFrameGLPlugin* findInstance(FFInstanceID id) {
  if (!id) return nullptr;
  auto& instances = liveInstances();
  auto found = std::find(instances.begin(), instances.end(), static_cast<CFreeFrameGLPlugin*>(id));
  return found == instances.end() ? nullptr : *found;
}

FFMixed pluginCaps(FFUInt32 capability) {
  if (initialise() == FF_FAIL) return fail();
  switch (capability) {
    case FF_CAP_PROCESSOPENGL:
      return ffNumber(FF_TRUE);
    case FF_CAP_SETTIME:
      return ffNumber(prototype->GetTimeSupported() ? FF_TRUE : FF_FALSE);
    case FF_CAP_MINIMUMINPUTFRAMES:
      return ffNumber(static_cast<FFUInt32>(std::max(prototype->GetMinInputs(), 0)));
    case FF_CAP_MAXIMUMINPUTFRAMES:
      return ffNumber(static_cast<FFUInt32>(std::max(prototype->GetMaxInputs(), 0)));
    default:
      return ffNumber(FF_FALSE);
  }
}

// Every default travels to the new instance through the same conversion as a host value.
bool applyDefaults(CFreeFrameGLPlugin& instance) {
  for (FFUInt32 index = 0; index < prototype->GetNumParams(); ++index) {
    SetParameterStruct value{index, prototype->GetParamDefault(index)};
    if (instance.setParameter(&value) == FF_FAIL) return false;
  }
  return true;
}

FFMixed instantiateGL(const FFGLViewportStruct* viewport) {
  if (!ffglPluginInfo() || !viewport) return fail();
  if (initialise() == FF_FAIL) return fail();
  CFreeFrameGLPlugin* instance = makeInstance();
  if (!instance) return fail();
  try {
    liveInstances().reserve(liveInstances().size() + 1);
    if (!applyDefaults(*instance)) {
      delete instance;
      return fail();
    }
    if (instance->startGL(viewport) != FF_SUCCESS) {
      instance->stopGL();
      delete instance;
      return fail();
    }
  } catch (...) {
    delete instance;
    return fail();
  }
  liveInstances().push_back(instance);  // cannot throw: room was reserved
  return ffPointer(instance);
}

FFMixed deinstantiateGL(CFreeFrameGLPlugin* instance) {
  auto& instances = liveInstances();
  instances.erase(std::remove(instances.begin(), instances.end(), instance), instances.end());
  instance->stopGL();
  delete instance;
  return ffNumber(FF_SUCCESS);
}

FFMixed setTime(CFreeFrameGLPlugin& instance, const double* time) {
  if (!time) return fail();
  return ffNumber(instance.setTime(*time));
}

FFMixed perInstance(FFUInt32 functionCode, FFMixed inputValue, CFreeFrameGLPlugin* instance) {
  if (!instance) return fail();
  switch (functionCode) {
    case FF_GETPARAMETERDISPLAY:
      return ffPointer(instance->getParameterDisplay(inputValue.UIntValue));
    case FF_SETPARAMETER:
      return ffNumber(
          instance->setParameter(static_cast<const SetParameterStruct*>(inputValue.PointerValue)));
    case FF_GETPARAMETER:
      return instance->getParameter(inputValue.UIntValue);
    case FF_GETINPUTSTATUS:
      return ffNumber(instance->getInputStatus(inputValue.UIntValue));
    case FF_PROCESSOPENGL:
      if (!inputValue.PointerValue) return fail();
      return ffNumber(
          instance->processOpenGL(static_cast<ProcessOpenGLStruct*>(inputValue.PointerValue)));
    case FF_DEINSTANTIATEGL:
      return deinstantiateGL(instance);
    case FF_SETTIME:
      return setTime(*instance, static_cast<const double*>(inputValue.PointerValue));
    default:
      return fail();
  }
}

FFMixed dispatch(FFUInt32 functionCode, FFMixed inputValue, FFInstanceID instanceID) {
  const CFFGLPluginInfo* info = ffglPluginInfo();
  const FFUInt32 index = inputValue.UIntValue;
  switch (functionCode) {
    case FF_GETINFO:
      return info ? ffPointer(info->GetPluginInfo()) : fail();
    case FF_GETEXTENDEDINFO:
      return info ? ffPointer(info->GetPluginExtendedInfo()) : fail();
    case FF_INITIALISE:
      return ffNumber(initialise());
    case FF_DEINITIALISE:
      return ffNumber(deinitialise());
    case FF_GETNUMPARAMETERS:
      if (initialise() == FF_FAIL) return fail();
      return ffNumber(prototype->GetNumParams());
    case FF_GETPARAMETERNAME:
      if (initialise() == FF_FAIL) return ffPointer(nullptr);
      return ffPointer(prototype->GetParamName(index));
    case FF_GETPARAMETERDEFAULT:
      if (initialise() == FF_FAIL) return fail();
      return prototype->GetParamDefault(index);
    case FF_GETPARAMETERTYPE:
      if (initialise() == FF_FAIL) return fail();
      return ffNumber(prototype->GetParamType(index));
    case FF_GETPLUGINCAPS:
      return pluginCaps(index);
    case FF_INSTANTIATEGL:
      return instantiateGL(static_cast<const FFGLViewportStruct*>(inputValue.PointerValue));
    case FF_GETPARAMETERDISPLAY:
    case FF_SETPARAMETER:
    case FF_GETPARAMETER:
    case FF_GETINPUTSTATUS:
    case FF_PROCESSOPENGL:
    case FF_DEINSTANTIATEGL:
    case FF_SETTIME:
      return perInstance(functionCode, inputValue, findInstance(instanceID));
    default:
      return fail();  // frame processing without GL, FF_INSTANTIATE and unknown codes
  }
}

}  // namespace

namespace ffgl {

FFMixed plugMain(FFUInt32 functionCode, FFMixed inputValue, FFInstanceID instanceID) {
  try {
    return dispatch(functionCode, inputValue, instanceID);
  } catch (...) {
    return fail();
  }
}

}  // namespace ffgl
