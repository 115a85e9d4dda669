// The FFGL 1.5 module's one exported symbol.
#include "platform/ffgl/FFGLEntry.h"

extern "C" FF_EXPORT FFMixed FF_CALL plugMain(FFUInt32 functionCode, FFMixed inputValue,
                                              FFInstanceID instanceID) {
  return ffgl::plugMain(functionCode, inputValue, instanceID);
}
