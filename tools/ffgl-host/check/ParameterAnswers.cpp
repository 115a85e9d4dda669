/*
 * Judges a plugin's answers about its parameters, taken one call at a time through Module::call
 * without an instance. A definition is read in a fixed order, name, type, then default, because
 * the type decides whether the default is an address of a text or the bits of a float, and which
 * range it must lie in. The group check carries the groups met so far from one parameter to the
 * next, while the remaining checks judge each index by itself. Nothing is kept between calls, and
 * the first bad answer ends a check with its reason.
 */
#include "check/ParameterAnswers.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "check/Answers.h"
#include "plugin/FunctionNames.h"
#include "plugin/ParameterTable.h"

namespace ffglhost {
namespace {

constexpr size_t kLongestText = 4096;  // bytes read of a plugin's text before it counts as endless

// Gives up to six significant digits, as in 0.25 or 1e-07, so two floats that differ further down
// print alike. It serves messages, not comparisons.
std::string number(float value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}

// The first test takes a whole run of type numbers, 0 to FF_TYPE_YPOS, so it leans on their order
// in the FFGL header. Types beyond that run are named one by one.
bool isFFGL15Type(FFUInt32 type) {
  return type <= FF_TYPE_YPOS || type == FF_TYPE_STANDARD || type == FF_TYPE_TEXT;
}

// Differs from isFFGL15Type in taking everything from FF_TYPE_STANDARD to FF_TYPE_FILE and the
// colour types from FF_TYPE_HUE to FF_TYPE_ALPHA.
bool isFFGL2Type(FFUInt32 type) {
  return type <= FF_TYPE_YPOS || (type >= FF_TYPE_STANDARD && type <= FF_TYPE_FILE) ||
         type == FF_TYPE_TEXT || (type >= FF_TYPE_HUE && type <= FF_TYPE_ALPHA);
}

// An infinity equals its own floor and would count as whole, so callers must rule it out first, as
// rangedDefault does.
bool isWhole(float value) { return value == std::floor(value); }

// A readable, terminated name.
Outcome nameOf(const Module& module, FFUInt32 index, std::string& name) {
  const FFMixed answer = module.call(FF_GETPARAMETERNAME, index);
  const void* address = addressIn(answer);
  if (!address) return failure("FF_GETPARAMETERNAME answered " + describeAnswer(answer));
  name = readText(address, kLongestText);
  if (name.size() == kLongestText) return failure("the name has no terminator");
  if (name.empty()) return failure("the name is empty");
  if (!printable(name)) return failure("the name has control characters");
  return pass();
}

// The range and the default of a float or integer, in actual values.
Outcome rangedDefault(const Module& module, FFUInt32 index, FFUInt32 type, float value) {
  // Starting from NAN exposes a plugin that answers success without writing the range: the finite
  // test below then fails.
  GetRangeStruct request{index, {NAN, NAN}};
  const Outcome answered = expectSuccess(module.call(FF_GET_RANGE, &request));
  if (!answered.passed) return failure("FF_GET_RANGE " + answered.reason);
  const float low = request.range.min, high = request.range.max;
  const std::string range = number(low) + ".." + number(high);
  if (!std::isfinite(low) || !std::isfinite(high) || !(low < high))
    return failure("FF_GET_RANGE answers " + range + ", which is no range");
  // Both ends belong to the range, so a default of 10 in 0..10 passes. The negated form also
  // catches a NaN default, for which both comparisons are false.
  if (!(value >= low && value <= high))
    return failure("the default " + number(value) + " is outside the range " + range);
  // Integers travel as floats, so wholeness has to be tested: a range of 0..10 with a default of
  // 2.5 fails here though it passed the test above.
  if (type == FF_TYPE_INTEGER && !(isWhole(low) && isWhole(high) && isWhole(value)))
    return failure("an integer parameter with range " + range + " and default " + number(value));
  return pass(parameterTypeName(type, Protocol::FFGL_2) + ", range " + range + ", default " +
              number(value));
}

// A readable group text; false with the reason when there is none.
bool readGroup(const Module& module, FFUInt32 index, std::string& group, std::string& reason) {
  // The plugin is told of one byte less than the buffer holds. If it fills all the room it was
  // given, the last zero still ends the text.
  std::vector<char> buffer(kLongestText, '\0');
  GetStringStruct request{index, {buffer.data(), static_cast<FFUInt32>(buffer.size() - 1)}};
  const Outcome answered = expectSuccess(module.call(FF_GET_PARAM_GROUP, &request));
  if (!answered.passed) {
    reason = "parameter " + std::to_string(index) + ": FF_GET_PARAM_GROUP " + answered.reason;
    return false;
  }
  group = readText(buffer.data(), buffer.size() - 1);
  if (printable(group)) return true;
  reason = "parameter " + std::to_string(index) + ": the group has control characters";
  return false;
}

}  // namespace

Outcome definition(const Module& module, FFUInt32 index) {
  const FFMixed nameAnswer = module.call(FF_GETPARAMETERNAME, index);
  const void* name = addressIn(nameAnswer);
  if (!name) return failure("FF_GETPARAMETERNAME answered " + describeAnswer(nameAnswer));
  // Such a name may fill its whole field with no terminator, so a full read is no failure here,
  // unlike in nameOf.
  const std::string text = readText(name, FF_PARAM_NAME_LENGTH);
  if (text.empty()) return failure("the name is empty");
  if (!printable(text)) return failure("the name has control characters");

  FFUInt32 type = 0;
  std::string reason;
  if (!readNumber(module.call(FF_GETPARAMETERTYPE, index), type, reason))
    return failure("FF_GETPARAMETERTYPE " + reason);
  if (type == FF_FAIL) return failure("FF_GETPARAMETERTYPE answered FF_FAIL");
  if (!isFFGL15Type(type))
    return failure("type " + std::to_string(type) + " is not an FFGL 1.5 type");

  // Asked once and read in one of two ways: as an address for a text, as 32 bits for the other
  // types.
  const FFMixed value = module.call(FF_GETPARAMETERDEFAULT, index);
  if (type == FF_TYPE_TEXT) {
    const void* address = addressIn(value);
    if (!address) return failure("the text default is " + describeAnswer(value));
    const std::string defaultText = readText(address, 65536);
    if (defaultText.size() == 65536) return failure("the text default has no terminator");
    return pass("text, default \"" + defaultText + "\"");
  }
  FFUInt32 bits = 0;
  if (!readNumber(value, bits, reason)) return failure("FF_GETPARAMETERDEFAULT " + reason);
  if (bits == FF_FAIL) return failure("FF_GETPARAMETERDEFAULT answered FF_FAIL");
  const float number = ffBitsToFloat(bits);
  // Written as a negation so that a NaN fails too. The message shows the bits in hex, which tell
  // more than a printed NaN would.
  if (!(number >= 0.0f && number <= 1.0f))
    return failure("the default " + hex(bits) + " is not a float in 0..1");
  // A default of 0.5 passes the range test above but is neither off nor on, so it fails here.
  if ((type == FF_TYPE_BOOLEAN || type == FF_TYPE_EVENT) && number != 0.0f && number != 1.0f)
    return failure("a " + parameterTypeName(type) + " default of " + std::to_string(number));
  // The local float hides the function of the same name, hence the qualified call.
  return pass(parameterTypeName(type) + ", default " + ffglhost::number(number));
}

Outcome definitionWithRange(const Module& module, FFUInt32 index) {
  std::string name;
  const Outcome named = nameOf(module, index, name);
  if (!named.passed) return named;

  FFUInt32 type = 0;
  std::string reason;
  if (!readNumber(module.call(FF_GETPARAMETERTYPE, index), type, reason))
    return failure("FF_GETPARAMETERTYPE " + reason);
  if (type == FF_FAIL) return failure("FF_GETPARAMETERTYPE answered FF_FAIL");
  if (!isFFGL2Type(type)) return failure("type " + std::to_string(type) + " is not an FFGL 2 type");

  const FFMixed value = module.call(FF_GETPARAMETERDEFAULT, index);
  // A file parameter's default is a text as well, so it must not reach the float tests below.
  if (type == FF_TYPE_TEXT || type == FF_TYPE_FILE) {
    const void* address = addressIn(value);
    if (!address) return failure("the text default is " + describeAnswer(value));
    const std::string defaultText = readText(address, 65536);
    if (defaultText.size() == 65536) return failure("the text default has no terminator");
    return pass(parameterTypeName(type, Protocol::FFGL_2) + ", default \"" + defaultText + "\"");
  }
  FFUInt32 bits = 0;
  if (!readNumber(value, bits, reason)) return failure("FF_GETPARAMETERDEFAULT " + reason);
  if (bits == FF_FAIL) return failure("FF_GETPARAMETERDEFAULT answered FF_FAIL");
  const float number = ffBitsToFloat(bits);
  // Must come before the 0..1 test: an integer default of 5 is right in a range of 0..10 and would
  // be refused below.
  if (takesActualValues(type)) return rangedDefault(module, index, type, number);
  if (!(number >= 0.0f && number <= 1.0f))
    return failure("the default " + hex(bits) + " is not a float in 0..1");
  if ((type == FF_TYPE_BOOLEAN || type == FF_TYPE_EVENT) && number != 0.0f && number != 1.0f)
    return failure("a " + parameterTypeName(type) + " default of " + std::to_string(number));
  return pass(parameterTypeName(type, Protocol::FFGL_2) + ", default " + ffglhost::number(number));
}

// With groups A, A, B, A the runs become A, B; parameter 3 then differs from the last run but
// matches the first, and the check fails there. Parameters without a group end a run yet may
// return any number of times, so A, none, B, none passes.
Outcome groupsAreRuns(const Module& module, FFUInt32 count) {
  std::vector<std::string> runs;  // the group of each run, in order
  std::string reason;
  for (FFUInt32 index = 0; index < count; ++index) {
    std::string group;
    if (!readGroup(module, index, group, reason)) return failure(reason);
    if (!runs.empty() && runs.back() == group) continue;
    for (const std::string& earlier : runs)
      if (!group.empty() && earlier == group)
        return failure("the group \"" + group + "\" comes back at parameter " +
                       std::to_string(index) + ", after \"" + runs.back() +
                       "\": a host would show it as two sections");
    runs.push_back(group);
  }
  std::string shown;
  for (const std::string& group : runs)
    if (!group.empty()) shown += (shown.empty() ? "" : ", ") + group;
  return pass(shown.empty() ? "no groups" : shown);
}

Outcome zeroOrOneForEach(const Module& module, FFUInt32 code, FFUInt32 count) {
  for (FFUInt32 index = 0; index < count; ++index) {
    FFUInt32 value = 0;
    std::string reason;
    if (!readNumber(module.call(code, index), value, reason))
      return failure("parameter " + std::to_string(index) + " " + reason);
    // FF_FAIL is above 1 as well, so a refused call fails here without a test of its own.
    if (value > 1)
      return failure("parameter " + std::to_string(index) + " answered " +
                     describeAnswer(ffNumber(value)));
  }
  return pass();
}

Outcome rangeBeyondTheLast(const Module& module, FFUInt32 count) {
  return beyondTheLast(count, [&](FFUInt32 index) {
    GetRangeStruct request{index, {0.0f, 1.0f}};
    return expectFail(module.call(FF_GET_RANGE, &request));
  });
}

Outcome groupBeyondTheLast(const Module& module, FFUInt32 count) {
  return beyondTheLast(count, [&](FFUInt32 index) {
    // A real buffer is handed over although a refusal is expected, so a plugin that writes a text
    // anyway has somewhere to put it.
    char buffer[64] = {};
    GetStringStruct request{index, {buffer, sizeof buffer - 1}};
    return expectFail(module.call(FF_GET_PARAM_GROUP, &request));
  });
}

}  // namespace ffglhost
