// Plugin kit: the FFGL 1.5 entry point of the registered plugin.
//
// Queries without an instance are answered from a prototype instance that is built on demand and
// never started. Per-instance codes are answered only for instances this module handed out and
// has not yet destroyed; a stale or made-up handle gets FF_FAIL; so does every code the 1.5
// standard does not have. No C++ exception leaves it. The instance registry and the dispatch by
// code table are shared with the FFGL 2 kit's (platform/ffglcommon), and a host may call it from
// any thread as the registry says.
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
