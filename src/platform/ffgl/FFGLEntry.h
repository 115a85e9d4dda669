// Plugin kit: the FFGL 1.5 entry point of the registered plugin. It gives the answers both
// standards share (platform/ffglcommon/CommonAnswers.h: a prototype for the queries without an
// instance, live instances found by handle, no C++ exception out) and the 1.5 standard's
// parameter queries; every code the 1.5 standard does not have gets FF_FAIL.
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
