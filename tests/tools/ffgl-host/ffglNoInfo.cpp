// A module that exports plugMain but answers every call, FF_GETINFO included, with FF_FAIL: no
// FFGL plugin a host could list.
#include "platform/ffgl/FFGL.h"

extern "C" FF_EXPORT FFMixed FF_CALL plugMain(FFUInt32, FFMixed, FFInstanceID) {
  return ffNumber(FF_FAIL);
}
