/*
 * Asks a plugin about the elements of its option parameters and turns what it answers into a pass
 * or a failure with the reason. The four checks begin with readCount, so their loops run over a
 * count known to lie between 1 and kMostOptionElements, and they stop at the first element that
 * fails. Three of them only ask; optionValuesReadBack also sets values through the CheckSession,
 * so it needs a live instance. Values travel as the bits of a float in an FFUInt32 and are
 * compared as bits.
 */
#include "check/OptionChecks.h"

#include <cmath>
#include <cstdio>
#include <set>
#include <string>

#include "check/Answers.h"
#include "plugin/OptionElements.h"

namespace ffglhost {
namespace {

std::string number(float value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}

std::string elementLabel(FFUInt32 element) { return "element " + std::to_string(element); }

// The element count as answered; false with a reason when it is none a host can list.
bool readCount(const Module& module, FFUInt32 index, FFInstanceID instance, FFUInt32& count,
               std::string& reason) {
  if (!readNumber(module.call(FF_GET_NUM_PARAMETER_ELEMENTS, index, instance), count, reason)) {
    reason = "FF_GET_NUM_PARAMETER_ELEMENTS " + reason;
    return false;
  }
  // FF_FAIL is tested before the upper bound because, taken as a number, it is 4294967295 and
  // would be reported as a count too large.
  if (count == FF_FAIL)
    reason = "FF_GET_NUM_PARAMETER_ELEMENTS answered FF_FAIL";
  else if (count == 0)
    reason = "FF_GET_NUM_PARAMETER_ELEMENTS answered 0: nothing to choose";
  else if (count > kMostOptionElements)
    reason = "FF_GET_NUM_PARAMETER_ELEMENTS answered " + std::to_string(count) +
             ", more than a host lists (" + std::to_string(kMostOptionElements) + ")";
  else
    return true;
  return false;
}

// An element's value; false with a reason when the answer is no value.
bool readElementValue(const Module& module, FFUInt32 index, FFInstanceID instance, FFUInt32 element,
                      float& value, std::string& reason) {
  GetParameterElementValueStruct request{index, element};
  FFUInt32 bits = 0;
  if (!readNumber(module.call(FF_GET_PARAMETER_ELEMENT_VALUE, &request, instance), bits, reason) ||
      bits == FF_FAIL) {
    // The reason is still empty when readNumber succeeded and the bits were FF_FAIL, which is how
    // the two failures are told apart. Callers must therefore pass in an empty reason.
    reason = elementLabel(element) + ": FF_GET_PARAMETER_ELEMENT_VALUE " +
             (reason.empty() ? "answered FF_FAIL" : reason);
    return false;
  }
  value = ffBitsToFloat(bits);
  return true;
}

bool readParameter(const Module& module, FFInstanceID instance, FFUInt32 index, FFUInt32& bits,
                   std::string& reason) {
  if (!readNumber(module.call(FF_GETPARAMETER, index, instance), bits, reason)) {
    reason = "FF_GETPARAMETER " + reason;
    return false;
  }
  return true;
}

}  // namespace

// Types are asked without an instance, and the indices come out in ascending order. A type
// answered as FF_FAIL is merely left out here; definitionWithRange reports it.
std::vector<FFUInt32> optionIndices(const Module& module, FFUInt32 count) {
  std::vector<FFUInt32> indices;
  for (FFUInt32 index = 0; index < count; ++index)
    if (module.call(FF_GETPARAMETERTYPE, index).UIntValue == FF_TYPE_OPTION)
      indices.push_back(index);
  return indices;
}

Outcome optionElementCount(const Module& module, FFUInt32 index, FFInstanceID instance) {
  FFUInt32 count = 0;
  std::string reason;
  if (!readCount(module, index, instance, count, reason)) return failure(reason);
  return pass(std::to_string(count) + " elements");
}

Outcome optionElementNames(const Module& module, FFUInt32 index, FFInstanceID instance) {
  FFUInt32 count = 0;
  std::string reason;
  if (!readCount(module, index, instance, count, reason)) return failure(reason);
  for (FFUInt32 element = 0; element < count; ++element) {
    GetParameterElementNameStruct request{index, element};
    const FFMixed answer = module.call(FF_GET_PARAMETER_ELEMENT_NAME, &request, instance);
    const void* address = addressIn(answer);
    if (!address)
      return failure(elementLabel(element) + ": FF_GET_PARAMETER_ELEMENT_NAME answered " +
                     describeAnswer(answer));
    // A text as long as the limit met no terminator within it, so 4095 bytes is the longest name
    // that passes.
    const std::string name = readText(address, 4096);
    if (name.empty()) return failure(elementLabel(element) + ": the name is empty");
    if (name.size() == 4096) return failure(elementLabel(element) + ": the name has no terminator");
    if (!printable(name))
      return failure(elementLabel(element) + ": the name has control characters");
  }
  return pass();
}

Outcome optionElementValues(const Module& module, FFUInt32 index, FFInstanceID instance) {
  FFUInt32 count = 0;
  std::string reason;
  if (!readCount(module, index, instance, count, reason)) return failure(reason);
  // Holds the bits of the values seen so far. Values 0, 1, 1 fail at element 2, where the
  // insertion finds its bits present.
  std::set<FFUInt32> seen;
  for (FFUInt32 element = 0; element < count; ++element) {
    float value = 0;
    if (!readElementValue(module, index, instance, element, value, reason)) return failure(reason);
    if (!std::isfinite(value))
      return failure(elementLabel(element) + ": the value " + number(value) + " is not finite");
    if (!seen.insert(ffFloatToBits(value)).second)
      return failure(elementLabel(element) + ": the value " + number(value) +
                     " is an earlier element's too, so a host cannot tell which is chosen");
  }
  return pass();
}

Outcome optionValuesReadBack(CheckSession& session, FFInstanceID instance, FFUInt32 index) {
  const Module& module = session.module();
  FFUInt32 count = 0, before = 0;
  std::string reason;
  // Count and values are those the plugin declares, hence the null instance; setting and reading
  // back use the real one.
  if (!readCount(module, index, nullptr, count, reason)) return failure(reason);
  if (!readParameter(module, instance, index, before, reason)) return failure(reason);
  for (FFUInt32 element = 0; element < count; ++element) {
    float value = 0;
    if (!readElementValue(module, index, nullptr, element, value, reason)) return failure(reason);
    const Outcome set = expectSuccess(session.setFloat(instance, index, value));
    if (!set.passed)
      return failure(elementLabel(element) + ": setting " + number(value) + " " + set.reason);
    FFUInt32 back = 0;
    if (!readParameter(module, instance, index, back, reason)) return failure(reason);
    // Bits are compared, not rounded numbers. For 2.0 the plugin must answer 0x40000000; an answer
    // of the integer 2 is 0x00000002, a float near 2.8e-45, and fails.
    if (back != ffFloatToBits(value))
      return failure(elementLabel(element) + ": set " + number(value) + ", read back " +
                     number(ffBitsToFloat(back)));
  }
  // The bits were read ahead of the loop, since the first set overwrites them.
  session.setFloat(instance, index, ffBitsToFloat(before));
  return pass(std::to_string(count) + " values");
}

}  // namespace ffglhost
