// The addresses group: null records and bad indices, on a live instance where the call takes
// one, and the instance still drawing after them.
#include "check/Answers.h"
#include "check/CheckList.h"
#include "check/GroupState.h"
#include "plugin/FunctionNames.h"

namespace ffglhost {
namespace {

struct Addresses : GroupState {
  using GroupState::GroupState;
  FFInstanceID instance() const { return session.instance(); }
};

// A call that takes a record, with a null address: a per-instance one on the instance, the others
// without one.
Step nullRecord(Addresses& s, FFUInt32 code) {
  // Builds the step for one function code and ties it to whether the plugin's protocol has that
  // code, so a single list serves both generations. The lambda copies the code but holds the group
  // by reference, so the group must outlive the step.
  return check(
             codeSlug(code) + "-null-record", Severity::Robustness,
             std::string(functionName(code, s.protocol())) + " with a null record answers FF_FAIL",
             [&s, code] {
               // The code must be one that findCode knows, as its result is used straight away.
               const FFInstanceID on =
                   driver::findCode(code)->needsInstance ? s.instance() : nullptr;
               return expectFail(s.module().call(code, nullptr, on));
             })
      .only(s.protocol().has(code));
}

Outcome inputStatusBeyond(const Addresses& s) {
  // Input indices start at 0, so the maximum itself is the first one past the end: a plugin with
  // at most 2 inputs is asked about 2 and then 4294967295.
  const FFUInt32 maximum = s.module().call(FF_GETPLUGINCAPS, FF_CAP_MAXIMUMINPUTFRAMES).UIntValue;
  for (FFUInt32 index : {maximum, 0xFFFFFFFFu}) {
    const Outcome outcome = expectFail(s.module().call(FF_GETINPUTSTATUS, index, s.instance()));
    if (!outcome.passed) return failure("index " + std::to_string(index) + " " + outcome.reason);
  }
  return pass();
}

Outcome unknownOnInstance(const Addresses& s) {
  // The other generation's handshake: 34 is unknown to FFGL 1.5, and FFGL 2 dropped 1.
  const FFUInt32 otherHandshake = s.protocol().other().initialiseCode();
  for (FFUInt32 code : {otherHandshake, 99u, 0xFFFFFFFFu}) {
    // Sent on the live instance with 0 as its input, so that the code is what the plugin has to
    // refuse.
    const Outcome outcome = expectFail(s.module().call(code, 0u, s.instance()));
    if (!outcome.passed) return failure("code " + std::to_string(code) + " " + outcome.reason);
  }
  return pass();
}

// Judges the answer by what the plugin claims. When FF_CAP_SETTIME answers FF_TRUE, FF_SETTIME
// must give FF_SUCCESS; otherwise the check passes whatever came back and only notes it.
Outcome timeTaken(const Addresses& s) {
  double time = 12.5;
  const FFMixed answer = s.module().call(FF_SETTIME, &time, s.instance());
  if (s.module().call(FF_GETPLUGINCAPS, FF_CAP_SETTIME).UIntValue == FF_TRUE)
    return expectSuccess(answer);
  return pass("FF_CAP_SETTIME is off; answered " + describeAnswer(answer));
}

// The order carries the meaning. The null viewport is tried while the group has no instance yet,
// the bad calls then all go to the one instance made after it, and the frame comes last before the
// teardown, so that it shows what those calls did to the instance. A new bad call belongs before
// "draws-after".
Steps addressSteps(Addresses& s) {
  return {
      s.session.load(),
      s.session.initialise(),
      s.session.openGL(320, 180),
      check("instantiategl-null-record", Severity::Robustness,
            "FF_INSTANTIATEGL with a null viewport answers FF_FAIL",
            [&s] { return expectFail(s.module().call(FF_INSTANTIATEGL, nullptr)); }),
      s.session.instantiate(320, 180, OnFailure::EndGroup),
      nullRecord(s, FF_SETPARAMETER),
      nullRecord(s, FF_PROCESSOPENGL),
      check("settime-null-record", Severity::Robustness,
            "FF_SETTIME with a null time answers FF_FAIL",
            [&s] { return expectFail(s.module().call(FF_SETTIME, nullptr, s.instance())); }),
      nullRecord(s, FF_RESIZE),
      nullRecord(s, FF_SET_BEATINFO),
      nullRecord(s, FF_SET_HOSTINFO),
      nullRecord(s, FF_GET_PARAMETER_EVENTS),
      nullRecord(s, FF_GET_PARAM_DISPLAY_NAME),
      nullRecord(s, FF_GET_RANGE),
      nullRecord(s, FF_GET_THUMBNAIL),
      nullRecord(s, FF_GET_PARAM_GROUP),
      check("input-status-beyond", Severity::Robustness,
            "FF_GETINPUTSTATUS beyond the input count answers FF_FAIL",
            [&s] { return inputStatusBeyond(s); }),
      check("processframe-on-gl-instance", Severity::Robustness,
            "FF_PROCESSFRAME on an OpenGL instance answers FF_FAIL",
            [&s] { return expectFail(s.module().call(FF_PROCESSFRAME, nullptr, s.instance())); }),
      check("unknown-on-instance", Severity::BreaksSomeHosts,
            "unknown function codes on an instance answer FF_FAIL",
            [&s] { return unknownOnInstance(s); }),
      check("settime", Severity::BreaksSomeHosts,
            "FF_SETTIME with a time is answered (FF_SUCCESS when the plugin takes the time)",
            [&s] { return timeTaken(s); }),
      check("draws-after", Severity::Robustness, "the instance still draws a frame after all that",
            [&s] { return expectSuccess(s.session.frame(s.instance(), 320, 180)); }),
      // After the faulty calls above only: a plugin that fails it always fails the instances'
      // checks too.
      s.session.deinstantiateCheck(Severity::Robustness),
      s.session.deinitialise(),
  };
}

}  // namespace

// Built on the first call and kept for the rest of the run, so callers share one group.
const CheckGroup& addressGroup() {
  static const CheckGroup group = declareGroup<Addresses>("addresses", "addresses", addressSteps);
  return group;
}

}  // namespace ffglhost
