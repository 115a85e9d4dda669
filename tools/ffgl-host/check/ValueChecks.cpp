// The values group: on an instance, each parameter's value and display text after instantiation,
// all read before any is set, and round trips in the plugin's units; indices beyond the last; odd
// floats taken without harm; and, last, each event pressed on an instance of its own, with what
// an FFGL 2 plugin announces of the changes a press makes.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>

#include "check/Answers.h"
#include "check/GroupState.h"
#include "check/ParameterEvents.h"

namespace ffglhost {
namespace {

constexpr float kTolerance = 1e-5f;  // float round trips may lose a little to the plugin's ranges
constexpr int kWidth = 320, kHeight = 180;  // the instances' viewport, pixels

std::string number(float value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}

struct Values : GroupState {
  using GroupState::GroupState;
  FFInstanceID instance() const { return session.instance(); }
  const ParameterInfo& parameter(FFUInt32 index) const { return session.table().all()[index]; }

  // The parameters that take a value of their own: all but buffers, which the buffers group
  // checks.
  std::vector<FFUInt32> valued() const {
    std::vector<FFUInt32> indices;
    for (const ParameterInfo& parameter : session.table().all())
      if (!parameter.isBuffer()) indices.push_back(parameter.index);
    return indices;
  }
  std::vector<FFUInt32> events() const {
    std::vector<FFUInt32> indices;
    for (const ParameterInfo& parameter : session.table().all())
      if (parameter.type == FF_TYPE_EVENT) indices.push_back(parameter.index);
    return indices;
  }
  // Reads a float parameter; false with a reason when the answer is not one.
  bool readFloat(FFUInt32 index, float& value, std::string& reason) const {
    FFUInt32 bits = 0;
    if (!readNumber(module().call(FF_GETPARAMETER, index, instance()), bits, reason)) return false;
    if (bits == FF_FAIL) {
      reason = "FF_GETPARAMETER answered FF_FAIL";
      return false;
    }
    value = ffBitsToFloat(bits);
    return true;
  }
  std::string readTextValue(FFUInt32 index) const {
    return readText(addressIn(module().call(FF_GETPARAMETER, index, instance())));
  }
  Outcome displayReadable(FFUInt32 index, const std::string& when) const {
    const FFMixed answer = module().call(FF_GETPARAMETERDISPLAY, index, instance());
    const void* address = addressIn(answer);
    if (!address)
      return failure("FF_GETPARAMETERDISPLAY " + when + " answered " + describeAnswer(answer));
    const std::string text = readText(address, 4096);
    if (text.size() == 4096) return failure("the display text " + when + " has no terminator");
    if (!printable(text)) return failure("the display text " + when + " has control characters");
    return pass(text);
  }

