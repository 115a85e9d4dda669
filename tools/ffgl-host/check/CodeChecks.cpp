// The codes group: the codes a plugin must refuse without an instance: FFGL 1.5's CPU-frame codes
// with no record, codes its protocol does not know, and every per-instance code with instance 0
// and an otherwise valid input.
#include <algorithm>
#include <map>

#include "check/Answers.h"
#include "check/CheckList.h"
#include "check/GroupState.h"
#include "plugin/FunctionNames.h"
#include "plugin/LoadedPlugin.h"

namespace ffglhost {
namespace {

// The records of valid inputs, for calls whose only fault is instance 0.
struct Codes : GroupState {
  using GroupState::GroupState;
  SetParameterStruct parameter = {0, ffNumber(0)};
  ProcessOpenGLStruct frame = {0, nullptr, 0};
  double time = 1.0;
  FFGLViewportStruct viewport = {0, 0, 320, 180};
  SetBeatinfoStruct beat = {120.0f, 0.0f};
  SetHostinfoStruct host = {"ffgl-host", "1.0"};
  SetParameterElementValueStruct element = {0, 0, ffNumber(0)};
  GetParamEventsStruct events = {0, nullptr};
  char name[64] = {};
  GetStringStruct displayName = {0, {name, sizeof name - 1}};

  // A valid input for a call with `code`.
  FFMixed inputFor(FFUInt32 code) {
    switch (code) {
      case FF_SETPARAMETER:
        return ffPointer(&parameter);
      case FF_PROCESSOPENGL:
        return ffPointer(&frame);
      case FF_SETTIME:
        return ffPointer(&time);
      case FF_RESIZE:
        return ffPointer(&viewport);
      case FF_SET_PARAMETER_ELEMENT_VALUE:
        return ffPointer(&element);
      case FF_SET_BEATINFO:
        return ffPointer(&beat);
      case FF_SET_HOSTINFO:
        return ffPointer(&host);
      case FF_SET_SAMPLERATE:
        return ffNumber(44100);
      case FF_GET_PARAMETER_EVENTS:
        return ffPointer(&events);
      case FF_ENABLE_PLUGIN_CAP:
        return ffNumber(FF_CAP_TOP_LEFT_TEXTURE_ORIENTATION);
      case FF_GET_PARAM_DISPLAY_NAME:
        return ffPointer(&displayName);
      default:
        return ffNumber(0);
    }
  }
};

// Every code in the list answers FF_FAIL; codes that fail the same way are named together.
Outcome allFail(const Module& module, std::vector<FFUInt32> codes) {
  std::sort(codes.begin(), codes.end());
  std::map<std::string, std::string> wrong;
  for (FFUInt32 code : codes) {
    const Outcome outcome = expectFail(module.call(code, 0u));
    if (outcome.passed) continue;
    std::string& list = wrong[outcome.reason];
    list += (list.empty() ? "" : ", ") + (code > 1000 ? hex(code) : std::to_string(code));
  }
  std::string reasons;
  for (const auto& [reason, list] : wrong)
    reasons += (reasons.empty() ? "" : "; ") + ("code " + list + " " + reason);
  return reasons.empty() ? pass() : failure(reasons);
}

// The codes the protocol does not know.
std::vector<FFUInt32> unknownCodes(const PluginInfoStruct* info, Protocol protocol) {
  std::vector<FFUInt32> codes = {99, 1000, 0x7FFFFFFF, 0xFFFFFFFF};
  if (protocol == Protocol::FFGL_2) {
    // The codes no version assigns, below the first free one and that one.
    for (FFUInt32 code = 0; code <= driver::kFirstFreeCode; ++code)
      if (!driver::findCode(code)) codes.push_back(code);
    return codes;
  }
  codes.push_back(protocol.other().initialiseCode());
  // Codes 21 to 33 came with 1.6; a 1.5 plugin does not know them either.
  if (info && info->APIMajorVersion == 1 && info->APIMinorVersion < 600)
    for (FFUInt32 code = 21; code <= 33; ++code) codes.push_back(code);
  return codes;
}

// An FFGL 1.5 CPU-frame code with no record: an OpenGL plugin refuses it.
Step cpuCode(Codes& s, FFUInt32 code) {
  return check("cpu-" + codeSlug(code), Severity::Robustness,
               std::string(functionName(code)) + " (CPU frames) with no record answers FF_FAIL",
               [&s, code] { return expectFail(s.module().call(code, nullptr)); });
}

// A per-instance code with instance 0.
Step withoutInstance(Codes& s, FFUInt32 code) {
  return check(
             codeSlug(code) + "-without-instance", Severity::Robustness,
             std::string(functionName(code, s.protocol())) + " without an instance answers FF_FAIL",
             [&s, code] { return expectFail(s.module().call(code, s.inputFor(code))); })
      .only(s.protocol().has(code));
}

// The per-instance codes that came after FFGL 1.5, each with instance 0.
Steps laterCodesWithoutInstance(Codes& s) {
  Steps steps;
  for (const driver::FunctionCode& entry : driver::allCodes())
    if (entry.needsInstance && driver::kFFGL15 < entry.since)
      steps.push_back(withoutInstance(s, entry.code));
  return steps;
}

Steps codeSteps(Codes& s) {
  return {
      s.session.load(),
      s.session.initialise(),
      cpuCode(s, FF_PROCESSFRAME),
      cpuCode(s, FF_INSTANTIATE),
      cpuCode(s, FF_DEINSTANTIATE),
      cpuCode(s, FF_PROCESSFRAMECOPY),
      check("unknown", Severity::BreaksSomeHosts, "unknown function codes answer FF_FAIL",
            [&s] {
              const auto* info =
                  static_cast<const PluginInfoStruct*>(addressIn(s.module().call(FF_GETINFO, 0u)));
              return allFail(s.module(), unknownCodes(info, s.protocol()));
            }),
      check("getparameterdisplay-without-instance", Severity::Robustness,
            "FF_GETPARAMETERDISPLAY without an instance answers null or FF_FAIL",
            [&s] { return expectNoAddress(s.module().call(FF_GETPARAMETERDISPLAY, 0u)); }),
      withoutInstance(s, FF_SETPARAMETER),
      withoutInstance(s, FF_GETPARAMETER),
      withoutInstance(s, FF_GETINPUTSTATUS),
      withoutInstance(s, FF_PROCESSOPENGL),
      withoutInstance(s, FF_SETTIME),
      laterCodesWithoutInstance(s),
      withoutInstance(s, FF_DEINSTANTIATEGL),
      s.session.deinitialise(),
  };
}

}  // namespace

const CheckGroup& codeGroup() {
  static const CheckGroup group = declareGroup<Codes>("codes", "codes", codeSteps);
  return group;
}

}  // namespace ffglhost
