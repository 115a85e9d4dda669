// FFGL 2's string copies as a host judges them: a text (a group, FF_GET_PARAM_GROUP; a display
// name, FF_GET_PARAM_DISPLAY_NAME) copied into the host's buffer, at most maxToWrite bytes of it
// and without a terminator where there is no room. A plugin that writes one byte more corrupts
// the host's memory, so each copy is made into a zeroed buffer with guard bytes after it.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "check/Checker.h"
#include "plugin/Driver.h"

namespace ffglhost {

// One copy request: the record's parameter number and buffer are filled in by the caller.
using Copy = std::function<FFMixed(GetStringStruct& request)>;

// The bytes a copy left in a buffer of `maxToWrite` zeroed bytes followed by guard bytes.
struct Copied {
  FFMixed answer;
  std::vector<char> buffer;
  size_t maxToWrite;
  size_t bytesPast() const;  // the guard bytes the copy overwrote
};

// The copy of parameter `index`'s text into `maxToWrite` bytes, followed by `extra` more and the
// guard bytes.
Copied copyInto(const Copy& copy, FFUInt32 index, size_t maxToWrite, size_t extra);

// The whole text, copied with room to spare; false with the reason when the plugin does not
// answer it readably.
bool wholeText(const Copy& copy, FFUInt32 index, std::string& text, std::string& reason);

// Copies with less room than the text needs, exactly its room, and more: nothing past
// maxToWrite, and the text's first bytes within it.
Outcome copiesWithin(const Copy& copy, FFUInt32 index);

}  // namespace ffglhost