  // What each parameter reads right after instantiation, before any is set or pressed: its value
  // against its default, and its display text. A plugin may change its own parameters when one
  // is set (an event that sets others), so the round trips cannot come first.
  struct AfterInstantiation {
    Outcome value;
    Outcome display;
  };
  std::map<FFUInt32, AfterInstantiation> afterInstantiation;
};

// The value right after instantiation is the default.
Outcome defaultAfterInstantiation(const Values& s, const ParameterInfo& parameter) {
  if (parameter.isText()) {
    const std::string now = s.readTextValue(parameter.index);
    if (now != parameter.defaultText)
      return failure("reads \"" + now + "\" after instantiation, the default is \"" +
                     parameter.defaultText + "\"");
    return pass();
  }
  float now = 0;
  std::string reason;
  if (!s.readFloat(parameter.index, now, reason)) return failure(reason);
  if (std::fabs(now - parameter.defaultValue) > kTolerance)
    return failure("reads " + number(now) + " after instantiation, the default is " +
                   number(parameter.defaultValue));
  return pass();
}

// Texts set and read back; the plugin must keep its own copy, as the host's buffer is gone after
// the call.
Outcome textRoundTrips(Values& s, const ParameterInfo& parameter) {
  const FFUInt32 index = parameter.index;
  char buffer[64];
  for (const char* sent : {"ffgl-host check", ""}) {
    std::snprintf(buffer, sizeof buffer, "%s", sent);
    const Outcome set = expectSuccess(s.session.setText(s.instance(), index, buffer));
    if (!set.passed) return failure("setting \"" + std::string(sent) + "\" " + set.reason);
    std::memset(buffer, 'x', sizeof buffer - 1);
    buffer[sizeof buffer - 1] = '\0';
    const std::string back = s.readTextValue(index);
    if (back != sent)
      return failure("set \"" + std::string(sent) + "\", read back \"" + back + "\"");
    const Outcome display = s.displayReadable(index, "after a set");
    if (!display.passed) return display;
  }
  s.session.setText(s.instance(), index, parameter.defaultText.c_str());
  return pass();
}

// Floats across the range (a switch's two values) set and read back.
Outcome floatRoundTrips(Values& s, const ParameterInfo& parameter) {
  const FFUInt32 index = parameter.index;
  const bool isSwitch = parameter.type == FF_TYPE_BOOLEAN || parameter.type == FF_TYPE_EVENT;
  const std::vector<float> shares =
      isSwitch ? std::vector<float>{1.0f, 0.0f} : std::vector<float>{0.0f, 0.25f, 0.5f, 1.0f};
  const float tolerance = kTolerance * std::max(1.0f, parameter.max - parameter.min);
  for (float share : shares) {
    const float sent = isSwitch ? share : pointInRange(parameter, share);
    const Outcome set = expectSuccess(s.session.setFloat(s.instance(), index, sent));
    if (!set.passed) return failure("setting " + number(sent) + " " + set.reason);
    float back = 0;
    std::string reason;
    if (!s.readFloat(index, back, reason)) return failure(reason);
    const bool same =
        isSwitch ? (back != 0.0f) == (sent != 0.0f) : std::fabs(back - sent) <= tolerance;
    if (!same) return failure("set " + number(sent) + ", read back " + number(back));
    const Outcome display = s.displayReadable(index, "after a set");
    if (!display.passed) return display;
  }
  s.session.setFloat(s.instance(), index, parameter.defaultValue);
  return pass();
}

void readAfterInstantiation(Values& s) {
  for (FFUInt32 index : s.valued()) {
    const ParameterInfo& parameter = s.parameter(index);
    s.afterInstantiation[index] = {defaultAfterInstantiation(s, parameter),
                                   s.displayReadable(index, "of the default")};
  }
}

// Value and display text after instantiation, round trips, and the default put back. An event
// is momentary: it need not read back a press, and is pressed last, on an instance of its own.
Outcome valuesOf(Values& s, const ParameterInfo& parameter) {
  const Values::AfterInstantiation& initial = s.afterInstantiation.at(parameter.index);
  if (!initial.value.passed) return initial.value;
  if (!initial.display.passed) return initial.display;
  if (parameter.type == FF_TYPE_EVENT)
    return pass("an event: pressed last, on an instance of its own");
  return parameter.isText() ? textRoundTrips(s, parameter) : floatRoundTrips(s, parameter);
}

// An event pressed as a host presses a button, on an instance of its own: 1, a frame, 0, a frame.
Outcome pressTaken(Values& s, FFUInt32 event) {
  const FFMixed answer = s.session.instantiateAt(kWidth, kHeight);
  const FFInstanceID instance = instanceIn(answer);
  if (!instance) return failure("FF_INSTANTIATEGL answered " + describeAnswer(answer));
  Outcome outcome = pass();
  for (float sent : {1.0f, 0.0f}) {
    const Outcome set = expectSuccess(s.session.setFloat(instance, event, sent));
    if (!set.passed) {
      outcome = failure("setting " + number(sent) + " " + set.reason);
      break;
    }
    const Outcome drawn = expectSuccess(s.session.frame(instance, kWidth, kHeight));
    if (!drawn.passed) {
      outcome = failure("the frame after " + number(sent) + " " + drawn.reason);
      break;
    }
  }
  const Outcome gone = expectSuccess(s.module().call(FF_DEINSTANTIATEGL, 0u, instance));
  if (outcome.passed && !gone.passed) return failure("FF_DEINSTANTIATEGL " + gone.reason);
  return outcome;
}

// For each event, last: the press taken, and with FFGL 2 what it changes announced.
Step pressSteps(Values& s) {
  const Items events = {"each event", [&s] { return s.events(); },
                        [&s](FFUInt32 index) { return parameterLabel(s.parameter(index)); }};
  std::vector<EachCheck> checks = {
      checkEach("press", Severity::BreaksHosts,
                "pressed (1, then 0) on an instance of its own, a frame after each",
                [&s](FFUInt32 index) { return pressTaken(s, index); }),
  };
  // A host that keeps its own copy of each parameter shows stale whatever a plugin changes
  // unannounced; a host that re-reads every parameter each frame does not.
  if (s.protocol().has(FF_GET_PARAMETER_EVENTS))
    checks.push_back(checkEach(
        "announced", Severity::BreaksSomeHosts,
        "what a press changes is announced (FF_GET_PARAMETER_EVENTS) and holds what it must",
        [&s](FFUInt32 index) { return pressAnnounced(s.session, index, kWidth, kHeight); }));
  return forEachItem(events, std::move(checks));
}

// NaN, infinities and values out of range, then a frame that must still work, whatever the
// plugin made of them.
Outcome oddFloatsTaken(Values& s) {
  const float odd[] = {std::nanf(""), INFINITY, -INFINITY, -1.0f, 2.0f, 1e30f};
  const std::vector<ParameterInfo>& parameters = s.session.table().all();
  for (const ParameterInfo& parameter : parameters) {
    if (parameter.isText()) continue;
    for (float value : odd) s.session.setFloat(s.instance(), parameter.index, value);
    s.session.setFloat(s.instance(), parameter.index, std::nanf(""));
  }
  const Outcome drawn = expectSuccess(s.session.frame(s.instance(), kWidth, kHeight));
  if (!drawn.passed) return failure("the frame after them " + drawn.reason);
  for (const ParameterInfo& parameter : parameters)
    if (!parameter.isText())
      s.session.setFloat(s.instance(), parameter.index, parameter.defaultValue);
  return pass();
}

Steps valueSteps(Values& s) {
  const Items parameters = {"each parameter", [&s] { return s.valued(); },
                            [&s](FFUInt32 index) { return parameterLabel(s.parameter(index)); }};
  return {
      s.session.load(),
      s.session.initialise(),
      s.session.readParameters(),
      s.session.openGL(kWidth, kHeight),
      s.session.instantiate(kWidth, kHeight, OnFailure::RestNotRun),
      setup("after-instantiation", Severity::BreaksHosts,
            "every parameter's value and display text read after instantiation, before any is set",
            OnFailure::RestNotRun,
            [&s] {
              readAfterInstantiation(s);
              return pass();
            }),
      forEachItem(parameters,
                  {
                      checkEach("round-trip", Severity::BreaksHosts,
                                "value after instantiation, display, round trips",
                                [&s](FFUInt32 index) { return valuesOf(s, s.parameter(index)); }),
                  }),
      check("set-beyond", Severity::Robustness,
            "FF_SETPARAMETER beyond the last index answers FF_FAIL",
            [&s] {
              return beyondTheLast(s.session.parameterCount(), [&s](FFUInt32 index) {
                return expectFail(s.session.setFloat(s.instance(), index, 0.5f));
              });
            }),
      check("get-beyond", Severity::Robustness,
            "FF_GETPARAMETER beyond the last index answers FF_FAIL",
            [&s] {
              return beyondTheLast(s.session.parameterCount(), [&s](FFUInt32 index) {
                return expectFail(s.module().call(FF_GETPARAMETER, index, s.instance()));
              });
            }),
      check("display-beyond", Severity::Robustness,
            "FF_GETPARAMETERDISPLAY beyond the last index answers null or FF_FAIL",
            [&s] {
              return beyondTheLast(s.session.parameterCount(), [&s](FFUInt32 index) {
                return expectNoAddress(
                    s.module().call(FF_GETPARAMETERDISPLAY, index, s.instance()));
              });
            }),
      check("odd-floats", Severity::Robustness,
            "NaN, infinite and out-of-range floats are taken without harm",
            [&s] { return oddFloatsTaken(s); }),
      s.session.deinstantiateCheck(),
      pressSteps(s),
      s.session.deinitialise(),
  };
}

}  // namespace

const CheckGroup& valueGroup() {
  static const CheckGroup group = declareGroup<Values>("values", "values", valueSteps);
  return group;
}

}  // namespace ffglhost
