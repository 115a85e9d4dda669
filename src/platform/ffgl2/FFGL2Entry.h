// FFGL 2 plugin kit: the FFGL 2.1 entry point of the registered plugin. It gives the answers both
// standards share (platform/ffglcommon/CommonAnswers.h: a prototype for the queries without an
// instance, live instances found by handle, no C++ exception out) and those of FFGL 2: short
// name, thumbnail, ranges, groups, elements, display names, beat, host and audio. Records from
// the host are checked for null; strings are copied within the host's buffer.
#pragma once

#include "platform/ffgl2/FFGL2.h"

namespace ffgl2 {

// The whole dispatch behind the module's export. Programs that link a plugin statically call it
// by this name, so that plugins of both FFGL versions can live in one program.
FFMixed plugMain(FFUInt32 functionCode, FFMixed inputValue, FFInstanceID instanceID);

}  // namespace ffgl2

// The module's two exports (FFGL2Export.cpp): every call goes to ffgl2::plugMain, and the host's
// log function to ffgl2::setLogCallback.
extern "C" FF_EXPORT FFMixed FF_CALL plugMain(FFUInt32 functionCode, FFMixed inputValue,
                                              FFInstanceID instanceID);
extern "C" FF_EXPORT void FF_CALL SetLogCallback(PFNLog log);
