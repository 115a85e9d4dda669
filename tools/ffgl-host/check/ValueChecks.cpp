// The values group: on an instance, each parameter's value after instantiation, its display text
// and round trips in the plugin's units; indices beyond the last; odd floats taken without harm.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "check/Answers.h"
#include "check/GroupState.h"

namespace ffglhost {
namespace {

constexpr float kTolerance = 1e-5f;  // float round trips may lose a little to the plugin's ranges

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

// Value after instantiation, display text, round trips, and the default put back.
Outcome valuesOf(Values& s, const ParameterInfo& parameter) {
  const Outcome initial = defaultAfterInstantiation(s, parameter);
  if (!initial.passed) return initial;
  const Outcome shown = s.displayReadable(parameter.index, "of the default");
  if (!shown.passed) return shown;
  return parameter.isText() ? textRoundTrips(s, parameter) : floatRoundTrips(s, parameter);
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
  const Outcome drawn = expectSuccess(s.session.frame(s.instance(), 320, 180));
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
      s.session.openGL(320, 180),
      s.session.instantiate(320, 180, OnFailure::RestNotRun),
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
      s.session.deinitialise(),
  };
}

}  // namespace

const CheckGroup& valueGroup() {
  static const CheckGroup group = declareGroup<Values>("values", "values", valueSteps);
  return group;
}

}  // namespace ffglhost
