// A plugin that identifies itself and then refuses every other call with FF_FAIL, its handshake
// included. Built with REFUSING_FFGL2 it says it speaks FFGL 2.1. Built with REFUSING_INSTANCES it
// is an FFGL 2.1 source without parameters that takes the handshake and answers its capabilities
// but refuses every instance, so that each check group meets a failed FF_INSTANTIATEGL.
#include "platform/ffgl/FFGL.h"

namespace {
#if defined(REFUSING_INSTANCES)
PluginInfoStruct info = {2, 1, {'N', 'O', 'P', 'I'}, "No Instances", FF_SOURCE};
constexpr FFUInt32 kHandshake = 34;  // FF_INITIALISE_V2
#elif defined(REFUSING_FFGL2)
PluginInfoStruct info = {2, 1, {'N', 'O', 'P', '2'}, "Refusing 2", FF_SOURCE};
#else
PluginInfoStruct info = {1, 500, {'N', 'O', 'P', 'E'}, "Refusing", FF_SOURCE};
#endif
}  // namespace

extern "C" FF_EXPORT FFMixed FF_CALL plugMain(FFUInt32 functionCode, FFMixed, FFInstanceID) {
  if (functionCode == FF_GETINFO) return ffPointer(&info);
#if defined(REFUSING_INSTANCES)
  switch (functionCode) {
    case kHandshake:
    case FF_DEINITIALISE:
      return ffNumber(FF_SUCCESS);
    case FF_GETNUMPARAMETERS:
      return ffNumber(0);
    case FF_GETPLUGINCAPS:
      return ffNumber(FF_FALSE);
    default:
      break;
  }
#endif
  return ffNumber(FF_FAIL);
}
