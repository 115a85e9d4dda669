/*
 * Collects the distinct groups of a set's fields by marking, then listing them.
 */
#include "FieldSet.h"

namespace glstate {

std::vector<Group> FieldSet::groups() const {
  // Indexed by group value, so kGroupCount must stay above the last enumerator, now 9.
  bool present[kGroupCount] = {};
  for (const Block& block : blocks_)
    for (const Table& table : block.tables)
      for (size_t i = 0; i < table.count; ++i)
        present[static_cast<int>(table.fields[i].group)] = true;
  std::vector<Group> groups;
  for (int group = 0; group < kGroupCount; ++group)
    if (present[group]) groups.push_back(static_cast<Group>(group));
  return groups;
}

}  // namespace glstate
