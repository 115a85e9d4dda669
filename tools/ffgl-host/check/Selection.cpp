/*
 * Matches the user's names against check ids by prefix, supplying the protocol part where a name
 * lacks it. The constructor normalises both lists and then rejects unknown names, so the later
 * queries work on names known to match something. A group is selected through its checks, by
 * asking selects about each listed one.
 */
#include "check/Selection.h"

#include "check/CheckList.h"
#include "shared/Errors.h"

namespace ffglhost {
namespace {

// "gl state", as the groups are shown, names the group "gl-state".
std::string normalised(std::string name) {
  for (char& c : name)
    if (c == ' ') c = '-';
  return name;
}

bool hasProtocolPart(const std::string& name) {
  return name == "ffgl1" || name == "ffgl2" || name.rfind("ffgl1.", 0) == 0 ||
         name.rfind("ffgl2.", 0) == 0;
}

// Does `name` stand for the id: the id itself, a group or check it belongs to, or either without
// the protocol's part?
bool names(const std::string& name, const std::string& id) {
  // The prefix is borrowed from the id: "strings" against "ffgl2.strings.group-null-buffer"
  // becomes "ffgl2.strings", so one short name can match under both protocols.
  const std::string full = hasProtocolPart(name) ? name : id.substr(0, id.find('.') + 1) + name;
  if (id.compare(0, full.size(), full) != 0) return false;
  // The match must end at a boundary: "ffgl2.str" does not name "ffgl2.strings", while
  // "ffgl1.values.round-trip" does name "ffgl1.values.round-trip[3]".
  return id.size() == full.size() || id[full.size()] == '.' || id[full.size()] == '[';
}

bool namesAny(const std::vector<std::string>& list, const std::string& id) {
  for (const std::string& name : list)
    if (names(name, id)) return true;
  return false;
}

void requireKnown(const std::vector<std::string>& list, const char* option) {
  for (const std::string& name : list) {
    bool known = false;
    // Both protocols' lists are searched, so a name that exists in only one of them is accepted
    // whichever module is checked.
    for (Protocol protocol : {Protocol::FFGL_1, Protocol::FFGL_2})
      for (const CheckEntry& entry : checkList(protocol))
        known = known || (entry.kind != StepKind::Setup && names(name, entry.id));
    if (!known)
      throw UsageError(std::string(option) + ": no check or group is named \"" + name +
                       "\" (check --list shows them)");
  }
}

std::vector<std::string> normalisedAll(std::vector<std::string> list) {
  for (std::string& name : list) name = normalised(name);
  return list;
}

}  // namespace

Selection::Selection(std::vector<std::string> only, std::vector<std::string> skip)
    : only_(normalisedAll(std::move(only))), skip_(normalisedAll(std::move(skip))) {
  requireKnown(only_, "--only");
  requireKnown(skip_, "--skip");
}

bool Selection::selects(const std::string& id) const {
  // An empty only list admits every id; a name in skip wins over the same name in only.
  if (!only_.empty() && !namesAny(only_, id)) return false;
  return !namesAny(skip_, id);
}

bool Selection::selectsGroup(const std::string& groupId) const {
  const std::string prefix = groupId + ".";
  for (Protocol protocol : {Protocol::FFGL_1, Protocol::FFGL_2})
    for (const CheckEntry& entry : checkList(protocol))
      if (entry.kind != StepKind::Setup && entry.id.rfind(prefix, 0) == 0 && selects(entry.id))
        return true;
  return false;
}

}  // namespace ffglhost
