// Plugin kit: the FFGL 1.5 entry point of the registered plugin.
//
// Queries without an instance are answered from a prototype instance that is built on demand and
// never started. Per-instance codes are answered only for instances this module handed out and
// has not yet destroyed; a stale or made-up handle gets FF_FAIL. No C++ exception leaves it.
#pragma once

#include "platform/ffgl/FFGL.h"

namespace ffgl {

// The whole dispatch behind the module's export. Programs that link a plugin statically call it
// by this name, so that plugins of both FFGL versions can live in one program.
FFMixed plugMain(FFUInt32 functionCode, FFMixed inputValue, FFInstanceID instanceID);

}  // namespace ffgl

// The module's single export (FFGLExport.cpp), which hands every call to ffgl::plugMain.
extern "C" FF_EXPORT FFMixed FF_CALL plugMain(FFUInt32 functionCode, FFMixed inputValue,
                                              FFInstanceID instanceID);
