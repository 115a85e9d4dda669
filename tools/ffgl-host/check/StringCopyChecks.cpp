// FFGL 2's string copies: a group (FF_GET_PARAM_GROUP) and a display name
// (FF_GET_PARAM_DISPLAY_NAME) are copied into the host's buffer, at most maxToWrite bytes of it
// and without a terminator where there is no room. A plugin that writes one byte more corrupts
// the host's memory, so each copy is made into a zeroed buffer with guard bytes after it.
#include <algorithm>
#include <functional>
#include <set>
#include <vector>

#include "check/Answers.h"
#include "check/CheckGroups.h"
#include "check/CheckSession.h"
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

}  // namespace

void checkStringCopies(Checker& c, const std::string& path, Protocol protocol) {
  CheckSession session(c, path, protocol);
  if (!session.load() || !session.initialise() || !session.readParameters()) return;
  const Module& module = session.module();
  const FFUInt32 count = static_cast<FFUInt32>(session.table().all().size());

  const Copy group = [&](GetStringStruct& request) {
    return module.call(FF_GET_PARAM_GROUP, &request);
  };
  c.check("group-within", "FF_GET_PARAM_GROUP copies no more than maxToWrite bytes", [&] {
    return forEveryParameter(count, [&](FFUInt32 index) { return copiesWithin(group, index); });
  });
  c.check("group-null-buffer", "FF_GET_PARAM_GROUP with a null address answers FF_FAIL", [&] {
    return forEveryParameter(count,
                             [&](FFUInt32 index) { return refusesNullBuffer(group, index); });
  });
  c.check("group-no-room", "FF_GET_PARAM_GROUP with a maxToWrite of 0 answers FF_FAIL", [&] {
    return forEveryParameter(count, [&](FFUInt32 index) { return refusesNoRoom(group, index); });
  });

  if (!session.openGL(320, 180)) return;
  FFInstanceID instance = nullptr;
  c.setup("setup-instantiate", "FF_INSTANTIATEGL answers an instance", [&] {
    const FFMixed answer = session.instantiate(320, 180);
    instance = instanceIn(answer);
    return instance ? pass() : failure("answered " + describeAnswer(answer));
  });
  const Copy displayName = [&](GetStringStruct& request) {
    return module.call(FF_GET_PARAM_DISPLAY_NAME, &request, instance);
  };
  c.check("display-name-within", "FF_GET_PARAM_DISPLAY_NAME copies no more than maxToWrite bytes",
          [&] {
            return forEveryParameter(
                count, [&](FFUInt32 index) { return copiesWithin(displayName, index); });
          });
  c.check("display-name-null-buffer",
          "FF_GET_PARAM_DISPLAY_NAME with a null address answers FF_FAIL", [&] {
            return forEveryParameter(
                count, [&](FFUInt32 index) { return refusesNullBuffer(displayName, index); });
          });
  c.check("display-name-no-room",
          "FF_GET_PARAM_DISPLAY_NAME with a maxToWrite of 0 answers FF_FAIL", [&] {
            return forEveryParameter(
                count, [&](FFUInt32 index) { return refusesNoRoom(displayName, index); });
          });
  c.setup("setup-deinstantiate", "FF_DEINSTANTIATEGL answers FF_SUCCESS",
          [&] { return expectSuccess(module.call(FF_DEINSTANTIATEGL, 0u, instance)); });
  session.deinitialise();
}

}  // namespace ffglhost
