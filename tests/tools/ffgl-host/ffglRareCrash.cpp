// An FFGL 2.1 source with a fault that only a rare sequence of host calls reaches: FF_RESIZE to
// 1x1 crashes it (a store through a null pointer) when the instance's last FF_SETTIME jumped, that
// is moved its clock by more than ten seconds either way. Everything else it answers as the
// standard asks, drawing nothing: its parameters are "speed" (a float in 0..10), "mode" (an option
// of three), "flash" (an event) and "audio" (an FFT buffer of 16 bins); it takes the host's time,
// tempo and sample rate; it keeps any number of instances and refuses unknown ones. No check of
// `ffgl-host check` sends that sequence; a fuzz run soon does. With FFGL_RARE_HANG=1 in the
// environment the same sequence hangs instead.
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <set>

#include "platform/ffgl2/FFGL2.h"

namespace {

PluginInfoStruct info = {2, 1, {'R', 'A', 'R', 'E'}, "Rare Crash", FF_SOURCE};
char description[] = "Crashes on a resize to 1x1 after a time jump";
char about[] = "A test plugin of ffgl-host fuzz";
PluginExtendedInfoStruct extendedInfo = {1, 0, description, about, 0, nullptr};

constexpr FFUInt32 kSpeed = 0, kMode = 1, kFlash = 2, kAudio = 3, kParameters = 4;
const char* const kNames[kParameters] = {"speed", "mode", "flash", "audio"};
const char* const kGroups[kParameters] = {"Motion", "Motion", "Look", "Sound"};
const FFUInt32 kTypes[kParameters] = {FF_TYPE_STANDARD, FF_TYPE_OPTION, FF_TYPE_EVENT,
                                      FF_TYPE_BUFFER};
const char* const kModes[] = {"calm", "busy", "wild"};
constexpr FFUInt32 kModeCount = 3;
constexpr FFUInt32 kBins = 16;
constexpr double kJump = 10.0;  // seconds: a clock step larger than this either way is a jump

struct Instance {
  float values[kParameters] = {1.0f, 0.0f, 0.0f, 0.0f};
  float bins[kBins] = {};
  double lastTime = NAN;  // none yet
  bool jumped = false;    // the last FF_SETTIME was a jump
};
std::set<Instance*> live;

FFMixed number(float value) { return ffNumber(ffFloatToBits(value)); }
FFMixed success() { return ffNumber(FF_SUCCESS); }
FFMixed fail() { return ffNumber(FF_FAIL); }

// The fault: a store through a pointer the compiler cannot know to be null, or a call that never
// returns.
void crash() {
  if (const char* hang = std::getenv("FFGL_RARE_HANG"))
    if (std::strcmp(hang, "1") == 0)
      for (volatile bool forever = true; forever;) {
      }
  static int* volatile nowhere = nullptr;
  *nowhere = 1;
}

FFMixed setTime(Instance& instance, const double* seconds) {
  if (!seconds) return fail();
  if (!std::isfinite(*seconds)) return success();  // ignored
  instance.jumped =
      !std::isnan(instance.lastTime) && std::fabs(*seconds - instance.lastTime) > kJump;
  instance.lastTime = *seconds;
  return success();
}

FFMixed resize(const Instance& instance, const FFGLViewportStruct* viewport) {
  if (!viewport) return fail();
  if (viewport->width == 1 && viewport->height == 1 && instance.jumped) crash();
  return success();
}

FFMixed setValue(Instance& instance, const SetParameterStruct* record) {
  if (!record || record->ParameterNumber >= kParameters || record->ParameterNumber == kAudio)
    return fail();
  instance.values[record->ParameterNumber] = ffBitsToFloat(record->NewParameterValue.UIntValue);
  return success();
}

FFMixed setBin(Instance& instance, const SetParameterElementValueStruct* record) {
  if (!record || record->ParameterNumber != kAudio || record->ElementNumber >= kBins) return fail();
  instance.bins[record->ElementNumber] = ffBitsToFloat(record->NewParameterValue.UIntValue);
  return success();
}

// A group or display name copied into the host's buffer, within maxToWrite and unterminated.
FFMixed copyName(GetStringStruct* request, const char* const* names) {
  if (!request || request->parameterNumber >= kParameters || !request->stringBuffer.address ||
      request->stringBuffer.maxToWrite == 0)
    return fail();
  const char* name = names[request->parameterNumber];
  const size_t length = std::strlen(name);
  const size_t room = request->stringBuffer.maxToWrite;
  std::memcpy(request->stringBuffer.address, name, length < room ? length : room);
  return success();
}

FFMixed binValue(const Instance& instance, const GetParameterElementValueStruct* request) {
  if (!request || request->ParameterNumber != kAudio || request->ElementNumber >= kBins)
    return fail();
  return number(instance.bins[request->ElementNumber]);
}

FFMixed instanceCall(Instance& instance, FFUInt32 code, FFMixed input) {
  switch (code) {
    case FF_SETPARAMETER:
      return setValue(instance, static_cast<const SetParameterStruct*>(input.PointerValue));
    case FF_GETPARAMETER:
      return input.UIntValue < kParameters && input.UIntValue != kAudio
                 ? number(instance.values[input.UIntValue])
             : input.UIntValue == kAudio ? ffNumber(0)
                                         : fail();
    case FF_GETPARAMETERDISPLAY:
      return input.UIntValue < kParameters ? ffPointer("value") : ffPointer(nullptr);
    case FF_SETTIME:
      return setTime(instance, static_cast<const double*>(input.PointerValue));
    case FF_RESIZE:
      return resize(instance, static_cast<const FFGLViewportStruct*>(input.PointerValue));
    case FF_SET_BEATINFO:
    case FF_PROCESSOPENGL:
      return input.PointerValue ? success() : fail();
    case FF_SET_SAMPLERATE:
      return success();
    case FF_SET_PARAMETER_ELEMENT_VALUE:
      return setBin(instance,
                    static_cast<const SetParameterElementValueStruct*>(input.PointerValue));
    case FF_GET_PARAM_DISPLAY_NAME:
      return copyName(static_cast<GetStringStruct*>(input.PointerValue), kNames);
    case FF_DEINSTANTIATEGL:
      live.erase(&instance);
      delete &instance;
      return success();
    default:
      return fail();
  }
}

FFMixed range(GetRangeStruct* request) {
  if (!request || request->parameterNumber >= kParameters) return fail();
  request->range = {0.0f, request->parameterNumber == kSpeed ? 10.0f : 1.0f};
  return success();
}

FFMixed elementName(const GetParameterElementNameStruct* request) {
  if (!request || request->ParameterNumber != kMode || request->ElementNumber >= kModeCount)
    return ffPointer(nullptr);
  return ffPointer(kModes[request->ElementNumber]);
}

// An option's element value, or with an instance a bin of its buffer as last written.
FFMixed elementValue(const GetParameterElementValueStruct* request, const Instance* instance) {
  if (request && request->ParameterNumber == kAudio && instance)
    return binValue(*instance, request);
  if (!request || request->ParameterNumber != kMode || request->ElementNumber >= kModeCount)
    return fail();
  return number(static_cast<float>(request->ElementNumber));
}

FFMixed parameterCall(FFUInt32 code, FFMixed input) {
  const FFUInt32 index = input.UIntValue;
  if (index >= kParameters) return code == FF_GETPARAMETERNAME ? ffPointer(nullptr) : fail();
  switch (code) {
    case FF_GETPARAMETERNAME:
      return ffPointer(kNames[index]);
    case FF_GETPARAMETERTYPE:
      return ffNumber(kTypes[index]);
    case FF_GETPARAMETERDEFAULT:
      return number(index == kSpeed ? 1.0f : 0.0f);
    case FF_GET_PARAMETER_USAGE:
      return ffNumber(index == kAudio ? FF_USAGE_FFT : FF_USAGE_STANDARD);
    case FF_GET_NUM_PARAMETER_ELEMENTS:
      return ffNumber(index == kMode ? kModeCount : index == kAudio ? kBins : 1);
    case FF_GET_PRAMETER_VISIBILITY:
      return ffNumber(1);
    default:
      return fail();
  }
}

FFMixed capability(FFUInt32 code) {
  if (code == FF_CAP_SETTIME) return ffNumber(FF_TRUE);
  if (code == FF_CAP_MINIMUMINPUTFRAMES || code == FF_CAP_MAXIMUMINPUTFRAMES) return ffNumber(0);
  return ffNumber(FF_FALSE);
}

FFMixed instantiate(const FFGLViewportStruct* viewport) {
  if (!viewport) return fail();
  Instance* instance = new Instance;
  live.insert(instance);
  return ffPointer(instance);
}

FFMixed answer(FFUInt32 code, FFMixed input, FFInstanceID id) {
  switch (code) {
    case FF_GETINFO:
      return ffPointer(&info);
    case FF_GETEXTENDEDINFO:
      return ffPointer(&extendedInfo);
    case FF_GET_PARAM_GROUP:
      return copyName(static_cast<GetStringStruct*>(input.PointerValue), kGroups);
    case FF_INITIALISE_V2:
    case FF_DEINITIALISE:
      return success();
    case FF_GETNUMPARAMETERS:
      return ffNumber(kParameters);
    case FF_GETPLUGINCAPS:
      return capability(input.UIntValue);
    case FF_INSTANTIATEGL:
      return instantiate(static_cast<const FFGLViewportStruct*>(input.PointerValue));
    case FF_GET_RANGE:
      return range(static_cast<GetRangeStruct*>(input.PointerValue));
    case FF_GET_PARAMETER_ELEMENT_NAME:
      return elementName(static_cast<const GetParameterElementNameStruct*>(input.PointerValue));
    case FF_GET_PARAMETER_ELEMENT_VALUE:
      if (id && live.count(static_cast<Instance*>(id)) == 0) return fail();
      return elementValue(static_cast<const GetParameterElementValueStruct*>(input.PointerValue),
                          static_cast<const Instance*>(id));
    case FF_GETPARAMETERNAME:
    case FF_GETPARAMETERTYPE:
    case FF_GETPARAMETERDEFAULT:
    case FF_GET_PARAMETER_USAGE:
    case FF_GET_NUM_PARAMETER_ELEMENTS:
    case FF_GET_PRAMETER_VISIBILITY:
      return parameterCall(code, input);
    default:
      break;
  }
  Instance* instance = static_cast<Instance*>(id);
  if (!live.count(instance)) return fail();
  return instanceCall(*instance, code, input);
}

}  // namespace

extern "C" FF_EXPORT FFMixed FF_CALL plugMain(FFUInt32 functionCode, FFMixed inputValue,
                                              FFInstanceID instanceID) {
  return answer(functionCode, inputValue, instanceID);
}
