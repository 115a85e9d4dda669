// An FFGL 2.1 source with three option parameters that test how a host reads and chooses
// elements. "mode" has three well-formed elements, "Alpha" (0), "beta" (0.5) and "Beta" (1), whose
// names differ only in case. "odd" answers an element count of a million, "few" one of 7; among
// the elements of both, 2 has a null name, 3 fails its value, 4 shares element 0's value, 5 has a
// name of 200 characters and 6 a name with a control character; the others are named "e" and
// their number, valued at it. Instances keep their values and draw nothing; when the environment
// names a file in FFGL_TEST_RECORD, each frame appends a line there of the three values as C hex
// floats (exact).
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/ffgl2/FFGL2.h"

namespace {

PluginInfoStruct info = {2, 1, {'O', 'P', 'T', '2'}, "Odd Options 2", FF_SOURCE};

constexpr FFUInt32 kParameters = 3;
const char* const kNames[kParameters] = {"mode", "odd", "few"};
const FFUInt32 kCounts[kParameters] = {3, 1000000, 7};
const char* const kModeElements[] = {"Alpha", "beta", "Beta"};
const float kModeValues[] = {0.0f, 0.5f, 1.0f};

struct Instance {
  float values[kParameters] = {};
};
Instance instance;  // the one instance there may be
bool live = false;

std::string longName() { return std::string(200, 'x'); }

const char* oddName(FFUInt32 element) {
  static std::string text;
  if (element == 2) return nullptr;
  if (element == 5)
    text = longName();
  else if (element == 6)
    text = "bad\x07name";
  else
    text = "e" + std::to_string(element);
  return text.c_str();
}

FFMixed number(float value) { return ffNumber(ffFloatToBits(value)); }
FFMixed fail() { return ffNumber(FF_FAIL); }

FFMixed elementName(const GetParameterElementNameStruct* request) {
  if (!request) return ffPointer(nullptr);
  const FFUInt32 parameter = request->ParameterNumber, element = request->ElementNumber;
  if (parameter >= kParameters || element >= kCounts[parameter]) return ffPointer(nullptr);
  return ffPointer(parameter == 0 ? kModeElements[element] : oddName(element));
}

FFMixed elementValue(const GetParameterElementValueStruct* request) {
  if (!request) return fail();
  const FFUInt32 parameter = request->ParameterNumber, element = request->ElementNumber;
  if (parameter >= kParameters || element >= kCounts[parameter]) return fail();
  if (parameter == 0) return number(kModeValues[element]);
  if (element == 3) return fail();
  return number(element == 4 ? 0.0f : static_cast<float>(element));
}

FFMixed setValue(const SetParameterStruct* record) {
  if (!record || record->ParameterNumber >= kParameters) return fail();
  instance.values[record->ParameterNumber] = ffBitsToFloat(record->NewParameterValue.UIntValue);
  return ffNumber(FF_SUCCESS);
}

FFMixed frame(const void* record) {
  if (!record) return fail();
  if (const char* path = std::getenv("FFGL_TEST_RECORD"))
    if (FILE* file = std::fopen(path, "a")) {
      for (float value : instance.values) std::fprintf(file, "%a ", static_cast<double>(value));
      std::fputc('\n', file);
      std::fclose(file);
    }
  return ffNumber(FF_SUCCESS);
}

FFMixed instanceCall(FFUInt32 code, FFMixed input) {
  switch (code) {
    case FF_SETPARAMETER:
      return setValue(static_cast<const SetParameterStruct*>(input.PointerValue));
    case FF_GETPARAMETER:
      return input.UIntValue < kParameters ? number(instance.values[input.UIntValue]) : fail();
    case FF_GETPARAMETERDISPLAY:
      return input.UIntValue < kParameters ? ffPointer("option") : ffPointer(nullptr);
    case FF_PROCESSOPENGL:
      return frame(input.PointerValue);
    case FF_DEINSTANTIATEGL:
      live = false;
      return ffNumber(FF_SUCCESS);
    default:
      return fail();
  }
}

FFMixed parameterCall(FFUInt32 code, FFMixed input) {
  if (code == FF_GET_PARAMETER_ELEMENT_NAME)
    return elementName(static_cast<const GetParameterElementNameStruct*>(input.PointerValue));
  if (code == FF_GET_PARAMETER_ELEMENT_VALUE)
    return elementValue(static_cast<const GetParameterElementValueStruct*>(input.PointerValue));
  const FFUInt32 index = input.UIntValue;
  if (index >= kParameters) return code == FF_GETPARAMETERNAME ? ffPointer(nullptr) : fail();
  switch (code) {
    case FF_GETPARAMETERNAME:
      return ffPointer(kNames[index]);
    case FF_GETPARAMETERTYPE:
      return ffNumber(FF_TYPE_OPTION);
    case FF_GETPARAMETERDEFAULT:
      return number(0.0f);
    case FF_GET_NUM_PARAMETER_ELEMENTS:
      return ffNumber(kCounts[index]);
    default:
      return fail();
  }
}

bool isParameterCall(FFUInt32 code) {
  return code == FF_GETPARAMETERNAME || code == FF_GETPARAMETERTYPE ||
         code == FF_GETPARAMETERDEFAULT || code == FF_GET_NUM_PARAMETER_ELEMENTS ||
         code == FF_GET_PARAMETER_ELEMENT_NAME || code == FF_GET_PARAMETER_ELEMENT_VALUE;
}

FFMixed answer(FFUInt32 code, FFMixed input, FFInstanceID id) {
  switch (code) {
    case FF_GETINFO:
      return ffPointer(&info);
    case FF_INITIALISE_V2:
    case FF_DEINITIALISE:
      return ffNumber(FF_SUCCESS);
    case FF_GETNUMPARAMETERS:
      return ffNumber(kParameters);
    case FF_GETPLUGINCAPS:
      return ffNumber(FF_FALSE);
    case FF_INSTANTIATEGL:
      if (!input.PointerValue || live) return fail();
      live = true;
      instance = Instance();
      return ffPointer(&instance);
    default:
      break;
  }
  if (isParameterCall(code)) return parameterCall(code, input);
  if (id == &instance && live) return instanceCall(code, input);
  return fail();
}

}  // namespace

extern "C" FF_EXPORT FFMixed FF_CALL plugMain(FFUInt32 functionCode, FFMixed inputValue,
                                              FFInstanceID instanceID) {
  return answer(functionCode, inputValue, instanceID);
}
