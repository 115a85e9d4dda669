// The records group: the identity records and the life cycle of the module and its handshake,
// each in the terms of the plugin's protocol; no instance is made.
#include <optional>

#include "check/Answers.h"
#include "check/GroupState.h"
#include "plugin/FunctionNames.h"
#include "plugin/LoadedPlugin.h"

namespace ffglhost {
namespace {

struct Records : GroupState {
  using GroupState::GroupState;
  const PluginInfoStruct* info = nullptr;  // FF_GETINFO's record, once it answered one
  // The parameter count once initialised, for the handshake after FF_DEINITIALISE; unknown when
  // --skip left out both checks that read it.
  std::optional<FFUInt32> count;

  Outcome handshake() const { return expectSuccess(module().call(session.initialiseCode(), 0u)); }
  FFUInt32 parameterCount() const { return module().call(FF_GETNUMPARAMETERS, 0u).UIntValue; }
};

Outcome apiVersion(const PluginInfoStruct& info, Protocol protocol) {
  const std::string version =
      versionText(info.APIMajorVersion, info.APIMinorVersion, protocol.apiMinorDigits());
  const std::string says = "the record says " + version + " (major " +
                           std::to_string(info.APIMajorVersion) + ", minor " +
                           std::to_string(info.APIMinorVersion) + ")";
  if (protocol == Protocol::FFGL_1) {
    if (info.APIMajorVersion != 1 || info.APIMinorVersion > 999) return failure(says);
    // The FFGL 1.5 SDK's own samples say 1.000: 1.x hosts load an FFGL 1.0 plugin all the same.
    if (info.APIMinorVersion < 500)
      return pass(version + ": an FFGL 1.0 plugin's version, which 1.x hosts load");
    return pass(version);
  }
  if (info.APIMajorVersion != 2) return failure(says);
  if (info.APIMinorVersion < 1)
    return failure(says +
                   ": FFGL 2.0 hosts are gone, and FFGL 2.1 hosts read ranges and "
                   "thumbnails only from 2.1 plugins");
  return pass(version);
}

Outcome pluginType(const PluginInfoStruct& info, Protocol protocol) {
  if (info.PluginType == FF_SOURCE) return pass("source");
  if (info.PluginType == FF_EFFECT) return pass("effect");
  if (protocol.hasMixers() && info.PluginType == FF_MIXER) return pass("mixer");
  return failure("the type is " + std::to_string(info.PluginType));
}

Outcome shortName(const Module& module) {
  const void* text = addressIn(module.call(FF_GET_PLUGIN_SHORT_NAME, 0u));
  if (!text) return pass("none");
  const std::string name = readText(text, 4096);
  if (name.size() == 4096) return failure("the text runs past 4096 bytes without a terminator");
  if (!printable(name)) return failure("the text has control characters");
  return pass("\"" + name + "\"");
}

Outcome reinitialised(Records& s) {
  const Outcome outcome = s.handshake();
  if (!outcome.passed) return outcome;
  const FFUInt32 again = s.parameterCount();
  if (s.count && again != *s.count)
    return failure("FF_GETNUMPARAMETERS changed from " + std::to_string(*s.count) + " to " +
                   std::to_string(again));
  return pass();
}

Steps recordSteps(Records& s) {
  const Protocol protocol = s.protocol();
  const bool ffgl2 = protocol == Protocol::FFGL_2;
  const std::string initialise = s.session.initialiseName();
  return {
      s.session.load(),
      require("info-record", Severity::BreaksHosts,
              "FF_GETINFO answers a PluginInfoStruct, before " + initialise, OnFailure::RestNotRun,
              [&s] {
                const FFMixed answer = s.module().call(FF_GETINFO, 0u);
                s.info = static_cast<const PluginInfoStruct*>(addressIn(answer));
                return s.info ? pass() : failure("answered " + describeAnswer(answer));
              }),
      check("api-version", Severity::BreaksHosts,
            ffgl2 ? "PluginInfoStruct: API version 2.1 or a later 2.x"
                  : "PluginInfoStruct: API version 1.x",
            [&s] { return apiVersion(*s.info, s.protocol()); }),
      check(
          "unique-id", Severity::BreaksHosts, "PluginInfoStruct: unique ID of printable characters",
          [&s] {
            return zeroFilledField(s.info->PluginUniqueID, sizeof s.info->PluginUniqueID, "the ID");
          }),
      check("name", Severity::BreaksHosts,
            "PluginInfoStruct: name of printable characters, zero-filled",
            [&s] {
              return zeroFilledField(s.info->PluginName, sizeof s.info->PluginName, "the name");
            }),
      check("type", Severity::BreaksHosts,
            protocol.hasMixers() ? "PluginInfoStruct: type FF_EFFECT, FF_SOURCE or FF_MIXER"
                                 : "PluginInfoStruct: type FF_EFFECT or FF_SOURCE",
            [&s] { return pluginType(*s.info, s.protocol()); }),
      check("extended-info", Severity::BreaksHosts,
            "FF_GETEXTENDEDINFO answers a record with readable texts",
            [&s] { return extendedInfoReadable(s.module()); }),
      check("ffgl1-handshake-refused", Severity::BreaksHosts,
            "FF_INITIALISE (the FFGL 1.x handshake) answers FF_FAIL, so 1.x hosts refuse the "
            "plugin",
            [&s] { return expectFail(s.module().call(FF_INITIALISE, 0u)); })
          .only(!protocol.has(FF_INITIALISE)),
      check("initialise", Severity::BreaksHosts, initialise + " answers FF_SUCCESS",
            [&s] {
              const Outcome outcome = s.handshake();
              s.count = s.parameterCount();
              return outcome;
            }),
      // Only a host that initialises the module twice (a scan, then a load) sees it.
      check("initialise-again", Severity::BreaksSomeHosts,
            "a second " + initialise + " answers FF_SUCCESS",
            [&s] {
              s.count = s.parameterCount();
              return s.handshake();
            }),
      check("short-name", Severity::BreaksHosts,
            "FF_GET_PLUGIN_SHORT_NAME answers null or a readable text",
            [&s] { return shortName(s.module()); })
          .only(protocol.has(FF_GET_PLUGIN_SHORT_NAME)),
      // A host de-initialises a module it is done with; only one that heeds the answer, or that
      // initialises it again in the same process (a rescan of its plugin folder), or unloads and
      // loads it again, is hurt by what follows.
      check("deinitialise", Severity::BreaksSomeHosts, "FF_DEINITIALISE answers FF_SUCCESS",
            [&s] { return expectSuccess(s.module().call(FF_DEINITIALISE, 0u)); }),
      check("reinitialise", Severity::BreaksSomeHosts,
            initialise + " after FF_DEINITIALISE works again", [&s] { return reinitialised(s); }),
      check("last-deinitialise", Severity::BreaksSomeHosts,
            "a last FF_DEINITIALISE answers FF_SUCCESS",
            [&s] { return expectSuccess(s.module().call(FF_DEINITIALISE, 0u)); }),
      check("unload", Severity::BreaksSomeHosts, "the module unloads with dlclose",
            [&s] {
              const std::string complaint = s.session.unload();
              return complaint.empty() ? pass() : failure(complaint);
            }),
  };
}

}  // namespace

const CheckGroup& recordGroup() {
  static const CheckGroup group = declareGroup<Records>("records", "records", recordSteps);
  return group;
}

}  // namespace ffglhost
