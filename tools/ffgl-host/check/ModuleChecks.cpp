// Checks that need no instance: the identity records, the module's life cycle, capabilities
// and the answers to codes that cannot succeed, each in the terms of the plugin's protocol.
#include <algorithm>
#include <map>
#include <optional>

#include "check/Answers.h"
#include "check/CheckGroups.h"
#include "check/CheckList.h"
#include "check/CheckSession.h"
#include "plugin/FunctionNames.h"
#include "plugin/LoadedPlugin.h"

namespace ffglhost {
namespace {

// FFGL 1.x minors are compared in thousandths: major 1 with minor 500 is 1.5 and passes, while
// minor 5 fails. For FFGL 2 the minor is a plain count from 1 up, so 2 and 1 pass as 2.1. A
// failure quotes the raw fields beside the version text, since the same text could come from a
// differently scaled minor.
Outcome apiVersion(const PluginInfoStruct& info, Protocol protocol) {
  const std::string version =
      versionText(info.APIMajorVersion, info.APIMinorVersion, protocol.apiMinorDigits());
  const std::string says = "the record says " + version + " (major " +
                           std::to_string(info.APIMajorVersion) + ", minor " +
                           std::to_string(info.APIMinorVersion) + ")";
  if (protocol == Protocol::FFGL_1) {
    if (info.APIMajorVersion != 1 || info.APIMinorVersion < 500 || info.APIMinorVersion > 999)
      return failure(says);
    return pass(version);
  }
  if (info.APIMajorVersion != 2) return failure(says);
  if (info.APIMinorVersion < 1)
    return failure(says +
                   ": FFGL 2.0 hosts are gone, and FFGL 2.1 hosts read ranges and "
                   "thumbnails only from 2.1 plugins");
  return pass(version);
}

// A mixer passes only where the protocol has mixers; elsewhere its type falls through to the
// failure, which gives the number.
Outcome pluginType(const PluginInfoStruct& info, Protocol protocol) {
  if (info.PluginType == FF_SOURCE) return pass("source");
  if (info.PluginType == FF_EFFECT) return pass("effect");
  if (protocol.hasMixers() && info.PluginType == FF_MIXER) return pass("mixer");
  return failure("the type is " + std::to_string(info.PluginType));
}

// The name is optional, so a null answer passes. The read is bounded at 4096 bytes, and a text
// that fills the bound is taken as one without a terminator; the longest name accepted is
// therefore 4095 bytes.
Outcome shortName(const Module& module) {
  const void* text = addressIn(module.call(FF_GET_PLUGIN_SHORT_NAME, 0u));
  if (!text) return pass("none");
  const std::string name = readText(text, 4096);
  if (name.size() == 4096) return failure("the text runs past 4096 bytes without a terminator");
  if (!printable(name)) return failure("the text has control characters");
  return pass("\"" + name + "\"");
}

// A number answer of FF_TRUE or FF_FALSE, noted as yes or no.
Outcome yesOrNo(FFMixed answer) {
  FFUInt32 value = 0;
  std::string reason;
  if (!readNumber(answer, value, reason)) return failure(reason);
  if (value == FF_TRUE) return pass("yes");
  if (value == FF_FALSE) return pass("no");
  return failure("answered " + hex(value));
}

// Every code in the list answers FF_FAIL; codes that fail the same way are named together.
Outcome allFail(const Module& module, std::vector<FFUInt32> codes) {
  // The vector is the function's own copy, so sorting it leaves the caller's alone. Sorted codes
  // make each list below ascend.
  std::sort(codes.begin(), codes.end());
  std::map<std::string, std::string> wrong;
  for (FFUInt32 code : codes) {
    const Outcome outcome = expectFail(module.call(code, 0u));
    if (outcome.passed) continue;
    // The reason is the key, so if 99 and 1000 fail alike the text reads "code 99, 1000" and then
    // the reason once. Codes above 1000 are written in hex, which keeps 0x7FFFFFFF recognisable.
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
  // The other protocol's handshake is an unknown code here: a plugin that accepted it would claim
  // to speak both.
  codes.push_back(protocol.other().initialiseCode());
  // Codes 21 to 33 came with 1.6; a 1.5 plugin does not know them either.
  if (info && info->APIMajorVersion == 1 && info->APIMinorVersion < 600)
    for (FFUInt32 code = 21; code <= 33; ++code) codes.push_back(code);
  return codes;
}

// The lambdas hold ask and module by reference, so they have to run before this function returns.
// The loop's code is copied, as it changes with each pass.
void checkCapabilities1(Checker& c, const Module& module) {
  auto ask = [&](FFUInt32 code) { return module.call(FF_GETPLUGINCAPS, code); };
  for (FFUInt32 code : {FF_CAP_16BITVIDEO, FF_CAP_24BITVIDEO, FF_CAP_32BITVIDEO,
                        FF_CAP_PROCESSFRAMECOPY, FF_CAP_SETTIME}) {
    c.check(capabilitySlug(code),
            std::string(capabilityName(code)) + " answers FF_TRUE or FF_FALSE",
            [&, code] { return yesOrNo(ask(code)); });
  }
  // Kept out of the loop above because FF_FALSE is a failure here, not a valid no.
  c.check("processopengl", "FF_CAP_PROCESSOPENGL answers FF_TRUE (the plugin draws with OpenGL)",
          [&] {
            FFUInt32 value = 0;
            std::string reason;
            if (!readNumber(ask(FF_CAP_PROCESSOPENGL), value, reason)) return failure(reason);
            return value == FF_TRUE ? pass() : failure("answered " + hex(value));
          });
  c.check("copyorinplace", "FF_CAP_COPYORINPLACE answers a preference from 0 to 3", [&] {
    FFUInt32 value = 0;
    std::string reason;
    if (!readNumber(ask(FF_CAP_COPYORINPLACE), value, reason)) return failure(reason);
    // The value is unsigned, so the upper bound is enough; an FF_FAIL answer is far above 3 and
    // fails too.
    return value <= 3 ? pass() : failure("answered " + hex(value));
  });
}

void checkCapabilities2(Checker& c, const Module& module) {
  auto ask = [&](FFUInt32 code) { return module.call(FF_GETPLUGINCAPS, code); };
  for (FFUInt32 code : {FF_CAP_SETTIME, FF_CAP_TOP_LEFT_TEXTURE_ORIENTATION}) {
    c.check(capabilitySlug(code),
            std::string(capabilityName(code)) + " answers FF_TRUE or FF_FALSE",
            [&, code] { return yesOrNo(ask(code)); });
  }
  c.check("removed", "the capabilities FFGL 2 removed (0-4, 15) answer 0", [&] {
    for (FFUInt32 code : {0u, 1u, 2u, 3u, 4u, 15u}) {
      // Compared as 64 bits, so an answer whose low 32 bits alone are zero does not pass. The
      // first capability that answers otherwise ends the check and is the one named.
      const uint64_t answer = wholeBits(ask(code));
      if (answer != FF_FALSE)
        return failure("capability " + std::to_string(code) + " answered " + hex(answer));
    }
    return pass();
  });
}

// The input counts the plugin's type needs: a source none, an effect one or more, a mixer two.
Outcome inputCounts(const Module& module, Protocol protocol) {
  FFUInt32 minimum = 0, maximum = 0;
  std::string reason;
  if (!readNumber(module.call(FF_GETPLUGINCAPS, FF_CAP_MINIMUMINPUTFRAMES), minimum, reason) ||
      !readNumber(module.call(FF_GETPLUGINCAPS, FF_CAP_MAXIMUMINPUTFRAMES), maximum, reason))
    return failure(reason);
  // Has to come before the comparison: FF_FAIL is the largest 32-bit number, so as a maximum it
  // would pass as a very high limit.
  if (minimum == FF_FAIL || maximum == FF_FAIL) return failure("a count answered FF_FAIL");
  if (minimum > maximum)
    return failure("minimum " + std::to_string(minimum) + " is above maximum " +
                   std::to_string(maximum));
  // The record is asked for again because this check has only the module. If the answer is null,
  // the rules that depend on the type are left out and the counts stand on their own.
  const auto* info = static_cast<const PluginInfoStruct*>(addressIn(module.call(FF_GETINFO, 0u)));
  if (info && info->PluginType == FF_SOURCE && minimum > 0)
    return failure("a source asks for " + std::to_string(minimum) + " input frames");
  // Only the maximum has to reach two: a mixer with 2..2 passes, one with 1..1 fails with "takes
  // at most 1 input frames".
  if (protocol.hasMixers() && info && info->PluginType == FF_MIXER && maximum < 2)
    return failure("a mixer takes at most " + std::to_string(maximum) + " input frames");
  return pass(std::to_string(minimum) + ".." + std::to_string(maximum));
}

// The per-instance codes that came after FFGL 1.5, with instance 0 and a valid input each.
void checkLaterCodesWithoutInstance(Checker& c, const Module& module, Protocol protocol) {
  // The inputs made below point into these locals, so they must stay alive until the checks that
  // use them have run. They are valid so that the missing instance is what the plugin has to
  // refuse.
  FFGLViewportStruct viewport = {0, 0, 320, 180};
  SetBeatinfoStruct beat = {120.0f, 0.0f};
  SetHostinfoStruct host = {"ffgl-host", "1.0"};
  SetParameterElementValueStruct element = {0, 0, ffNumber(0)};
  GetParamEventsStruct events = {0, nullptr};
  char name[64] = {};
  // The plugin is told of 63 of the 64 zeroed bytes, so a text that fills the space it was given
  // is still followed by a zero.
  GetStringStruct displayName = {0, {name, sizeof name - 1}};
  auto inputFor = [&](FFUInt32 code) {
    switch (code) {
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
  };
  // Takes the per-instance codes of this protocol that are newer than 1.5. The comparison is
  // strict, so codes that 1.5 already had are left out; checkFunctionCodes asks for those by name.
  // A code added to the table gets its check here without further work, but needs a case in
  // inputFor if its input is a pointer.
  for (const driver::FunctionCode& entry : driver::allCodes()) {
    if (!entry.needsInstance || !protocol.has(entry.code) || !(driver::kFFGL15 < entry.since))
      continue;
    const FFUInt32 code = entry.code;
    const FFMixed input = inputFor(code);
    c.check(codeSlug(code) + "-without-instance",
            std::string(functionName(code, protocol)) + " without an instance answers FF_FAIL",
            [&, code, input] { return expectFail(module.call(code, input)); });
  }
}

}  // namespace

// Takes one module through its whole life: record, handshake, second handshake, end, new
// handshake, last end, unload. Each check depends on the state the ones before it left, so their
// order is part of what is tested. The handshake goes through module.call and not
// session.initialise, because its answer is itself under test.
void checkRecords(Checker& c, const std::string& path, Protocol protocol) {
  CheckSession session(c, path, protocol);
  if (!session.load()) return;
  const Module& module = session.module();
  const PluginInfoStruct* info = nullptr;
  const std::string initialise = session.initialiseName();
  const FFUInt32 initialiseCode = session.initialiseCode();

  // The four checks of the record that follow dereference info with no null test, so they rely on
  // this one having passed; that is why it is required and not merely checked.
  c.require("info-record", "FF_GETINFO answers a PluginInfoStruct, before " + initialise, [&] {
    const FFMixed answer = module.call(FF_GETINFO, 0u);
    info = static_cast<const PluginInfoStruct*>(addressIn(answer));
    return info ? pass() : failure("answered " + describeAnswer(answer));
  });
  c.check("api-version",
          protocol == Protocol::FFGL_2 ? "PluginInfoStruct: API version 2.1 or a later 2.x"
                                       : "PluginInfoStruct: API version 1.5 or a later 1.x",
          [&] { return apiVersion(*info, protocol); });
  // The ID and the name are fixed arrays that need not end in a zero, so their sizes go along to
  // bound the read.
  c.check("unique-id", "PluginInfoStruct: unique ID of printable characters", [&] {
    return zeroFilledField(info->PluginUniqueID, sizeof info->PluginUniqueID, "the ID");
  });
  c.check("name", "PluginInfoStruct: name of printable characters, zero-filled",
          [&] { return zeroFilledField(info->PluginName, sizeof info->PluginName, "the name"); });
  c.check("type",
          protocol.hasMixers() ? "PluginInfoStruct: type FF_EFFECT, FF_SOURCE or FF_MIXER"
                               : "PluginInfoStruct: type FF_EFFECT or FF_SOURCE",
          [&] { return pluginType(*info, protocol); });
  c.check("extended-info", "FF_GETEXTENDEDINFO answers a record with readable texts",
          [&] { return extendedInfoReadable(module); });
  // Runs only where FF_INITIALISE is not the protocol's own handshake, and before that handshake,
  // while the module is still uninitialised.
  if (!protocol.has(FF_INITIALISE))
    c.check(
        "ffgl1-handshake-refused",
        "FF_INITIALISE (the FFGL 1.x handshake) answers FF_FAIL, so 1.x hosts refuse the plugin",
        [&] { return expectFail(module.call(FF_INITIALISE, 0u)); });
  // The parameter count once initialised, for the handshake after FF_DEINITIALISE; unknown when
  // --skip left out both checks that read it.
  std::optional<FFUInt32> count;
  c.check("initialise", initialise + " answers FF_SUCCESS", [&] {
    const Outcome outcome = expectSuccess(module.call(initialiseCode, 0u));
    // Read after the handshake, since a plugin may register its parameters there, and kept
    // whatever the outcome was.
    count = module.call(FF_GETNUMPARAMETERS, 0u).UIntValue;
    return outcome;
  });
  c.check("initialise-again", "a second " + initialise + " answers FF_SUCCESS", [&] {
    count = module.call(FF_GETNUMPARAMETERS, 0u).UIntValue;
    return expectSuccess(module.call(initialiseCode, 0u));
  });
  if (protocol.has(FF_GET_PLUGIN_SHORT_NAME))
    c.check("short-name", "FF_GET_PLUGIN_SHORT_NAME answers null or a readable text",
            [&] { return shortName(module); });
  c.check("deinitialise", "FF_DEINITIALISE answers FF_SUCCESS",
          [&] { return expectSuccess(module.call(FF_DEINITIALISE, 0u)); });
  // The plugin must come back with the parameters it had: a count of 12 that is 0 or 24 after the
  // second start fails, which catches lists that are lost or filled twice. Without an earlier
  // count only the handshake's answer is judged.
  c.check("reinitialise", initialise + " after FF_DEINITIALISE works again", [&] {
    const Outcome outcome = expectSuccess(module.call(initialiseCode, 0u));
    if (!outcome.passed) return outcome;
    const FFUInt32 again = module.call(FF_GETNUMPARAMETERS, 0u).UIntValue;
    if (count && again != *count)
      return failure("FF_GETNUMPARAMETERS changed from " + std::to_string(*count) + " to " +
                     std::to_string(again));
    return pass();
  });
  // Pairs with the handshake of the check above, so that the module is ended before it is
  // unloaded.
  c.check("last-deinitialise", "a last FF_DEINITIALISE answers FF_SUCCESS",
          [&] { return expectSuccess(module.call(FF_DEINITIALISE, 0u)); });
  // An empty complaint means success. The module's code is gone after this, so no check that calls
  // into it may be added below.
  c.check("unload", "the module unloads with dlclose", [&] {
    const std::string complaint = session.unload();
    return complaint.empty() ? pass() : failure(complaint);
  });
}

void checkCapabilities(Checker& c, const std::string& path, Protocol protocol) {
  CheckSession session(c, path, protocol);
  // Loading comes first and a failure of either step ends the group, so the checks below can count
  // on an initialised module.
  if (!session.load() || !session.initialise()) return;
  const Module& module = session.module();
  if (protocol == Protocol::FFGL_2)
    checkCapabilities2(c, module);
  else
    checkCapabilities1(c, module);
  c.check("input-counts",
          protocol.hasMixers()
              ? "input frame counts: minimum no more than maximum, as the plugin's type needs"
              : "input frame counts: minimum no more than maximum, a source needs none",
          [&] { return inputCounts(module, protocol); });
  // Both refusals are accepted, but on all 64 bits, so a pointer or a stray high half fails.
  c.check("unknown", "unknown capabilities answer FF_FALSE or FF_FAIL", [&] {
    for (FFUInt32 code : {6u, 99u, 0xFFFFFFFFu}) {
      const FFMixed answer = module.call(FF_GETPLUGINCAPS, code);
      if (wholeBits(answer) != FF_FALSE && wholeBits(answer) != FF_FAIL)
        return failure("capability " + std::to_string(code) + " answered " +
                       hex(wholeBits(answer)));
    }
    return pass();
  });
  // Balances session.initialise above; the early return skips it, as there is then nothing
  // initialised to end.
  session.deinitialise();
}

void checkFunctionCodes(Checker& c, const std::string& path, Protocol protocol) {
  CheckSession session(c, path, protocol);
  if (!session.load() || !session.initialise()) return;
  const Module& module = session.module();

  // These codes take a pointer to a record, and here it is null: a plugin has to refuse the code
  // without reading its input.
  for (FFUInt32 code : {FF_PROCESSFRAME, FF_INSTANTIATE, FF_DEINSTANTIATE, FF_PROCESSFRAMECOPY}) {
    c.check("cpu-" + codeSlug(code),
            std::string(functionName(code)) + " (CPU frames) with no record answers FF_FAIL",
            [&, code] { return expectFail(module.call(code, nullptr)); });
  }
  // The record is fetched inside the check because the list of unknown codes depends on the
  // plugin's own 1.x version.
  c.check("unknown", "unknown function codes answer FF_FAIL", [&] {
    const auto* info = static_cast<const PluginInfoStruct*>(addressIn(module.call(FF_GETINFO, 0u)));
    return allFail(module, unknownCodes(info, protocol));
  });

  // Per-instance codes with instance 0, every other argument valid.
  SetParameterStruct record;
  record.ParameterNumber = 0;
  record.NewParameterValue = ffNumber(0);
  // No input textures and framebuffer 0: a frame such as a source would be given.
  ProcessOpenGLStruct frame = {0, nullptr, 0};
  double time = 1.0;
  // The answer to this code is a text's address, so null is as good a refusal as FF_FAIL; the
  // number codes below have to answer FF_FAIL.
  c.check("getparameterdisplay-without-instance",
          "FF_GETPARAMETERDISPLAY without an instance answers null or FF_FAIL",
          [&] { return expectNoAddress(module.call(FF_GETPARAMETERDISPLAY, 0u)); });
  c.check("setparameter-without-instance", "FF_SETPARAMETER without an instance answers FF_FAIL",
          [&] { return expectFail(module.call(FF_SETPARAMETER, &record)); });
  c.check("getparameter-without-instance", "FF_GETPARAMETER without an instance answers FF_FAIL",
          [&] { return expectFail(module.call(FF_GETPARAMETER, 0u)); });
  c.check("getinputstatus-without-instance",
          "FF_GETINPUTSTATUS without an instance answers FF_FAIL",
          [&] { return expectFail(module.call(FF_GETINPUTSTATUS, 0u)); });
  c.check("processopengl-without-instance", "FF_PROCESSOPENGL without an instance answers FF_FAIL",
          [&] { return expectFail(module.call(FF_PROCESSOPENGL, &frame)); });
  c.check("settime-without-instance", "FF_SETTIME without an instance answers FF_FAIL",
          [&] { return expectFail(module.call(FF_SETTIME, &time)); });
  checkLaterCodesWithoutInstance(c, module, protocol);
  c.check("deinstantiategl-without-instance",
          "FF_DEINSTANTIATEGL without an instance answers FF_FAIL",
          [&] { return expectFail(module.call(FF_DEINSTANTIATEGL, 0u)); });
  session.deinitialise();
}

}  // namespace ffglhost
