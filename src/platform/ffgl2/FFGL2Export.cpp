// The FFGL 2 module's exported symbols.
#include "platform/ffgl2/FFGL2Entry.h"
#include "platform/ffgl2/FFGL2Log.h"

extern "C" FF_EXPORT FFMixed FF_CALL plugMain(FFUInt32 functionCode, FFMixed inputValue,
                                              FFInstanceID instanceID) {
  // The ffgl2:: qualifier is needed: an unqualified plugMain here would name this export itself,
  // and the call would recurse without end.
  return ffgl2::plugMain(functionCode, inputValue, instanceID);
}

extern "C" FF_EXPORT void FF_CALL SetLogCallback(PFNLog log) { ffgl2::setLogCallback(log); }
