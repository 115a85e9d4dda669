#include "platform/ffgl2/FFGL2Entry.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/ffgl2/FFGL2Log.h"
#include "platform/ffgl2/FFGL2Plugin.h"
#include "platform/ffgl2/FFGL2PluginInfo.h"

namespace ffgl2 {
namespace {

CFFGLPlugin* prototype = nullptr;

// Instances handed to the host and not yet destroyed.
std::vector<CFFGLPlugin*>& liveInstances() {
  static std::vector<CFFGLPlugin*> instances;
  return instances;
}

FFMixed fail() { return ffNumber(FF_FAIL); }
FFMixed success() { return ffNumber(FF_SUCCESS); }
FFMixed result(FFResult code) { return ffNumber(code); }

bool isText(FFUInt32 type) { return type == FF_TYPE_TEXT || type == FF_TYPE_FILE; }

// ---- instances -------------------------------------------------------------------------------

CFFGLPlugin* makeInstance() {
  const CFFGLPluginInfo* info = pluginInfo();
  if (!info || !info->GetFactoryMethod()) return nullptr;
  CFFGLPlugin* instance = nullptr;
  if (info->GetFactoryMethod()(&instance) == FF_FAIL) return nullptr;
  return instance;
}

FFResult initialise() {
  if (!pluginInfo()) return FF_FAIL;
  if (prototype) return FF_SUCCESS;
  prototype = makeInstance();
  return prototype ? FF_SUCCESS : FF_FAIL;
}

FFResult deinitialise() {
  delete prototype;
  prototype = nullptr;
  return FF_SUCCESS;
}

CFFGLPlugin* findInstance(FFInstanceID id) {
  if (!id) return nullptr;
  auto& instances = liveInstances();
  auto found = std::find(instances.begin(), instances.end(), static_cast<CFFGLPlugin*>(id));
  return found == instances.end() ? nullptr : *found;
}

// Definitions for a query that may name an instance: a live instance answers from its own, no
// instance from the prototype's; any other handle gets none.
const CFFGLPluginManager* definitionsFor(FFInstanceID id) {
  if (id) return findInstance(id);
  return initialise() == FF_SUCCESS ? prototype : nullptr;
}

const ParamDefinition* prototypeParam(FFUInt32 index) {
  return initialise() == FF_SUCCESS ? prototype->GetParam(index) : nullptr;
}

// Every default travels to the new instance through the same conversion as a host value.
bool applyDefaults(CFFGLPlugin& instance) {
  for (FFUInt32 index = 0; index < prototype->GetNumParams(); ++index) {
    const ParamDefinition* param = prototype->GetParam(index);
    if (!param) continue;
    const FFMixed value = isText(param->type) ? ffPointer(param->defaultText.c_str())
                                              : ffNumber(ffFloatToBits(param->defaultValue));
    SetParameterStruct record{index, value};
    if (instance.setParameter(&record) == FF_FAIL) return false;
  }
  return true;
}

// Logs the reason without allocating: it may be that memory ran out.
FFMixed instantiationFailed(const char* reason) {
  char line[128];
  std::snprintf(line, sizeof line, "instantiation failed: %s", reason);
  logLine(line);
  return fail();
}

FFMixed instantiateGL(const FFGLViewportStruct* viewport) {
  if (!viewport) return instantiationFailed("no viewport record");
  if (initialise() == FF_FAIL) return instantiationFailed("the plugin could not be made");
  CFFGLPlugin* instance = makeInstance();
  if (!instance) return instantiationFailed("the plugin could not be made");
  const char* failure = nullptr;
  bool started = false;  // initGL was called: deInitGL frees what it made
  try {
    liveInstances().reserve(liveInstances().size() + 1);
    if (!applyDefaults(*instance)) {
      failure = "a default value was refused";
    } else {
      started = true;
      if (instance->initGL(viewport) != FF_SUCCESS) failure = "its OpenGL set-up failed";
    }
  } catch (...) {
    failure = "out of memory";
  }
  if (failure) {
    if (started) instance->deInitGL();
    delete instance;
    return instantiationFailed(failure);
  }
  liveInstances().push_back(instance);  // cannot throw: room was reserved
  return ffPointer(instance);
}

FFMixed deinstantiateGL(CFFGLPlugin* instance) {
  auto& instances = liveInstances();
  instances.erase(std::remove(instances.begin(), instances.end(), instance), instances.end());
  instance->deInitGL();
  delete instance;
  return success();
}

// ---- module-wide answers ---------------------------------------------------------------------

FFMixed pluginCaps(FFUInt32 capability) {
  if (initialise() == FF_FAIL) return fail();
  switch (capability) {
    case FF_CAP_SETTIME:
      return ffNumber(prototype->GetTimeSupported() ? FF_TRUE : FF_FALSE);
    case FF_CAP_MINIMUMINPUTFRAMES:
      return ffNumber(static_cast<FFUInt32>(std::max(prototype->GetMinInputs(), 0)));
    case FF_CAP_MAXIMUMINPUTFRAMES:
      return ffNumber(static_cast<FFUInt32>(std::max(prototype->GetMaxInputs(), 0)));
    default:
      return ffNumber(FF_FALSE);  // the removed 1.x caps, top-left orientation, unknown caps
  }
}

FFMixed thumbnail(GetThumbnailStruct* request) {
  const CFFGLPluginInfo* info = pluginInfo();
  if (!request || !info) return fail();
  const Thumbnail& picture = info->GetThumbnail();
  if (!picture.pixels) {
    request->width = request->height = 0;
    return fail();  // the host draws its own
  }
  if (request->rgbaPixelBuffer) {
    // The buffer was made for the size the first step answered. The width and height are the
    // plugin's to fill in, so a host may clear them between the steps: a record that names no
    // size speaks of that buffer too, one that names another size of a buffer the pixels do not
    // fit.
    const bool cleared = request->width == 0 && request->height == 0;
    const bool ours = request->width == picture.width && request->height == picture.height;
    if (!cleared && !ours) return fail();
    std::memcpy(request->rgbaPixelBuffer, picture.pixels,
                static_cast<size_t>(picture.width) * picture.height * sizeof(FFUInt32));
  }
  request->width = picture.width;
  request->height = picture.height;
  return success();
}

// ---- parameter queries -----------------------------------------------------------------------

FFMixed parameterDefault(FFUInt32 index) {
  const ParamDefinition* param = prototypeParam(index);
  if (!param) return fail();
  if (isText(param->type)) return ffPointer(param->defaultText.c_str());
  return ffNumber(ffFloatToBits(param->defaultValue));
}

FFMixed range(GetRangeStruct* request) {
  if (!request) return fail();
  const ParamDefinition* param = prototypeParam(request->parameterNumber);
  if (!param) return fail();
  request->range = param->range;
  return success();
}

// Copies text into the host's buffer: at most maxToWrite bytes, a terminator only where it fits.
FFMixed copyString(const std::string& text, const GetStringStruct& request) {
  char* buffer = request.stringBuffer.address;
  const size_t room = request.stringBuffer.maxToWrite;
  if (!buffer || room == 0) return fail();
  const size_t length = std::min(text.size(), room);
  std::memcpy(buffer, text.data(), length);
  if (length < room) buffer[length] = '\0';
  return success();
}

FFMixed group(const GetStringStruct* request) {
  if (!request) return fail();
  const ParamDefinition* param = prototypeParam(request->parameterNumber);
  return param ? copyString(param->group, *request) : fail();
}

FFMixed displayName(const CFFGLPlugin& instance, const GetStringStruct* request) {
  if (!request) return fail();
  const ParamDefinition* param = instance.GetParam(request->parameterNumber);
  if (!param) return fail();
  return copyString(param->displayName.empty() ? param->name : param->displayName, *request);
}

FFMixed visibility(FFUInt32 index, FFInstanceID id) {
  const CFFGLPluginManager* definitions = definitionsFor(id);
  if (!definitions || !definitions->GetParam(index)) return fail();
  return ffNumber(FF_TRUE);
}

FFMixed numElements(FFUInt32 index, FFInstanceID id) {
  const CFFGLPluginManager* definitions = definitionsFor(id);
  const ParamDefinition* param = definitions ? definitions->GetParam(index) : nullptr;
  return param ? ffNumber(elementCount(param->type)) : fail();
}

// A parameter's element name. A float's one element is the parameter itself, and no parameter
// of ours has more; anything else answers null, never FF_FAIL: a host reads the answer as the
// address of a text.
FFMixed elementName(const GetParameterElementNameStruct* request, FFInstanceID id) {
  if (!request) return ffPointer(nullptr);
  const CFFGLPluginManager* definitions = definitionsFor(id);
  const ParamDefinition* param =
      definitions ? definitions->GetParam(request->ParameterNumber) : nullptr;
  if (!param || request->ElementNumber >= elementCount(param->type)) return ffPointer(nullptr);
  return ffPointer(param->name.c_str());
}

// An answer for every parameter that exists: no usage but the standard one, no file extensions
// and no separators.
FFMixed zeroForParameter(FFUInt32 index) { return prototypeParam(index) ? ffNumber(0) : fail(); }

FFMixed parameterQuery(FFUInt32 functionCode, FFMixed inputValue, FFInstanceID instanceID) {
  const FFUInt32 index = inputValue.UIntValue;
  switch (functionCode) {
    case FF_GETNUMPARAMETERS:
      if (initialise() == FF_FAIL) return fail();
      return ffNumber(prototype->GetNumParams());
    case FF_GETPARAMETERNAME: {
      const ParamDefinition* param = prototypeParam(index);
      return ffPointer(param ? param->name.c_str() : nullptr);
    }
    case FF_GETPARAMETERDEFAULT:
      return parameterDefault(index);
    case FF_GETPARAMETERTYPE: {
      const ParamDefinition* param = prototypeParam(index);
      return param ? ffNumber(param->type) : fail();
    }
    case FF_GET_RANGE:
      return range(static_cast<GetRangeStruct*>(inputValue.PointerValue));
    case FF_GET_PARAMETER_USAGE:
    case FF_GET_NUM_FILE_PARAMETER_EXTENSIONS:
    case FF_GET_NUM_ELEMENT_SEPARATORS:
      return zeroForParameter(index);
    case FF_GET_PRAMETER_VISIBILITY:
      return visibility(index, instanceID);
    case FF_GET_NUM_PARAMETER_ELEMENTS:
      return numElements(index, instanceID);
    case FF_GET_PARAM_GROUP:
      return group(static_cast<const GetStringStruct*>(inputValue.PointerValue));
    case FF_GET_FILE_PARAMETER_EXTENSION:
      return ffPointer(nullptr);  // no file parameters
    case FF_GET_PARAMETER_ELEMENT_NAME:
      return elementName(static_cast<const GetParameterElementNameStruct*>(inputValue.PointerValue),
                         instanceID);
    default:
      return fail();  // option element values and separator indices: no option parameters
  }
}

bool isParameterQuery(FFUInt32 functionCode) {
  switch (functionCode) {
    case FF_GETNUMPARAMETERS:
    case FF_GETPARAMETERNAME:
    case FF_GETPARAMETERDEFAULT:
    case FF_GETPARAMETERTYPE:
    case FF_GET_RANGE:
    case FF_GET_PARAMETER_USAGE:
    case FF_GET_NUM_FILE_PARAMETER_EXTENSIONS:
    case FF_GET_NUM_ELEMENT_SEPARATORS:
    case FF_GET_PRAMETER_VISIBILITY:
    case FF_GET_NUM_PARAMETER_ELEMENTS:
    case FF_GET_PARAM_GROUP:
    case FF_GET_FILE_PARAMETER_EXTENSION:
    case FF_GET_PARAMETER_ELEMENT_NAME:
    case FF_GET_PARAMETER_ELEMENT_VALUE:
    case FF_GET_SEPARATOR_ELEMENT_INDEX:
      return true;
    default:
      return false;
  }
}

// ---- per-instance calls ----------------------------------------------------------------------

FFMixed setTime(CFFGLPlugin& instance, const double* seconds) {
  return seconds ? result(instance.setTime(*seconds)) : fail();
}

FFMixed setBeatInfo(CFFGLPlugin& instance, const SetBeatinfoStruct* beat) {
  return beat ? result(instance.setBeatInfo(beat->bpm, beat->barPhase)) : fail();
}

FFMixed setHostInfo(CFFGLPlugin& instance, const SetHostinfoStruct* host) {
  return host ? result(instance.setHostInfo(host->name, host->version)) : fail();
}

// The plugin raises no parameter events: nothing is pending and nothing is written.
FFMixed parameterEvents(GetParamEventsStruct* request) {
  if (!request) return fail();
  request->numEvents = 0;
  return success();
}

FFMixed perInstance(FFUInt32 functionCode, FFMixed inputValue, CFFGLPlugin* instance) {
  if (!instance) return fail();
  void* record = inputValue.PointerValue;
  switch (functionCode) {
    case FF_GETPARAMETERDISPLAY:
      return ffPointer(instance->getParameterDisplay(inputValue.UIntValue));
    case FF_SETPARAMETER:
      if (!record) return fail();
      return result(instance->setParameter(static_cast<const SetParameterStruct*>(record)));
    case FF_GETPARAMETER:
      return instance->getParameter(inputValue.UIntValue);
    case FF_GETINPUTSTATUS:
      return result(instance->getInputStatus(inputValue.UIntValue));
    case FF_PROCESSOPENGL:
      if (!record) return fail();
      return result(instance->processOpenGL(static_cast<const ProcessOpenGLStruct*>(record)));
    case FF_DEINSTANTIATEGL:
      return deinstantiateGL(instance);
    case FF_SETTIME:
      return setTime(*instance, static_cast<const double*>(record));
    case FF_CONNECT:
      return result(instance->connect());
    case FF_DISCONNECT:
      return result(instance->disconnect());
    case FF_RESIZE:
      if (!record) return fail();
      return result(instance->resize(static_cast<const FFGLViewportStruct*>(record)));
    case FF_SET_BEATINFO:
      return setBeatInfo(*instance, static_cast<const SetBeatinfoStruct*>(record));
    case FF_SET_HOSTINFO:
      return setHostInfo(*instance, static_cast<const SetHostinfoStruct*>(record));
    case FF_SET_SAMPLERATE:
      return result(instance->setSampleRate(inputValue.UIntValue));
    case FF_GET_PARAMETER_EVENTS:
      return parameterEvents(static_cast<GetParamEventsStruct*>(record));
    case FF_GET_PARAM_DISPLAY_NAME:
      return displayName(*instance, static_cast<const GetStringStruct*>(record));
    default:
      return fail();  // buffer elements and enabled caps: none offered
  }
}

bool isPerInstance(FFUInt32 functionCode) {
  switch (functionCode) {
    case FF_GETPARAMETERDISPLAY:
    case FF_SETPARAMETER:
    case FF_GETPARAMETER:
    case FF_GETINPUTSTATUS:
    case FF_PROCESSOPENGL:
    case FF_DEINSTANTIATEGL:
    case FF_SETTIME:
    case FF_CONNECT:
    case FF_DISCONNECT:
    case FF_RESIZE:
    case FF_SET_PARAMETER_ELEMENT_VALUE:
    case FF_SET_BEATINFO:
    case FF_SET_HOSTINFO:
    case FF_SET_SAMPLERATE:
    case FF_GET_PARAMETER_EVENTS:
    case FF_ENABLE_PLUGIN_CAP:
    case FF_GET_PARAM_DISPLAY_NAME:
      return true;
    default:
      return false;
  }
}

// ---- the dispatch ----------------------------------------------------------------------------

FFMixed dispatch(FFUInt32 functionCode, FFMixed inputValue, FFInstanceID instanceID) {
  const CFFGLPluginInfo* info = pluginInfo();
  if (isParameterQuery(functionCode)) return parameterQuery(functionCode, inputValue, instanceID);
  if (isPerInstance(functionCode))
    return perInstance(functionCode, inputValue, findInstance(instanceID));
  switch (functionCode) {
    case FF_GETINFO:
      return info ? ffPointer(info->GetPluginInfo()) : fail();
    case FF_GETEXTENDEDINFO:
      return info ? ffPointer(info->GetPluginExtendedInfo()) : fail();
    case FF_INITIALISE_V2:
      return result(initialise());
    case FF_DEINITIALISE:
      return result(deinitialise());
    case FF_GETPLUGINCAPS:
      return pluginCaps(inputValue.UIntValue);
    case FF_GET_PLUGIN_SHORT_NAME:
      return ffPointer(info ? info->GetShortName() : nullptr);
    case FF_GET_THUMBNAIL:
      return thumbnail(static_cast<GetThumbnailStruct*>(inputValue.PointerValue));
    case FF_INSTANTIATEGL:
      return instantiateGL(static_cast<const FFGLViewportStruct*>(inputValue.PointerValue));
    default:
      return fail();  // the 1.x handshake and CPU codes, and every unknown code
  }
}

}  // namespace

FFMixed plugMain(FFUInt32 functionCode, FFMixed inputValue, FFInstanceID instanceID) {
  try {
    return dispatch(functionCode, inputValue, instanceID);
  } catch (...) {
    return fail();
  }
}

}  // namespace ffgl2
