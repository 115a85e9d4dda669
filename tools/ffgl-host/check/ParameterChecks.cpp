// Checks of the parameter definitions (with FFGL 2's ranges and groups), and of values set and
// read back on an instance, in the plugin's units.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <set>

#include "check/Answers.h"
#include "check/CheckGroups.h"
#include "check/CheckSession.h"
#include "check/Definitions2.h"
#include "check/OptionChecks.h"
#include "plugin/FunctionNames.h"

namespace ffglhost {
namespace {

// Used as it stands for the value after instantiation; for the round trips valuesOf widens it with
// the parameter's range.
constexpr float kTolerance = 1e-5f;  // float round trips may lose a little to the plugin's ranges

std::string number(float value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}

bool isKnownType(FFUInt32 type) {
  // The type is unsigned, so the first comparison covers everything from 0 to FF_TYPE_YPOS. The
  // other two types lie above that and are named singly, which leaves the numbers between them
  // refused.
  return type <= FF_TYPE_YPOS || type == FF_TYPE_STANDARD || type == FF_TYPE_TEXT;
}

// Name, type and default of one definition, straight from the plugin.
Outcome definition(const Module& module, FFUInt32 index) {
  // The name, the type and the default are asked in turn, and the first bad answer ends the check.
  // The type has to be known before the default, because it decides how the default is read.
  const FFMixed nameAnswer = module.call(FF_GETPARAMETERNAME, index);
  const void* name = addressIn(nameAnswer);
  if (!name) return failure("FF_GETPARAMETERNAME answered " + describeAnswer(nameAnswer));
  // The limit is the size of the name field, which a name may fill to the last byte without a
  // terminator. A text of full length is therefore accepted here, unlike the text default below.
  const std::string text = readText(name, FF_PARAM_NAME_LENGTH);
  if (text.empty()) return failure("the name is empty");
  if (!printable(text)) return failure("the name has control characters");

  FFUInt32 type = 0;
  std::string reason;
  if (!readNumber(module.call(FF_GETPARAMETERTYPE, index), type, reason))
    return failure("FF_GETPARAMETERTYPE " + reason);
  if (type == FF_FAIL) return failure("FF_GETPARAMETERTYPE answered FF_FAIL");
  if (!isKnownType(type))
    return failure("type " + std::to_string(type) + " is not an FFGL 1.5 type");

  const FFMixed value = module.call(FF_GETPARAMETERDEFAULT, index);
  // A text default is an address, while other defaults are a float's bits in a number, so text has
  // to be dealt with before readNumber is tried.
  if (type == FF_TYPE_TEXT) {
    const void* address = addressIn(value);
    if (!address) return failure("the text default is " + describeAnswer(value));
    const std::string defaultText = readText(address, 65536);
    if (defaultText.size() == 65536) return failure("the text default has no terminator");
    return pass("text, default \"" + defaultText + "\"");
  }
  FFUInt32 bits = 0;
  if (!readNumber(value, bits, reason)) return failure("FF_GETPARAMETERDEFAULT " + reason);
  // FF_FAIL comes in the same 32 bits as the float, so it is tested before the bits are read as
  // one.
  if (bits == FF_FAIL) return failure("FF_GETPARAMETERDEFAULT answered FF_FAIL");
  const float number = ffBitsToFloat(bits);
  // Written as a negated range test so that NaN, for which both comparisons are false, is refused
  // too.
  if (!(number >= 0.0f && number <= 1.0f))
    return failure("the default " + ffglhost::hex(bits) + " is not a float in 0..1");
  // A switch has two positions only: a default of 0.5 passes the range test above but is refused
  // here.
  if ((type == FF_TYPE_BOOLEAN || type == FF_TYPE_EVENT) && number != 0.0f && number != 1.0f)
    return failure("a " + parameterTypeName(type) + " default of " + std::to_string(number));
  char shown[32];
  // The local variable number hides the helper of that name, so the text is formatted here
  // directly.
  std::snprintf(shown, sizeof shown, "%g", number);
  return pass(parameterTypeName(type) + ", default " + shown);
}

// Reads a float parameter of an instance; false with a reason when the answer is not one.
bool readFloat(const Module& module, FFInstanceID instance, FFUInt32 index, float& value,
               std::string& reason) {
  FFUInt32 bits = 0;
  if (!readNumber(module.call(FF_GETPARAMETER, index, instance), bits, reason)) return false;
  // Tested on the raw bits, so that callers never get the failure code back as if it were a value.
  if (bits == FF_FAIL) {
    reason = "FF_GETPARAMETER answered FF_FAIL";
    return false;
  }
  value = ffBitsToFloat(bits);
  return true;
}

Outcome displayReadable(const Module& module, FFInstanceID instance, FFUInt32 index,
                        const std::string& when) {
  // The words in when land in the middle of the messages, so they must read as part of a sentence,
  // as "of the default" and "after a set" do.
  const FFMixed answer = module.call(FF_GETPARAMETERDISPLAY, index, instance);
  const void* address = addressIn(answer);
  if (!address)
    return failure("FF_GETPARAMETERDISPLAY " + when + " answered " + describeAnswer(answer));
  const std::string text = readText(address, 4096);
  if (text.size() == 4096) return failure("the display text " + when + " has no terminator");
  if (!printable(text)) return failure("the display text " + when + " has control characters");
  return pass(text);
}

// Value after instantiation, display text, round trips, and the default put back.
Outcome valuesOf(CheckSession& session, FFInstanceID instance, const ParameterInfo& parameter) {
  // The value and its display are looked at before anything is set, because a set would hide an
  // instance that does not start with its defaults.
  const Module& module = session.module();
  const FFUInt32 index = parameter.index;
  std::string reason;

  // A text is answered as an address and has to match exactly, while a float is read from the
  // number and may differ by the tolerance.
  if (parameter.isText()) {
    const std::string now = readText(addressIn(module.call(FF_GETPARAMETER, index, instance)));
    if (now != parameter.defaultText)
      return failure("reads \"" + now + "\" after instantiation, the default is \"" +
                     parameter.defaultText + "\"");
  } else {
    float now = 0;
    if (!readFloat(module, instance, index, now, reason)) return failure(reason);
    if (std::fabs(now - parameter.defaultValue) > kTolerance)
      return failure("reads " + number(now) + " after instantiation, the default is " +
                     number(parameter.defaultValue));
  }
  Outcome shown = displayReadable(module, instance, index, "of the default");
  if (!shown.passed) return shown;

  if (parameter.isText()) {
    // The plugin must keep its own copy: the host's buffer is gone after the call.
    char buffer[64];
    // The empty text comes second, so the plugin has to replace a text it already holds and cannot
    // pass by ignoring an empty one.
    for (const char* sent : {"ffgl-host check", ""}) {
      std::snprintf(buffer, sizeof buffer, "%s", sent);
      const Outcome set = expectSuccess(session.setText(instance, index, buffer));
      if (!set.passed) return failure("setting \"" + std::string(sent) + "\" " + set.reason);
      // Overwriting the buffer before the read-back exposes a plugin that kept the pointer: it
      // would return 63 letters x instead of the 15 characters of the first text.
      std::memset(buffer, 'x', sizeof buffer - 1);
      buffer[sizeof buffer - 1] = '\0';
      const std::string back = readText(addressIn(module.call(FF_GETPARAMETER, index, instance)));
      if (back != sent)
        return failure("set \"" + std::string(sent) + "\", read back \"" + back + "\"");
      const Outcome display = displayReadable(module, instance, index, "after a set");
      if (!display.passed) return display;
    }
    session.setText(instance, index, parameter.defaultText.c_str());
    return pass();
  }

  // Booleans and events are tried on and then off. Other types are tried at four points of their
  // range, both ends included, which pointInRange works out from the share.
  const bool isSwitch = parameter.type == FF_TYPE_BOOLEAN || parameter.type == FF_TYPE_EVENT;
  const std::vector<float> shares =
      isSwitch ? std::vector<float>{1.0f, 0.0f} : std::vector<float>{0.0f, 0.25f, 0.5f, 1.0f};
  // A wider range loses more in a round trip: from 0 to 1000 the tolerance is 1e-5 times 1000,
  // which is 0.01. The call to max keeps it at 1e-5 for ranges narrower than 1.
  const float tolerance = kTolerance * std::max(1.0f, parameter.max - parameter.min);
  for (float share : shares) {
    const float sent = isSwitch ? share : pointInRange(parameter, share);
    const Outcome set = expectSuccess(session.setFloat(instance, index, sent));
    if (!set.passed) return failure("setting " + number(sent) + " " + set.reason);
    float back = 0;
    if (!readFloat(module, instance, index, back, reason)) return failure(reason);
    // A switch has to agree only on zero or not zero, so 0.7 read back after 1 passes. For other
    // types a NaN read back fails, because its comparison is false.
    const bool same =
        isSwitch ? (back != 0.0f) == (sent != 0.0f) : std::fabs(back - sent) <= tolerance;
    if (!same) return failure("set " + number(sent) + ", read back " + number(back));
    const Outcome display = displayReadable(module, instance, index, "after a set");
    if (!display.passed) return display;
  }
  // Later checks use the same instance, so it is handed on with the default rather than with the
  // last point tried.
  session.setFloat(instance, index, parameter.defaultValue);
  return pass();
}

// For 5 parameters these are 5, 6 and 4294967295: the first index past the end, the one after it,
// and the largest index, which shows up a bounds test whose arithmetic wraps round.
std::vector<FFUInt32> indicesBeyond(FFUInt32 count) { return {count, count + 1, 0xFFFFFFFFu}; }

// "option parameter 15 \"audio band\": " for the lines of an option's checks.
std::string optionLabel(const Module& module, FFUInt32 index) {
  const std::string name = readText(addressIn(module.call(FF_GETPARAMETERNAME, index)), 256);
  return "option parameter " + std::to_string(index) + " \"" + name + "\": ";
}

// Each option's elements, and their values set on an instance of its own.
void checkOptions(Checker& c, CheckSession& session, FFUInt32 count) {
  const Module& module = session.module();
  // The first three checks of each option ask the module without an instance, so they are made
  // even where no OpenGL context can be opened.
  const std::vector<FFUInt32> options = optionIndices(module, count);
  for (FFUInt32 index : options) {
    const std::string at = "[" + std::to_string(index) + "]";
    const std::string label = optionLabel(module, index);
    c.check("option-count" + at, label + "an element count",
            [&, index] { return optionElementCount(module, index); });
    c.check("option-names" + at, label + "a printable name for each element",
            [&, index] { return optionElementNames(module, index); });
    c.check("option-values" + at, label + "distinct element values",
            [&, index] { return optionElementValues(module, index); });
  }
  // A context is opened only if there is an option to try, and without one the read-back checks
  // are left out.
  if (options.empty() || !session.openGL(320, 180)) return;
  FFInstanceID instance = nullptr;
  // One instance serves the read-back checks of all the options. It is filled in through a
  // reference inside the setup step, so it may be used only once setup has returned true;
  // otherwise there is nothing to deinstantiate.
  if (!c.setup("setup-instantiate", "FF_INSTANTIATEGL answers an instance", [&] {
        const FFMixed answer = session.instantiate(320, 180);
        instance = instanceIn(answer);
        return instance ? pass() : failure("answered " + describeAnswer(answer));
      }))
    return;
  for (FFUInt32 index : options)
    c.check("option-read-back[" + std::to_string(index) + "]",
            optionLabel(module, index) + "each element's value reads back",
            [&, index] { return optionValuesReadBack(session, instance, index); });
  // Done here because checkParameters deinitialises the module soon after this function returns,
  // and the instance has to be gone by then.
  c.setup("setup-deinstantiate", "FF_DEINSTANTIATEGL answers FF_SUCCESS",
          [&] { return expectSuccess(module.call(FF_DEINSTANTIATEGL, 0u, instance)); });
}

}  // namespace

void checkParameters(Checker& c, const std::string& path, Protocol protocol) {
  CheckSession session(c, path, protocol);
  if (!session.load() || !session.initialise()) return;
  const Module& module = session.module();
  FFUInt32 count = 0;
  // The count bounds the loops below and marks where the indices beyond the last begin, so nothing
  // else is asked without it. The limit of 4096 keeps a senseless answer from producing a check
  // for each of millions of parameters, and FF_FAIL is tested first to get a message of its own.
  if (!c.require("count", "FF_GETNUMPARAMETERS answers a count", [&] {
        std::string reason;
        if (!readNumber(module.call(FF_GETNUMPARAMETERS, 0u), count, reason))
          return failure(reason);
        if (count == FF_FAIL) return failure("answered FF_FAIL");
        if (count > 4096) return failure("answered " + std::to_string(count));
        return pass(std::to_string(count));
      }))
    return;

  // FFGL 1.5 names fill a 16-byte field; FFGL 2 names are terminated texts of any length.
  const size_t nameLimit = protocol.terminatedNames() ? 256 : FF_PARAM_NAME_LENGTH;
  for (FFUInt32 index = 0; index < count; ++index) {
    const std::string name =
        readText(addressIn(module.call(FF_GETPARAMETERNAME, index)), nameLimit);
    const std::string label = "parameter " + std::to_string(index) + " \"" + name + "\": ";
    // definition holds defaults to 0..1, which suits only a protocol whose parameters have no
    // units of their own, so the protocol decides which of the two checks is made.
    if (protocol.actualValues())
      c.check("definition[" + std::to_string(index) + "]", label + "name, type, range and default",
              [&, index] { return definitionWithRange(module, index); });
    else
      c.check("definition[" + std::to_string(index) + "]", label + "name, type and default",
              [&, index] { return definition(module, index); });
  }
  c.check("distinct-names", "parameter names are distinct", [&] {
    std::set<std::string> seen;
    for (FFUInt32 index = 0; index < count; ++index) {
      const std::string name =
          readText(addressIn(module.call(FF_GETPARAMETERNAME, index)), nameLimit);
      // insert reports false for a name that is there already. With "mix", "size" and "mix" the
      // third parameter ends the check.
      if (!seen.insert(name).second)
        return failure("\"" + name + "\" is used twice, so hosts cannot tell them apart");
    }
    return pass();
  });
  c.check("name-beyond", "FF_GETPARAMETERNAME beyond the last index answers null or FF_FAIL", [&] {
    for (FFUInt32 index : indicesBeyond(count)) {
      // A name is answered as an address, so null counts as a refusal beside FF_FAIL. The default
      // and the type below are answered as numbers, where 0 is a real value, so they must give
      // FF_FAIL.
      const Outcome outcome = expectNoAddress(module.call(FF_GETPARAMETERNAME, index));
      if (!outcome.passed) return failure("index " + std::to_string(index) + " " + outcome.reason);
    }
    return pass();
  });
  for (FFUInt32 code : {FF_GETPARAMETERDEFAULT, FF_GETPARAMETERTYPE}) {
    // The loop has two codes, so one comparison tells their ids apart; a third code would need an
    // id of its own here.
    const char* slug = code == FF_GETPARAMETERDEFAULT ? "default-beyond" : "type-beyond";
    c.check(slug, std::string(functionName(code)) + " beyond the last index answers FF_FAIL",
            [&, code] {
              for (FFUInt32 index : indicesBeyond(count)) {
                const Outcome outcome = expectFail(module.call(code, index));
                if (!outcome.passed)
                  return failure("index " + std::to_string(index) + " " + outcome.reason);
              }
              return pass();
            });
  }
  // From here on each question is asked only if the protocol has its code, so a plugin is not
  // blamed for codes that came with a later protocol.
  if (protocol.has(FF_GET_RANGE))
    c.check("range-beyond", "FF_GET_RANGE beyond the last index answers FF_FAIL",
            [&] { return rangeBeyondTheLast(module, count); });
  if (protocol.has(FF_GET_PARAM_GROUP)) {
    c.check("group-beyond", "FF_GET_PARAM_GROUP beyond the last index answers FF_FAIL",
            [&] { return groupBeyondTheLast(module, count); });
    c.check("groups-are-runs", "groups are readable, each a run of consecutive parameters",
            [&] { return groupsAreRuns(module, count); });
  }
  for (FFUInt32 code : {FF_GET_PARAMETER_USAGE, FF_GET_PRAMETER_VISIBILITY})
    if (protocol.has(code))
      c.check(code == FF_GET_PARAMETER_USAGE ? "usage" : "visibility",
              std::string(functionName(code, protocol)) + " answers 0 or 1 for every parameter",
              [&, code] { return zeroOrOneForEach(module, code, count); });
  // Comes before the session is deinitialised, because checkOptions creates an instance and needs
  // the module still initialised.
  if (protocol.has(FF_GET_PARAMETER_ELEMENT_NAME)) checkOptions(c, session, count);
  session.deinitialise();
}

void checkValues(Checker& c, const std::string& path, Protocol protocol) {
  CheckSession session(c, path, protocol);
  // The conditions run from left to right and build on each other: the parameters are read from an
  // initialised module, and the context is opened last, so no context is made for a module that
  // got stuck earlier.
  if (!session.load() || !session.initialise() || !session.readParameters() ||
      !session.openGL(320, 180))
    return;
  const Module& module = session.module();
  FFInstanceID instance = nullptr;
  // The checks below share this one instance, so each has to leave it in a state the next can work
  // with.
  c.setup("setup-instantiate", "FF_INSTANTIATEGL answers an instance", [&] {
    const FFMixed answer = session.instantiate(320, 180);
    instance = instanceIn(answer);
    return instance ? pass() : failure("answered " + describeAnswer(answer));
  });

  for (const ParameterInfo& parameter : session.table().all()) {
    if (parameter.isBuffer()) continue;  // no value of its own: the buffers group checks it
    c.check("round-trip[" + std::to_string(parameter.index) + "]",
            parameterLabel(parameter) + ": value after instantiation, display, round trips",
            [&] { return valuesOf(session, instance, parameter); });
  }
  // Taken from the whole table, including the buffers skipped above, so that the indices beyond it
  // lie past every parameter.
  const FFUInt32 count = static_cast<FFUInt32>(session.table().all().size());
  c.check("set-beyond", "FF_SETPARAMETER beyond the last index answers FF_FAIL", [&] {
    for (FFUInt32 index : indicesBeyond(count)) {
      // 0.5 is an ordinary value, so a refusal can be put down to the index and not to the number
      // sent.
      const Outcome outcome = expectFail(session.setFloat(instance, index, 0.5f));
      if (!outcome.passed) return failure("index " + std::to_string(index) + " " + outcome.reason);
    }
    return pass();
  });
  c.check("get-beyond", "FF_GETPARAMETER beyond the last index answers FF_FAIL", [&] {
    for (FFUInt32 index : indicesBeyond(count)) {
      const Outcome outcome = expectFail(module.call(FF_GETPARAMETER, index, instance));
      if (!outcome.passed) return failure("index " + std::to_string(index) + " " + outcome.reason);
    }
    return pass();
  });
  c.check("display-beyond", "FF_GETPARAMETERDISPLAY beyond the last index answers null or FF_FAIL",
          [&] {
            for (FFUInt32 index : indicesBeyond(count)) {
              const Outcome outcome =
                  expectNoAddress(module.call(FF_GETPARAMETERDISPLAY, index, instance));
              if (!outcome.passed)
                return failure("index " + std::to_string(index) + " " + outcome.reason);
            }
            return pass();
          });
  c.check("odd-floats", "NaN, infinite and out-of-range floats are taken without harm", [&] {
    // The answers to these sets are ignored, since a plugin is free to refuse, clamp or keep such
    // values. What decides the check is whether the frame drawn afterwards succeeds.
    const float odd[] = {std::nanf(""), INFINITY, -INFINITY, -1.0f, 2.0f, 1e30f};
    for (const ParameterInfo& parameter : session.table().all()) {
      // A text parameter expects an address, and the bits of a float sent to it could be followed
      // as a pointer.
      if (parameter.isText()) continue;
      for (float value : odd) session.setFloat(instance, parameter.index, value);
      // A frame must still work after the odd values, whatever the plugin made of them.
      session.setFloat(instance, parameter.index, std::nanf(""));
    }
    const Outcome drawn = expectSuccess(session.frame(instance, 320, 180));
    if (!drawn.passed) return failure("the frame after them " + drawn.reason);
    // The defaults go back only after the frame, since the frame has to be drawn while the odd
    // values are in place.
    for (const ParameterInfo& parameter : session.table().all())
      if (!parameter.isText()) session.setFloat(instance, parameter.index, parameter.defaultValue);
    return pass();
  });
  // The instance is gone after this call, so a check that uses it has to be placed above.
  c.check("deinstantiate", "FF_DEINSTANTIATEGL answers FF_SUCCESS",
          [&] { return expectSuccess(module.call(FF_DEINSTANTIATEGL, 0u, instance)); });
  session.deinitialise();
}

}  // namespace ffglhost
