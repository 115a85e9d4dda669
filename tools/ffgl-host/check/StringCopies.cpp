/*
 * Makes a string copy into a buffer whose tail holds known bytes, then judges what came back.
 * copyInto builds the buffer and the request, and bytesPast finds writes beyond the limit.
 * copiesWithin first gets the whole text through wholeText, then repeats the copy at sizes around
 * its length and compares each result with that text.
 */
#include "check/StringCopies.h"

#include <algorithm>
#include <set>

#include "check/Answers.h"

namespace ffglhost {
namespace {

constexpr char kGuard = static_cast<char>(0xA5);  // what the bytes past maxToWrite hold
constexpr size_t kGuardBytes = 64;
constexpr FFUInt32 kRoomy = 4095;  // maxToWrite for reading a text whole

}  // namespace

size_t Copied::bytesPast() const {
  return static_cast<size_t>(std::count_if(buffer.begin() + static_cast<long>(maxToWrite),
                                           buffer.end(), [](char c) { return c != kGuard; }));
}

Copied copyInto(const Copy& copy, FFUInt32 index, size_t maxToWrite, size_t extra) {
  Copied copied{ffNumber(0), std::vector<char>(maxToWrite + extra + kGuardBytes, kGuard),
                maxToWrite};
  // Zeros let a text copied without a terminator still read as ended.
  std::fill(copied.buffer.begin(), copied.buffer.begin() + static_cast<long>(maxToWrite), '\0');
  GetStringStruct request{index, {copied.buffer.data(), static_cast<FFUInt32>(maxToWrite)}};
  copied.answer = copy(request);
  return copied;
}

bool wholeText(const Copy& copy, FFUInt32 index, std::string& text, std::string& reason) {
  const Copied copied = copyInto(copy, index, kRoomy, 0);
  const Outcome answered = expectSuccess(copied.answer);
  if (!answered.passed) {
    reason = answered.reason;
    return false;
  }
  text = readText(copied.buffer.data(), kRoomy);
  // A text that fills the buffer may have been cut off, so its real length is unknown.
  if (text.size() == kRoomy) {
    reason = "the text fills all of " + std::to_string(kRoomy) + " bytes";
    return false;
  }
  if (printable(text)) return true;
  reason = "the text has control characters";
  return false;
}

Outcome copiesWithin(const Copy& copy, FFUInt32 index) {
  std::string text, reason;
  if (!wholeText(copy, index, text, reason)) return failure(reason);
  const size_t length = text.size();
  // A text of 10 bytes gives rooms of 1, 5, 9, 10, 11 and 18; an empty one gives 1 and 8.
  std::set<size_t> rooms = {1, length / 2, length + 1, length + 8};
  if (length > 0) rooms.insert({length - 1, length});
  rooms.erase(0);
  for (size_t room : rooms) {
    // With the text's length as extra, a copy that ignores maxToWrite and writes text and
    // terminator stays inside the buffer and is counted.
    const Copied copied = copyInto(copy, index, room, length);
    const std::string with = "with maxToWrite " + std::to_string(room) + " (\"" + text + "\"): ";
    const Outcome answered = expectSuccess(copied.answer);
    if (!answered.passed) return failure(with + answered.reason);
    if (copied.bytesPast() > 0)
      return failure(with + "wrote " + std::to_string(copied.bytesPast()) +
                     " bytes past the buffer");
    // Only the text's own bytes are compared, so a missing terminator is no failure.
    const size_t shown = std::min(room, length);
    if (std::string(copied.buffer.data(), shown) != text.substr(0, shown))
      return failure(with + "copied \"" + std::string(copied.buffer.data(), shown) + "\"");
  }
  return pass();
}

}  // namespace ffglhost
