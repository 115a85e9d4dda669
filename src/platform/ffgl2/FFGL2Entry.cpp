#include "platform/ffgl2/FFGL2Entry.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/ffgl2/FFGL2Log.h"
#include "platform/ffgl2/FFGL2Plugin.h"
#include "platform/ffgl2/FFGL2PluginInfo.h"
#include "platform/ffglcommon/CommonAnswers.h"
#include "platform/ffglcommon/FunctionCodes.h"

namespace ffgl2 {
namespace {

FFMixed fail() { return ffNumber(FF_FAIL); }
FFMixed success() { return ffNumber(FF_SUCCESS); }
FFMixed result(FFResult code) { return ffNumber(code); }

bool isText(FFUInt32 type) { return type == FF_TYPE_TEXT || type == FF_TYPE_FILE; }

// What the FFGL 2 standard gives the shared registry and answers.
struct Kit {
  using Instance = CFFGLPlugin;

  static constexpr FFUInt32 kInitialiseCode = FF_INITIALISE_V2;

  static const CFFGLPluginInfo* info() { return pluginInfo(); }
  // A text travels as its address, a number as its float's bits.
  static bool defaultRecord(const Instance& prototype, FFUInt32 index, SetParameterStruct& record) {
    const ParamDefinition* param = prototype.GetParam(index);
    if (!param || param->type == FF_TYPE_BUFFER) return false;  // a buffer has no default to set
    const FFMixed value = isText(param->type) ? ffPointer(param->defaultText.c_str())
                                              : ffNumber(ffFloatToBits(param->defaultValue));
    record = SetParameterStruct{index, value};
    return true;
  }
  static FFResult start(Instance& instance, const FFGLViewportStruct& viewport) {
    return instance.initGL(&viewport);
  }
  static void stop(Instance& instance) { instance.deInitGL(); }
  // The removed 1.x caps, top-left orientation and unknown caps: none offered.
  static FFUInt32 otherCapability(FFUInt32) { return FF_FALSE; }
  // Logs the reason without allocating: it may be that memory ran out.
  static FFMixed instantiationFailed(const char* reason) {
    char line[128];
    std::snprintf(line, sizeof line, "instantiation failed: %s", reason);
    logLine(line);
    return fail();
  }
};

using Answers = ffglcommon::CommonAnswers<Kit>;

CFFGLPlugin* findInstance(FFInstanceID id) { return Answers::registry().find(id); }

// Definitions for a query that may name an instance: a live instance answers from its own, no
// instance from the prototype's; any other handle gets none.
const CFFGLPluginManager* definitionsFor(FFInstanceID id) {
  if (id) return findInstance(id);
  return Answers::registry().prototype();
}

const ParamDefinition* prototypeParam(FFUInt32 index) {
  const CFFGLPlugin* prototype = Answers::registry().prototype();
  return prototype ? prototype->GetParam(index) : nullptr;
}

// ---- module-wide answers of FFGL 2 -----------------------------------------------------------

FFMixed shortName(FFMixed, FFInstanceID) {
  const CFFGLPluginInfo* plugin = pluginInfo();
  return ffPointer(plugin ? plugin->GetShortName() : nullptr);
}

FFMixed thumbnail(FFMixed record, FFInstanceID) {
  auto* request = static_cast<GetThumbnailStruct*>(record.PointerValue);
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

FFMixed parameterName(FFMixed index, FFInstanceID) {
  const ParamDefinition* param = prototypeParam(index.UIntValue);
  return ffPointer(param ? param->name.c_str() : nullptr);
}

FFMixed parameterDefault(FFMixed index, FFInstanceID) {
  const ParamDefinition* param = prototypeParam(index.UIntValue);
  if (!param) return fail();
  if (isText(param->type)) return ffPointer(param->defaultText.c_str());
  return ffNumber(ffFloatToBits(param->defaultValue));
}

FFMixed parameterType(FFMixed index, FFInstanceID) {
  const ParamDefinition* param = prototypeParam(index.UIntValue);
  return param ? ffNumber(param->type) : fail();
}

FFMixed range(FFMixed record, FFInstanceID) {
  auto* request = static_cast<GetRangeStruct*>(record.PointerValue);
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

FFMixed group(FFMixed record, FFInstanceID) {
  const auto* request = static_cast<const GetStringStruct*>(record.PointerValue);
  if (!request) return fail();
  const ParamDefinition* param = prototypeParam(request->parameterNumber);
  return param ? copyString(param->group, *request) : fail();
}

FFMixed visibility(FFMixed index, FFInstanceID id) {
  const CFFGLPluginManager* definitions = definitionsFor(id);
  if (!definitions || !definitions->GetParam(index.UIntValue)) return fail();
  return ffNumber(FF_TRUE);
}

FFMixed numElements(FFMixed index, FFInstanceID id) {
  const CFFGLPluginManager* definitions = definitionsFor(id);
  const ParamDefinition* param = definitions ? definitions->GetParam(index.UIntValue) : nullptr;
  return param ? ffNumber(elementCount(*param)) : fail();
}

// A parameter's element name: an option's element is named by its choice, a float's one element
// is the parameter itself, a buffer's elements have no names; anything else answers null, never
// FF_FAIL: a host reads the answer as the address of a text.
FFMixed elementName(FFMixed record, FFInstanceID id) {
  const auto* request = static_cast<const GetParameterElementNameStruct*>(record.PointerValue);
  if (!request) return ffPointer(nullptr);
  const CFFGLPluginManager* definitions = definitionsFor(id);
  const ParamDefinition* param =
      definitions ? definitions->GetParam(request->ParameterNumber) : nullptr;
  if (!param || request->ElementNumber >= elementCount(*param)) return ffPointer(nullptr);
  if (param->type == FF_TYPE_BUFFER) return ffPointer(nullptr);
  if (param->type == FF_TYPE_OPTION)
    return ffPointer(param->optionNames[request->ElementNumber].c_str());
  return ffPointer(param->name.c_str());
}

// The value an option's element selects (its index), or a buffer element as a live instance
// holds it; FF_FAIL for anything else.
FFMixed elementValue(FFMixed record, FFInstanceID id) {
  const auto* request = static_cast<const GetParameterElementValueStruct*>(record.PointerValue);
  if (!request) return fail();
  const CFFGLPluginManager* definitions = definitionsFor(id);
  const ParamDefinition* param =
      definitions ? definitions->GetParam(request->ParameterNumber) : nullptr;
  if (!param || request->ElementNumber >= elementCount(*param)) return fail();
  if (param->type == FF_TYPE_OPTION)
    return ffNumber(ffFloatToBits(static_cast<float>(request->ElementNumber)));
  CFFGLPlugin* instance = id ? findInstance(id) : nullptr;
  if (param->type != FF_TYPE_BUFFER || !instance) return fail();
  return instance->getParameterElement(request->ParameterNumber, request->ElementNumber);
}

FFMixed usage(FFMixed index, FFInstanceID) {
  const ParamDefinition* param = prototypeParam(index.UIntValue);
  return param ? ffNumber(param->usage) : fail();
}

// An answer for every parameter that exists: no file extensions and no separators.
FFMixed zeroForParameter(FFMixed index, FFInstanceID) {
  return prototypeParam(index.UIntValue) ? ffNumber(0) : fail();
}

FFMixed noFileExtension(FFMixed, FFInstanceID) { return ffPointer(nullptr); }  // no file parameters

// Separator indices: no option is split into sections.
FFMixed noSeparator(FFMixed, FFInstanceID) { return fail(); }

// Beside the common codes. The 1.x handshake and CPU codes are in no table, as is every unknown
// code: they get FF_FAIL.
constexpr ffglcommon::ModuleCode kModuleCodes[] = {
    {FF_GET_PLUGIN_SHORT_NAME, shortName},
    {FF_GET_THUMBNAIL, thumbnail},
    {FF_GETPARAMETERNAME, parameterName},
    {FF_GETPARAMETERDEFAULT, parameterDefault},
    {FF_GETPARAMETERTYPE, parameterType},
    {FF_GET_RANGE, range},
    {FF_GET_PARAMETER_USAGE, usage},
    {FF_GET_NUM_FILE_PARAMETER_EXTENSIONS, zeroForParameter},
    {FF_GET_NUM_ELEMENT_SEPARATORS, zeroForParameter},
    {FF_GET_PRAMETER_VISIBILITY, visibility},
    {FF_GET_NUM_PARAMETER_ELEMENTS, numElements},
    {FF_GET_PARAM_GROUP, group},
    {FF_GET_FILE_PARAMETER_EXTENSION, noFileExtension},
    {FF_GET_PARAMETER_ELEMENT_NAME, elementName},
    {FF_GET_PARAMETER_ELEMENT_VALUE, elementValue},
    {FF_GET_SEPARATOR_ELEMENT_INDEX, noSeparator},
};

// ---- per-instance answers of FFGL 2 ----------------------------------------------------------

FFMixed setParameterElement(CFFGLPlugin& instance, FFMixed record) {
  const auto* value = static_cast<const SetParameterElementValueStruct*>(record.PointerValue);
  return value ? result(instance.setParameterElement(value)) : fail();
}

FFMixed connect(CFFGLPlugin& instance, FFMixed) { return result(instance.connect()); }

FFMixed disconnect(CFFGLPlugin& instance, FFMixed) { return result(instance.disconnect()); }

FFMixed resize(CFFGLPlugin& instance, FFMixed record) {
  if (!record.PointerValue) return fail();
  return result(instance.resize(static_cast<const FFGLViewportStruct*>(record.PointerValue)));
}

FFMixed setBeatInfo(CFFGLPlugin& instance, FFMixed record) {
  const auto* beat = static_cast<const SetBeatinfoStruct*>(record.PointerValue);
  return beat ? result(instance.setBeatInfo(beat->bpm, beat->barPhase)) : fail();
}

FFMixed setHostInfo(CFFGLPlugin& instance, FFMixed record) {
  const auto* host = static_cast<const SetHostinfoStruct*>(record.PointerValue);
  return host ? result(instance.setHostInfo(host->name, host->version)) : fail();
}

FFMixed setSampleRate(CFFGLPlugin& instance, FFMixed samplesPerSecond) {
  return result(instance.setSampleRate(samplesPerSecond.UIntValue));
}

// The plugin raises no parameter events: nothing is pending and nothing is written.
FFMixed parameterEvents(CFFGLPlugin&, FFMixed record) {
  auto* request = static_cast<GetParamEventsStruct*>(record.PointerValue);
  if (!request) return fail();
  request->numEvents = 0;
  return success();
}

FFMixed displayName(CFFGLPlugin& instance, FFMixed record) {
  const auto* request = static_cast<const GetStringStruct*>(record.PointerValue);
  if (!request) return fail();
  const ParamDefinition* param = instance.GetParam(request->parameterNumber);
  if (!param) return fail();
  return copyString(param->displayName.empty() ? param->name : param->displayName, *request);
}

// Enabled caps: none offered.
FFMixed notOffered(CFFGLPlugin&, FFMixed) { return fail(); }

// Beside the common codes.
constexpr ffglcommon::InstanceCode<CFFGLPlugin> kInstanceCodes[] = {
    {FF_CONNECT, connect},
    {FF_DISCONNECT, disconnect},
    {FF_RESIZE, resize},
    {FF_SET_PARAMETER_ELEMENT_VALUE, setParameterElement},
    {FF_SET_BEATINFO, setBeatInfo},
    {FF_SET_HOSTINFO, setHostInfo},
    {FF_SET_SAMPLERATE, setSampleRate},
    {FF_GET_PARAMETER_EVENTS, parameterEvents},
    {FF_ENABLE_PLUGIN_CAP, notOffered},
    {FF_GET_PARAM_DISPLAY_NAME, displayName},
};
static_assert(Answers::eachCodeOnce(kModuleCodes, kInstanceCodes),
              "a code in two rows: one never answers");

}  // namespace

FFMixed plugMain(FFUInt32 functionCode, FFMixed inputValue, FFInstanceID instanceID) {
  return Answers::plugMain(functionCode, inputValue, instanceID, kModuleCodes, kInstanceCodes);
}

}  // namespace ffgl2
