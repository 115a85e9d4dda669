// FFGL 2 plugin kit: the FFGL 2.1 entry point of the registered plugin.
//
// Queries without an instance are answered from a prototype instance that is built on demand and
// never started. Per-instance codes are answered only for instances this module handed out and
// has not yet destroyed; a stale or made-up handle gets FF_FAIL. Records from the host are
// checked for null; strings are copied within the host's buffer. No C++ exception leaves it.
// The instance registry and the dispatch by code table are shared with the FFGL 1.5 kit's
// (platform/ffglcommon), and a host may call it from any thread as the registry says.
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
