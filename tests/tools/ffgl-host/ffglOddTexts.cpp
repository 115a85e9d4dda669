// An FFGL 1.5 source whose texts hold what plugins' texts may hold: control characters, bytes
// that are no UTF-8, and the characters XML and JSON must escape. Its name and its one
// parameter's name, default display and extended texts carry them into reports and info --json.
#include "platform/ffgl/FFGL.h"

namespace {

PluginInfoStruct info = {1, 500, {'O', 'D', 'D', 'T'}, "Odd\x01<&\"\xff]]>", FF_SOURCE};
char description[] = "tab\there \"quoted\" \\ back\x7f";
char about[] = "<about> & \xc3\xa9t\xc3\xa9";
PluginExtendedInfoStruct extended = {1, 0, description, about, 0, nullptr};
char parameterName[] = "p\xc3\x28<\x1f";
char display[] = "\xe2\x82\xac 5 \xed\xa0\x80";  // a euro sign, then a surrogate's bytes
int instance = 0;                                // the one instance's address

FFMixed answer(FFUInt32 code, FFMixed input, FFInstanceID id) {
  switch (code) {
    case FF_GETINFO:
      return ffPointer(&info);
    case FF_INITIALISE:
    case FF_DEINITIALISE:
      return ffNumber(FF_SUCCESS);
    case FF_GETEXTENDEDINFO:
      return ffPointer(&extended);
    case FF_GETNUMPARAMETERS:
      return ffNumber(1);
    case FF_GETPLUGINCAPS:
      return ffNumber(input.UIntValue == FF_CAP_PROCESSOPENGL ? FF_TRUE : FF_FALSE);
    case FF_INSTANTIATEGL:
      return input.PointerValue ? ffPointer(&instance) : ffNumber(FF_FAIL);
    default:
      break;
  }
  if (code == FF_GETPARAMETERNAME || code == FF_GETPARAMETERDEFAULT ||
      code == FF_GETPARAMETERTYPE) {
    if (input.UIntValue != 0) return ffNumber(FF_FAIL);
    if (code == FF_GETPARAMETERNAME) return ffPointer(parameterName);
    if (code == FF_GETPARAMETERTYPE) return ffNumber(FF_TYPE_STANDARD);
    return ffNumber(ffFloatToBits(0.5f));
  }
  if (id != &instance) return ffNumber(FF_FAIL);
  switch (code) {
    case FF_GETPARAMETERDISPLAY:
      return input.UIntValue == 0 ? ffPointer(display) : ffNumber(FF_FAIL);
    case FF_GETPARAMETER:
      return input.UIntValue == 0 ? ffNumber(ffFloatToBits(0.5f)) : ffNumber(FF_FAIL);
    case FF_SETPARAMETER:
    case FF_PROCESSOPENGL:
      return input.PointerValue ? ffNumber(FF_SUCCESS) : ffNumber(FF_FAIL);
    case FF_DEINSTANTIATEGL:
      return ffNumber(FF_SUCCESS);
    default:
      return ffNumber(FF_FAIL);
  }
}

}  // namespace

extern "C" FF_EXPORT FFMixed FF_CALL plugMain(FFUInt32 code, FFMixed input, FFInstanceID id) {
  return answer(code, input, id);
}
