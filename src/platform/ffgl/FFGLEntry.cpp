#include "platform/ffgl/FFGLEntry.h"

#include "platform/ffgl/FFGLPluginInfo.h"
#include "platform/ffgl/FreeFrameGLPlugin.h"
#include "platform/ffglcommon/CommonAnswers.h"
#include "platform/ffglcommon/FunctionCodes.h"

namespace {

// What the FFGL 1.5 standard gives the shared registry and answers.
struct Kit {
  using Instance = CFreeFrameGLPlugin;

  static constexpr FFUInt32 kInitialiseCode = FF_INITIALISE;

  static const CFFGLPluginInfo* info() { return ffglPluginInfo(); }
  static bool defaultRecord(const Instance& prototype, FFUInt32 index, SetParameterStruct& record) {
    record = SetParameterStruct{index, prototype.GetParamDefault(index)};
    return true;
  }
  static FFResult start(Instance& instance, const FFGLViewportStruct& viewport) {
    return instance.startGL(&viewport);
  }
  static void stop(Instance& instance) { instance.stopGL(); }
  // The plugin draws only through OpenGL; no other capability is offered.
  static FFUInt32 otherCapability(FFUInt32 capability) {
    return capability == FF_CAP_PROCESSOPENGL ? FF_TRUE : FF_FALSE;
  }
  // Nothing is logged: the 1.5 standard gives a plugin no log.
  static FFMixed instantiationFailed(const char*) { return ffNumber(FF_FAIL); }
};

using Answers = ffglcommon::CommonAnswers<Kit>;

// Failure is not a null address: on a little-endian 64-bit target it reads as pointer
// 0x00000000FFFFFFFF, so a host must compare UIntValue before following an answer.
FFMixed fail() { return ffNumber(FF_FAIL); }

// ---- parameter queries, answered from the prototype ------------------------------------------

FFMixed parameterName(FFMixed index, FFInstanceID) {
  const CFreeFrameGLPlugin* prototype = Answers::registry().prototype();
  return ffPointer(prototype ? prototype->GetParamName(index.UIntValue) : nullptr);
}

FFMixed parameterDefault(FFMixed index, FFInstanceID) {
  const CFreeFrameGLPlugin* prototype = Answers::registry().prototype();
  return prototype ? prototype->GetParamDefault(index.UIntValue) : fail();
}

FFMixed parameterType(FFMixed index, FFInstanceID) {
  const CFreeFrameGLPlugin* prototype = Answers::registry().prototype();
  return prototype ? ffNumber(prototype->GetParamType(index.UIntValue)) : fail();
}

// Beside the common codes; every per-instance code of the 1.5 standard is a common one. Frame
// processing without GL, FF_INSTANTIATE and every code of the later standards are in no table:
// they get FF_FAIL.
constexpr ffglcommon::ModuleCode kModuleCodes[] = {
    {FF_GETPARAMETERNAME, parameterName},
    {FF_GETPARAMETERDEFAULT, parameterDefault},
    {FF_GETPARAMETERTYPE, parameterType},
};
static_assert(Answers::eachCodeOnce(kModuleCodes), "a code in two rows: one never answers");

}  // namespace

namespace ffgl {

FFMixed plugMain(FFUInt32 functionCode, FFMixed inputValue, FFInstanceID instanceID) {
  return Answers::plugMain(functionCode, inputValue, instanceID, kModuleCodes);
}

}  // namespace ffgl
