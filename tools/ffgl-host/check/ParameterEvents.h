// What an FFGL 2 plugin announces with FF_GET_PARAMETER_EVENTS when it changes its parameters
// itself (an event parameter that sets others, as the SDK's Events Example does), judged as a
// host that keeps its own copy of each parameter sees it: after a press and after each frame the
// host polls the events, re-reads what was announced (the value, display name, visibility or
// elements), and goes on showing whatever changed unannounced as it was.
#pragma once

#include "check/CheckSession.h"

namespace ffglhost {

// Presses the event parameter `event` on an instance of its own at width x height: 1, a frame,
// 0, a frame. After each of the four calls the events are polled, as a host polls them (the count
// with a null list, then the entries into a list of that many with guard entries after it), and
// every parameter is read again on the instance. A failure names what changed unannounced, and
// what changed or was announced without holding what it must: a value in its range (an option's
// one of its elements), a display name copied within maxToWrite, a visibility of 0 or 1, elements
// a host can list. The flags are the standard's since the leading host's 7.4 (visibility 0x1,
// display name 0x2, value 0x4, elements 0x8); a value announced with 0x2 alone, which the 2.1
// and 2.2 headers called "value", is named as such. A poll answered with FF_FAIL announces
// nothing, as hosts take it: a plugin that never changes its own parameters may answer so.
Outcome pressAnnounced(CheckSession& session, FFUInt32 event, int width, int height);

}  // namespace ffglhost
