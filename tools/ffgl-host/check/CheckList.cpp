/*
 * Builds the catalogue of checks by declaring each group's steps without running them, so --list
 * needs no plugin. The groups' own steps come first; those marked shared are left out there and
 * added once from a CheckSession under the setup group, followed by the step between checks. The
 * result is built once per protocol and printed in aligned columns.
 */
#include "check/CheckList.h"

#include <algorithm>
#include <cctype>

#include "check/CheckGroups.h"
#include "check/CheckSession.h"
#include "check/GroupRunner.h"
#include "plugin/FunctionNames.h"

namespace ffglhost {
namespace {

// "FF_SET_BEATINFO" as "set-beatinfo", "FF_CAP_SETTIME" as "settime".
std::string slugOf(std::string name) {
  // The longer prefix is tried first: with FF_ in front, FF_CAP_SETTIME would lose three
  // characters and become cap-settime.
  for (const char* prefix : {"FF_CAP_", "FF_"})
    if (name.rfind(prefix, 0) == 0) {
      name.erase(0, std::char_traits<char>::length(prefix));
      break;
    }
  for (char& c : name) c = c == '_' ? '-' : static_cast<char>(std::tolower(c));
  return name;
}

void add(std::vector<CheckEntry>& entries, const std::string& groupId,
         const StepDeclaration& step) {
  entries.push_back({stepId(groupId, step), step.severity, step.kind, step.looksAt});
}

// The groups' own steps, then the setups they share and the parent's step between checks.
std::vector<CheckEntry> entriesFor(Protocol protocol) {
  std::vector<CheckEntry> entries;
  for (const CheckGroup* group : checkGroups(protocol))
    group->declare("", protocol, [&](const Steps& steps) {
      for (const StepDeclaration& step : declaredSteps(steps))
        if (!step.shared) add(entries, group->id(protocol), step);
    });
  const std::string setupGroup = std::string(idPrefix(protocol)) + ".setup";
  // An empty path is enough, as the steps are declared here and their bodies, which would load the
  // module, are not run.
  CheckSession session("", protocol);
  for (const StepDeclaration& step : declaredSteps(session.setupSteps()))
    add(entries, setupGroup, step);
  add(entries, setupGroup, betweenChecks());
  return entries;
}

}  // namespace

const char* idPrefix(Protocol protocol) { return protocol == Protocol::FFGL_2 ? "ffgl2" : "ffgl1"; }

// Looks the name up as FFGL 2 whatever the plugin's protocol, so a code has the same slug under
// both.
std::string codeSlug(FFUInt32 value) { return slugOf(functionName(value, Protocol::FFGL_2)); }

std::string capabilitySlug(FFUInt32 value) { return slugOf(capabilityName(value)); }

const std::vector<CheckEntry>& checkList(Protocol protocol) {
  static const std::vector<CheckEntry> ffgl1 = entriesFor(Protocol::FFGL_1);
  static const std::vector<CheckEntry> ffgl2 = entriesFor(Protocol::FFGL_2);
  return protocol == Protocol::FFGL_2 ? ffgl2 : ffgl1;
}

void printCheckList(FILE* out) {
  int width = 0;
  // One width over both protocols keeps the columns aligned across the two lists.
  for (Protocol protocol : {Protocol::FFGL_1, Protocol::FFGL_2})
    for (const CheckEntry& entry : checkList(protocol))
      width = std::max(width, static_cast<int>(entry.id.size()));
  for (Protocol protocol : {Protocol::FFGL_1, Protocol::FFGL_2}) {
    std::fprintf(out, "%s checks (%s plugins):\n", idPrefix(protocol), protocol.name());
    for (const CheckEntry& entry : checkList(protocol)) {
      const char* note =
          entry.kind == StepKind::Setup ? " (a setup step, shown when it fails)" : "";
      std::fprintf(out, "  %-*s  %-17s  %s%s\n", width, entry.id.c_str(),
                   severityName(entry.severity), entry.looksAt.c_str(), note);
    }
  }
}

}  // namespace ffglhost
