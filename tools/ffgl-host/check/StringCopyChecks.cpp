// The strings group: FFGL 2's string copies: a group (FF_GET_PARAM_GROUP) and a display name
// (FF_GET_PARAM_DISPLAY_NAME) are copied into the host's buffer, at most maxToWrite bytes of it
// and without a terminator where there is no room. A plugin that writes one byte more corrupts
// the host's memory, so each copy is made into a zeroed buffer with guard bytes after it.
#include <algorithm>
#include <functional>
#include <set>
#include <vector>

#include "check/Answers.h"
#include "check/GroupState.h"
#include "plugin/FunctionNames.h"

namespace ffglhost {
namespace {

constexpr char kGuard = static_cast<char>(0xA5);  // what the bytes past maxToWrite hold
constexpr size_t kGuardBytes = 64;
constexpr FFUInt32 kRoomy = 4095;  // maxToWrite for reading a text whole

// One copy request: the record's parameter number and buffer are filled in by the caller.
using Copy = std::function<FFMixed(GetStringStruct& request)>;

// The bytes a copy left in a buffer of `maxToWrite` zeroed bytes followed by guard bytes.
struct Copied {
  FFMixed answer;
  std::vector<char> buffer;
  size_t maxToWrite;
  size_t bytesPast() const {
    return static_cast<size_t>(std::count_if(buffer.begin() + static_cast<long>(maxToWrite),
                                             buffer.end(), [](char c) { return c != kGuard; }));
  }
};

Copied copyInto(const Copy& copy, FFUInt32 index, size_t maxToWrite, size_t extra) {
  Copied copied{ffNumber(0), std::vector<char>(maxToWrite + extra + kGuardBytes, kGuard),
                maxToWrite};
  std::fill(copied.buffer.begin(), copied.buffer.begin() + static_cast<long>(maxToWrite), '\0');
  GetStringStruct request{index, {copied.buffer.data(), static_cast<FFUInt32>(maxToWrite)}};
  copied.answer = copy(request);
  return copied;
}

// The whole text; false with the reason when the plugin does not answer it readably.
bool wholeText(const Copy& copy, FFUInt32 index, std::string& text, std::string& reason) {
  const Copied copied = copyInto(copy, index, kRoomy, 0);
  const Outcome answered = expectSuccess(copied.answer);
  if (!answered.passed) {
    reason = answered.reason;
    return false;
  }
  text = readText(copied.buffer.data(), kRoomy);
  if (text.size() == kRoomy) {
    reason = "the text fills all of " + std::to_string(kRoomy) + " bytes";
    return false;
  }
  if (printable(text)) return true;
  reason = "the text has control characters";
  return false;
}

// Copies with less room than the text needs, exactly its room, and more: nothing past
// maxToWrite, and the text's first bytes within it.
Outcome copiesWithin(const Copy& copy, FFUInt32 index) {
  std::string text, reason;
  if (!wholeText(copy, index, text, reason)) return failure(reason);
  const size_t length = text.size();
  std::set<size_t> rooms = {1, length / 2, length + 1, length + 8};
  if (length > 0) rooms.insert({length - 1, length});
  rooms.erase(0);
  for (size_t room : rooms) {
    const Copied copied = copyInto(copy, index, room, length);
    const std::string with = "with maxToWrite " + std::to_string(room) + " (\"" + text + "\"): ";
    const Outcome answered = expectSuccess(copied.answer);
    if (!answered.passed) return failure(with + answered.reason);
    if (copied.bytesPast() > 0)
      return failure(with + "wrote " + std::to_string(copied.bytesPast()) +
                     " bytes past the buffer");
    const size_t shown = std::min(room, length);
    if (std::string(copied.buffer.data(), shown) != text.substr(0, shown))
      return failure(with + "copied \"" + std::string(copied.buffer.data(), shown) + "\"");
  }
  return pass();
}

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
