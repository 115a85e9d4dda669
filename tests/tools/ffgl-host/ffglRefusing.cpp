// A plugin that identifies itself and then refuses every other call with FF_FAIL, its handshake
// included. Built with REFUSING_FFGL2 it says it speaks FFGL 2.1.
#include "platform/ffgl/FFGL.h"

namespace {
#if defined(REFUSING_FFGL2)
PluginInfoStruct info = {2, 1, {'N', 'O', 'P', '2'}, "Refusing 2", FF_SOURCE};
#else
PluginInfoStruct info = {1, 500, {'N', 'O', 'P', 'E'}, "Refusing", FF_SOURCE};
#endif
}  // namespace

extern "C" FF_EXPORT FFMixed FF_CALL plugMain(FFUInt32 functionCode, FFMixed, FFInstanceID) {
  if (functionCode == FF_GETINFO) return ffPointer(&info);
  return ffNumber(FF_FAIL);
}
