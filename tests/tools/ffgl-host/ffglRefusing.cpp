// A plugin that identifies itself and then refuses every other call with FF_FAIL.
#include "platform/ffgl/FFGL.h"

namespace {
PluginInfoStruct info = {1, 500, {'N', 'O', 'P', 'E'}, "Refusing", FF_SOURCE};
}

extern "C" FF_EXPORT FFMixed FF_CALL plugMain(FFUInt32 functionCode, FFMixed, FFInstanceID) {
  if (functionCode == FF_GETINFO) return ffPointer(&info);
  return ffNumber(FF_FAIL);
}
