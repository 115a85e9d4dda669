// Checks that need no instance: the identity records, the module's life cycle, capabilities
// and the answers to codes that cannot succeed.
#include <algorithm>
#include <cstring>
#include <map>
#include <set>

#include "check/Answers.h"
#include "check/CheckGroups.h"
#include "check/CheckSession.h"
#include "plugin/FunctionNames.h"
#include "plugin/Plugin.h"

namespace ffglhost {
namespace {

// Printable characters, then only zero bytes to the end of the field; at least one character.
Outcome zeroFilledField(const char* field, size_t size, const char* what) {
  size_t length = strnlen(field, size);
  if (length == 0) return failure(std::string(what) + " is empty");
  for (size_t i = 0; i < length; ++i) {
    const unsigned char c = static_cast<unsigned char>(field[i]);
    if (c < 0x20 || c > 0x7E)
      return failure(std::string(what) + " has an unprintable byte " + hex(c) + " at " +
                     std::to_string(i));
  }
  for (size_t i = length; i < size; ++i)
    if (field[i] != '\0')
      return failure(std::string(what) + " has a stray byte after its terminator, at " +
                     std::to_string(i));
  return pass("\"" + std::string(field, length) + "\"");
}

}  // namespace

void checkRecords(Checker& c, const std::string& path) {
  CheckSession session(c, path);
  if (!session.load()) return;
  const Module& module = session.module();
  const PluginInfoStruct* info = nullptr;

  c.require("FF_GETINFO answers a PluginInfoStruct, before FF_INITIALISE", [&] {
    const FFMixed answer = module.call(FF_GETINFO, 0u);
    info = static_cast<const PluginInfoStruct*>(addressOf(answer));
    return info ? pass() : failure("answered " + describeAnswer(answer));
  });
  c.check("PluginInfoStruct: API version 1.5 or a later 1.x", [&] {
    const std::string version = versionText(info->APIMajorVersion, info->APIMinorVersion, 3);
    if (info->APIMajorVersion != 1 || info->APIMinorVersion < 500 || info->APIMinorVersion > 999)
      return failure("the record says " + version + " (major " +
                     std::to_string(info->APIMajorVersion) + ", minor " +
                     std::to_string(info->APIMinorVersion) + ")");
    return pass(version);
  });
  c.check("PluginInfoStruct: unique ID of printable characters", [&] {
    return zeroFilledField(info->PluginUniqueID, sizeof info->PluginUniqueID, "the ID");
  });
  c.check("PluginInfoStruct: name of printable characters, zero-filled",
          [&] { return zeroFilledField(info->PluginName, sizeof info->PluginName, "the name"); });
  c.check("PluginInfoStruct: type FF_EFFECT or FF_SOURCE", [&] {
    if (info->PluginType == FF_SOURCE) return pass("source");
    if (info->PluginType == FF_EFFECT) return pass("effect");
    return failure("the type is " + std::to_string(info->PluginType));
  });
  c.check("FF_GETEXTENDEDINFO answers a record with readable texts", [&] {
    const FFMixed answer = module.call(FF_GETEXTENDEDINFO, 0u);
    const auto* extended = static_cast<const PluginExtendedInfoStruct*>(addressOf(answer));
    if (!extended) return failure("answered " + describeAnswer(answer));
    for (const char* text : {extended->Description, extended->About}) {
      if (!text) continue;
      const size_t length = strnlen(text, 4096);
      if (length == 4096) return failure("a text runs past 4096 bytes without a terminator");
      if (!printable(std::string(text, length))) return failure("a text has control characters");
    }
    if (extended->FreeFrameExtendedDataSize > 0 && !extended->FreeFrameExtendedDataBlock)
      return failure("extended data of " + std::to_string(extended->FreeFrameExtendedDataSize) +
                     " bytes without a block");
    return pass();
  });
  FFUInt32 count = 0;
  c.check("FF_INITIALISE answers FF_SUCCESS",
          [&] { return expectSuccess(module.call(FF_INITIALISE, 0u)); });
  c.check("a second FF_INITIALISE answers FF_SUCCESS", [&] {
    count = module.call(FF_GETNUMPARAMETERS, 0u).UIntValue;
    return expectSuccess(module.call(FF_INITIALISE, 0u));
  });
  c.check("FF_DEINITIALISE answers FF_SUCCESS",
          [&] { return expectSuccess(module.call(FF_DEINITIALISE, 0u)); });
  c.check("FF_INITIALISE after FF_DEINITIALISE works again", [&] {
    const Outcome outcome = expectSuccess(module.call(FF_INITIALISE, 0u));
    if (!outcome.passed) return outcome;
    const FFUInt32 again = module.call(FF_GETNUMPARAMETERS, 0u).UIntValue;
    if (again != count)
      return failure("FF_GETNUMPARAMETERS changed from " + std::to_string(count) + " to " +
                     std::to_string(again));
    return pass();
  });
  c.check("a last FF_DEINITIALISE answers FF_SUCCESS",
          [&] { return expectSuccess(module.call(FF_DEINITIALISE, 0u)); });
  c.check("the module unloads with dlclose", [&] {
    const std::string complaint = session.unload();
    return complaint.empty() ? pass() : failure(complaint);
  });
}

void checkCapabilities(Checker& c, const std::string& path) {
  CheckSession session(c, path);
  if (!session.load() || !session.initialise()) return;
  const Module& module = session.module();
  auto ask = [&](FFUInt32 code) { return module.call(FF_GETPLUGINCAPS, code); };

  for (FFUInt32 code : {FF_CAP_16BITVIDEO, FF_CAP_24BITVIDEO, FF_CAP_32BITVIDEO,
                        FF_CAP_PROCESSFRAMECOPY, FF_CAP_SETTIME}) {
    c.check(std::string(capabilityName(code)) + " answers FF_TRUE or FF_FALSE", [&, code] {
      FFUInt32 value = 0;
      std::string reason;
      if (!readNumber(ask(code), value, reason)) return failure(reason);
      if (value == FF_TRUE) return pass("yes");
      if (value == FF_FALSE) return pass("no");
      return failure("answered " + hex(value));
    });
  }
  c.check("FF_CAP_PROCESSOPENGL answers FF_TRUE (the plugin draws with OpenGL)", [&] {
    FFUInt32 value = 0;
    std::string reason;
    if (!readNumber(ask(FF_CAP_PROCESSOPENGL), value, reason)) return failure(reason);
    return value == FF_TRUE ? pass() : failure("answered " + hex(value));
  });
  c.check("FF_CAP_COPYORINPLACE answers a preference from 0 to 3", [&] {
    FFUInt32 value = 0;
    std::string reason;
    if (!readNumber(ask(FF_CAP_COPYORINPLACE), value, reason)) return failure(reason);
    return value <= 3 ? pass() : failure("answered " + hex(value));
  });
  c.check("input frame counts: minimum no more than maximum, a source needs none", [&] {
    FFUInt32 minimum = 0, maximum = 0;
    std::string reason;
    if (!readNumber(ask(FF_CAP_MINIMUMINPUTFRAMES), minimum, reason) ||
        !readNumber(ask(FF_CAP_MAXIMUMINPUTFRAMES), maximum, reason))
      return failure(reason);
    if (minimum == FF_FAIL || maximum == FF_FAIL) return failure("a count answered FF_FAIL");
    if (minimum > maximum)
      return failure("minimum " + std::to_string(minimum) + " is above maximum " +
                     std::to_string(maximum));
    const auto* info = static_cast<const PluginInfoStruct*>(addressOf(module.call(FF_GETINFO, 0u)));
    if (info && info->PluginType == FF_SOURCE && minimum > 0)
      return failure("a source asks for " + std::to_string(minimum) + " input frames");
    return pass(std::to_string(minimum) + ".." + std::to_string(maximum));
  });
  c.check("unknown capabilities answer FF_FALSE or FF_FAIL", [&] {
    for (FFUInt32 code : {6u, 99u, 0xFFFFFFFFu}) {
      const FFMixed answer = ask(code);
      if (wholeBits(answer) != FF_FALSE && wholeBits(answer) != FF_FAIL)
        return failure("capability " + std::to_string(code) + " answered " +
                       hex(wholeBits(answer)));
    }
    return pass();
  });
  session.deinitialise();
}

void checkFunctionCodes(Checker& c, const std::string& path) {
  CheckSession session(c, path);
  if (!session.load() || !session.initialise()) return;
  const Module& module = session.module();

  for (FFUInt32 code : {FF_PROCESSFRAME, FF_INSTANTIATE, FF_DEINSTANTIATE, FF_PROCESSFRAMECOPY}) {
    c.check(std::string(functionName(code)) + " (CPU frames) with no record answers FF_FAIL",
            [&, code] { return expectFail(module.call(code, nullptr)); });
  }
  c.check("unknown function codes answer FF_FAIL", [&] {
    const auto* info = static_cast<const PluginInfoStruct*>(addressOf(module.call(FF_GETINFO, 0u)));
    std::vector<FFUInt32> codes = {34, 99, 1000, 0x7FFFFFFF, 0xFFFFFFFF};
    // Codes 21 to 33 came with 1.6; a 1.5 plugin does not know them either.
    if (info && info->APIMajorVersion == 1 && info->APIMinorVersion < 600)
      for (FFUInt32 code = 21; code <= 33; ++code) codes.push_back(code);
    std::sort(codes.begin(), codes.end());
    // Codes that fail the same way are named together.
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
  });

  // Per-instance codes with instance 0, every other argument valid.
  SetParameterStruct record;
  record.ParameterNumber = 0;
  record.NewParameterValue = ffNumber(0);
  ProcessOpenGLStruct frame = {0, nullptr, 0};
  double time = 1.0;
  c.check("FF_GETPARAMETERDISPLAY without an instance answers null or FF_FAIL",
          [&] { return expectNoAddress(module.call(FF_GETPARAMETERDISPLAY, 0u)); });
  c.check("FF_SETPARAMETER without an instance answers FF_FAIL",
          [&] { return expectFail(module.call(FF_SETPARAMETER, &record)); });
  c.check("FF_GETPARAMETER without an instance answers FF_FAIL",
          [&] { return expectFail(module.call(FF_GETPARAMETER, 0u)); });
  c.check("FF_GETINPUTSTATUS without an instance answers FF_FAIL",
          [&] { return expectFail(module.call(FF_GETINPUTSTATUS, 0u)); });
  c.check("FF_PROCESSOPENGL without an instance answers FF_FAIL",
          [&] { return expectFail(module.call(FF_PROCESSOPENGL, &frame)); });
  c.check("FF_SETTIME without an instance answers FF_FAIL",
          [&] { return expectFail(module.call(FF_SETTIME, &time)); });
  c.check("FF_DEINSTANTIATEGL without an instance answers FF_FAIL",
          [&] { return expectFail(module.call(FF_DEINSTANTIATEGL, 0u)); });
  session.deinitialise();
}

}  // namespace ffglhost
