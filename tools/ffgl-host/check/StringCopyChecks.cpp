// The strings group: FFGL 2's string copies of every parameter's group (FF_GET_PARAM_GROUP) and
// display name (FF_GET_PARAM_DISPLAY_NAME), judged as check/StringCopies.h says: within
// maxToWrite, and a null buffer or no room refused.
#include <functional>

#include "check/Answers.h"
#include "check/GroupState.h"
#include "check/StringCopies.h"
#include "plugin/FunctionNames.h"

namespace ffglhost {
namespace {

// A null buffer is refused: answering success would tell the host that a text arrived.
Outcome refusesNullBuffer(const Copy& copy, FFUInt32 index) {
  GetStringStruct request{index, {nullptr, 16}};
  const Outcome nullBuffer = expectFail(copy(request));
  if (!nullBuffer.passed) return failure("a null address " + nullBuffer.reason);
  return pass();
}

// A buffer of no room is refused, and nothing is written.
Outcome refusesNoRoom(const Copy& copy, FFUInt32 index) {
  const Copied copied = copyInto(copy, index, 0, 0);
  const Outcome noRoom = expectFail(copied.answer);
  if (copied.bytesPast() > 0)
    return failure("with maxToWrite 0 it wrote " + std::to_string(copied.bytesPast()) + " bytes");
  if (!noRoom.passed) return failure("maxToWrite 0 " + noRoom.reason);
  return pass();
}

// The check over every parameter, naming the first that fails.
Outcome forEveryParameter(FFUInt32 count, const std::function<Outcome(FFUInt32)>& body) {
  for (FFUInt32 index = 0; index < count; ++index) {
    const Outcome outcome = body(index);
    if (!outcome.passed)
      return failure("parameter " + std::to_string(index) + ": " + outcome.reason);
  }
  return pass();
}

struct Strings : GroupState {
  using GroupState::GroupState;
  // The copy by `code` into the host's buffer; FF_GET_PARAM_DISPLAY_NAME asks it of the instance.
  Copy copyBy(FFUInt32 code) const {
    return [this, code](GetStringStruct& request) {
      const bool onInstance = driver::findCode(code)->needsInstance;
      return module().call(code, &request, onInstance ? session.instance() : nullptr);
    };
  }
  // `judge` of the copy by `code` for every parameter.
  Outcome forEveryParameter(FFUInt32 code, Outcome (*judge)(const Copy&, FFUInt32)) const {
    const Copy copy = copyBy(code);
    return ffglhost::forEveryParameter(session.parameterCount(),
                                       [&](FFUInt32 index) { return judge(copy, index); });
  }
};

// The three checks of the copies `code` makes (FF_GET_PARAM_GROUP's, ids "group-..."): within
// maxToWrite, a null buffer refused, no room refused.
Step copyChecks(Strings& s, const std::string& part, FFUInt32 code) {
  const std::string name = functionName(code, Protocol::FFGL_2);
  return Steps{
      check(part + "-within", Severity::BreaksSomeHosts,
            name + " copies no more than maxToWrite bytes",
            [&s, code] { return s.forEveryParameter(code, copiesWithin); }),
      check(part + "-null-buffer", Severity::Robustness,
            name + " with a null address answers FF_FAIL",
            [&s, code] { return s.forEveryParameter(code, refusesNullBuffer); }),
      check(part + "-no-room", Severity::Robustness,
            name + " with a maxToWrite of 0 answers FF_FAIL",
            [&s, code] { return s.forEveryParameter(code, refusesNoRoom); }),
  };
}

Steps stringCopySteps(Strings& s) {
  return {
      s.session.load(),
      s.session.initialise(),
      s.session.readParameters(),
      copyChecks(s, "group", FF_GET_PARAM_GROUP),
      s.session.openGL(320, 180),
      s.session.instantiate(320, 180, OnFailure::RestNotRun),
      copyChecks(s, "display-name", FF_GET_PARAM_DISPLAY_NAME),
      s.session.deinstantiate(),
      s.session.deinitialise(),
  };
}

}  // namespace

const CheckGroup& stringCopyGroup() {
  static const CheckGroup group = declareGroup<Strings>("strings", "strings", stringCopySteps);
  return group;
}

}  // namespace ffglhost
