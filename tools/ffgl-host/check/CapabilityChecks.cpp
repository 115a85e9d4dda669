// The capabilities group: FF_GETPLUGINCAPS for each capability the plugin's protocol has, the
// ones FFGL 2 removed, the input counts and unknown capabilities.
#include <algorithm>

#include "check/Answers.h"
#include "check/CheckList.h"
#include "check/GroupState.h"
#include "plugin/FunctionNames.h"
#include "plugin/LoadedPlugin.h"

namespace ffglhost {
namespace {

// Adds no data to GroupState: ask() returns the raw answer and leaves judging it to the callers.
// It goes through module(), so the steps that use it stand after session.load() in
// capabilitySteps.
struct Capabilities : GroupState {
  using GroupState::GroupState;
  FFMixed ask(FFUInt32 capability) const { return module().call(FF_GETPLUGINCAPS, capability); }
};

// A number answer of FF_TRUE or FF_FALSE, noted as yes or no.
Outcome yesOrNo(FFMixed answer) {
  FFUInt32 value = 0;
  std::string reason;
  if (!readNumber(answer, value, reason)) return failure(reason);
  if (value == FF_TRUE) return pass("yes");
  if (value == FF_FALSE) return pass("no");
  // Other non-zero numbers are not read as yes: 2 fails here and is shown in hex.
  return failure("answered " + hex(value));
}

// A number answer from `least` to `most`.
Outcome between(FFMixed answer, FFUInt32 least, FFUInt32 most) {
  FFUInt32 value = 0;
  std::string reason;
  if (!readNumber(answer, value, reason)) return failure(reason);
  // Both ends are in range, so equal bounds ask for one exact value, as processopengl does with
  // FF_TRUE twice. With bounds 0 and 3 an answer of 3 passes, while 4 or FF_FAIL (0xFFFFFFFF)
  // fails.
  return value >= least && value <= most ? pass() : failure("answered " + hex(value));
}

// The input counts the plugin's type needs: a source none, an effect one or more, a mixer two.
Outcome inputCounts(const Module& module, Protocol protocol) {
  FFUInt32 minimum = 0, maximum = 0;
  std::string reason;
  // The || stops at the first count that cannot be read, so reason belongs to that one, and the
  // maximum is not asked for after a bad minimum.
  if (!readNumber(module.call(FF_GETPLUGINCAPS, FF_CAP_MINIMUMINPUTFRAMES), minimum, reason) ||
      !readNumber(module.call(FF_GETPLUGINCAPS, FF_CAP_MAXIMUMINPUTFRAMES), maximum, reason))
    return failure(reason);
  // Must come before the comparison below: FF_FAIL is the largest 32-bit number, so a minimum of 1
  // with a maximum of FF_FAIL would otherwise pass as a range.
  if (minimum == FF_FAIL || maximum == FF_FAIL) return failure("a count answered FF_FAIL");
  if (minimum > maximum)
    return failure("minimum " + std::to_string(minimum) + " is above maximum " +
                   std::to_string(maximum));
  // A null record skips the two type rules below, and the counts then pass on their order alone.
  const auto* info = static_cast<const PluginInfoStruct*>(addressIn(module.call(FF_GETINFO, 0u)));
  // A source is judged by its minimum, so 0..1 passes and 1..1 fails; the mixer rule looks at the
  // maximum, so 1..2 passes and 0..1 fails.
  if (info && info->PluginType == FF_SOURCE && minimum > 0)
    return failure("a source asks for " + std::to_string(minimum) + " input frames");
  if (protocol.hasMixers() && info && info->PluginType == FF_MIXER && maximum < 2)
    return failure("a mixer takes at most " + std::to_string(maximum) + " input frames");
  return pass(std::to_string(minimum) + ".." + std::to_string(maximum));
}

// Each of `capabilities` answers one of `allowed`.
Outcome answersAmong(const Capabilities& s, std::initializer_list<FFUInt32> capabilities,
                     std::initializer_list<uint64_t> allowed) {
  for (FFUInt32 capability : capabilities) {
    // Compared at 64 bits, so FF_FAIL matches as 0x00000000FFFFFFFF and not with upper bits set.
    // The first refused answer ends the loop.
    const uint64_t answer = wholeBits(s.ask(capability));
    if (std::find(allowed.begin(), allowed.end(), answer) == allowed.end())
      return failure("capability " + std::to_string(capability) + " answered " + hex(answer));
  }
  return pass();
}

// A capability of the plugin's protocol that answers yes or no.
Step yesOrNoCapability(Capabilities& s, FFUInt32 capability) {
  // The capability is captured by value because the lambda runs after this function has returned;
  // s is captured by reference and has to outlive the step.
  return check(capabilitySlug(capability), Severity::BreaksSomeHosts,
               std::string(capabilityName(capability)) + " answers FF_TRUE or FF_FALSE",
               [&s, capability] { return yesOrNo(s.ask(capability)); })
      .only(s.protocol().hasCapability(capability));
}

// Building the list must not call the plugin: the questions sit in lambdas that run later, between
// initialise and deinitialise, and --list declares these steps with an empty path and no module
// loaded.
Steps capabilitySteps(Capabilities& s) {
  const Protocol protocol = s.protocol();
  return {
      s.session.load(),
      s.session.initialise(),
      yesOrNoCapability(s, FF_CAP_16BITVIDEO),
      yesOrNoCapability(s, FF_CAP_24BITVIDEO),
      yesOrNoCapability(s, FF_CAP_32BITVIDEO),
      yesOrNoCapability(s, FF_CAP_PROCESSFRAMECOPY),
      yesOrNoCapability(s, FF_CAP_SETTIME),
      yesOrNoCapability(s, FF_CAP_TOP_LEFT_TEXTURE_ORIENTATION),
      check("processopengl", Severity::BreaksHosts,
            "FF_CAP_PROCESSOPENGL answers FF_TRUE (the plugin draws with OpenGL)",
            [&s] { return between(s.ask(FF_CAP_PROCESSOPENGL), FF_TRUE, FF_TRUE); })
          .only(protocol.hasCapability(FF_CAP_PROCESSOPENGL)),
      check("copyorinplace", Severity::BreaksSomeHosts,
            "FF_CAP_COPYORINPLACE answers a preference from 0 to 3",
            [&s] { return between(s.ask(FF_CAP_COPYORINPLACE), 0, 3); })
          .only(protocol.hasCapability(FF_CAP_COPYORINPLACE)),
      check("removed", Severity::BreaksSomeHosts,
            "the capabilities FFGL 2 removed (0-4, 15) answer 0",
            [&s] {
              // FF_FAIL is not accepted here, unlike for the unknown capabilities below.
              return answersAmong(s, {0u, 1u, 2u, 3u, 4u, 15u}, {FF_FALSE});
            })
          .only(protocol == Protocol::FFGL_2),
      check("input-counts", Severity::BreaksHosts,
            protocol.hasMixers()
                ? "input frame counts: minimum no more than maximum, as the plugin's type needs"
                : "input frame counts: minimum no more than maximum, a source needs none",
            [&s] { return inputCounts(s.module(), s.protocol()); }),
      check("unknown", Severity::BreaksSomeHosts, "unknown capabilities answer FF_FALSE or FF_FAIL",
            [&s] {
              return answersAmong(s, {6u, 99u, 0xFFFFFFFFu}, {FF_FALSE, FF_FAIL});
            }),
      s.session.deinitialise(),
  };
}

}  // namespace

const CheckGroup& capabilityGroup() {
  // Built on the first call and kept until the program ends, so the address checkGroups stores
  // stays valid.
  static const CheckGroup group =
      declareGroup<Capabilities>("capabilities", "capabilities", capabilitySteps);
  return group;
}

}  // namespace ffglhost
