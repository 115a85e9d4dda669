// Plugin kit: the module's single export, the FFGL 1.5 entry point.
//
// Queries without an instance are answered from a prototype instance that is built on demand and
// never started. Per-instance codes are answered only for instances this module handed out and
// has not yet destroyed; a stale or made-up handle gets FF_FAIL. No C++ exception leaves it.
#pragma once

#include "platform/ffgl/FFGL.h"

extern "C" FF_EXPORT FFMixed FF_CALL plugMain(FFUInt32 functionCode, FFMixed inputValue,
                                             FFInstanceID instanceID);
