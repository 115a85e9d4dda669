#include "check/Selection.h"

#include <algorithm>
#include <fstream>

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

// The name without an item's index: "values.round-trip" for "values.round-trip[3]", as the list
// holds a check made for each item once.
std::string withoutItem(const std::string& name) {
  const size_t open = name.rfind('[');
  if (open == std::string::npos || name.back() != ']' || open + 2 >= name.size()) return name;
  for (size_t i = open + 1; i + 1 < name.size(); ++i)
    if (name[i] < '0' || name[i] > '9') return name;
  return name.substr(0, open);
}

void requireKnown(const std::vector<std::string>& list, const std::string& option) {
  for (const std::string& name : list) {
    bool known = false;
    for (Protocol protocol : {Protocol::FFGL_1, Protocol::FFGL_2})
      for (const CheckEntry& entry : checkList(protocol))
        known = known || (entry.kind != StepKind::Setup && names(withoutItem(name), entry.id));
    if (!known)
      throw UsageError(option + ": no check or group is named \"" + name +
                       "\" (check --list shows them)");
  }
}

std::vector<std::string> normalisedAll(std::vector<std::string> list) {
  for (std::string& name : list) name = normalised(name);
  return list;
}

}  // namespace

Selection::Selection(std::vector<std::string> only, std::vector<std::string> skip,
                     const std::vector<std::string>& skipFiles)
    : only_(normalisedAll(std::move(only))), skip_(normalisedAll(std::move(skip))) {
  requireKnown(only_, "--only");
  requireKnown(skip_, "--skip");
  for (const std::string& path : skipFiles) {
    const std::vector<std::string> named = normalisedAll(namesInSkipFile(path));
    requireKnown(named, "--skip-file " + path);
    skip_.insert(skip_.end(), named.begin(), named.end());
  }
}

std::vector<std::string> namesInSkipFile(const std::string& path) {
  std::ifstream file(path);
  if (!file) throw HostError("cannot read the skip file " + path);
  std::vector<std::string> found;
  const char* const blank = " \t\r";
  for (std::string line; std::getline(file, line);) {
    line.erase(std::min(line.find('#'), line.size()));
    const size_t start = line.find_first_not_of(blank);
    if (start == std::string::npos) continue;
    found.push_back(line.substr(start, line.find_last_not_of(blank) + 1 - start));
  }
  if (file.bad()) throw HostError("cannot read the skip file " + path);
  return found;
}

bool Selection::selects(const std::string& id) const {
  // An empty only list admits every id; a name in skip wins over the same name in only.
  if (!only_.empty() && !namesAny(only_, id)) return false;
  return !namesAny(skip_, id);
}

bool Selection::selectsGroup(const std::string& groupId) const {
  const std::string prefix = groupId + ".";
  // The list holds a check made for each item once, by its id without the item: it is chosen
  // when one of its items is, and left out when all of them are.
  std::vector<std::string> onlyChecks;
  for (const std::string& name : only_) onlyChecks.push_back(withoutItem(name));
  for (Protocol protocol : {Protocol::FFGL_1, Protocol::FFGL_2})
    for (const CheckEntry& entry : checkList(protocol)) {
      if (entry.kind == StepKind::Setup || entry.id.rfind(prefix, 0) != 0) continue;
      if ((onlyChecks.empty() || namesAny(onlyChecks, entry.id)) && !namesAny(skip_, entry.id))
        return true;
    }
  return false;
}

}  // namespace ffglhost
