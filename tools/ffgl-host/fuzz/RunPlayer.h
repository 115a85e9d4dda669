// The child's side of a fuzz run: the plugin loaded and started as a host starts it, a GL context
// of its protocol's profile, and the run's calls made one by one, each judged as the host sees
// it: every call but a frame answers FF_SUCCESS or FF_FAIL, a frame and a de-instantiation answer
// FF_SUCCESS, and the GL state is as it was before the call, no GL error raised (after every call
// for FFGL 2, whose host hands over GL's defaults; after frames for FFGL 1.5). Crashes and hangs
// are the parent's to see. The same code reads the plugin for the generator first.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "fuzz/FuzzCall.h"

namespace ffglhost {

// Where the report lines go: a child's pipe, or the command itself when it plays in process.
using LineSink = std::function<void(const std::string& line)>;

// Reads the plugin as the generator needs it (fuzz/FuzzTarget.h) and tries an instance at 640x360
// with a frame: the target's lines and then "D"; or "E" and the reason it cannot be fuzzed.
void describeForFuzzing(const std::string& modulePath, const LineSink& sink);

// Plays the calls: "C" and the call's number (from 0) before each, "F", the number and the reason
// for the first call that fails (and no call after it), "D" when every call was played; "E" and
// the reason when the plugin cannot be played at all. The calls to a slot whose instantiation was
// refused are passed over, as a host passes over an instance it has not got.
void playRun(const std::string& modulePath, const std::vector<FuzzCall>& calls,
             const LineSink& sink);

}  // namespace ffglhost
