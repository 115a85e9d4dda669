// A table of state changes, each of which a field set must see in one named entry of one group.
#pragma once

#include <functional>
#include <vector>

#include "glstate/Snapshot.h"

namespace glstate_test {

struct StateChange {
  const char* entry;            // the entry that must differ, as the snapshot names it
  glstate::Group group;         // the group it must be reported in, and the only one
  std::function<void()> apply;  // changes the state
  std::function<void()> undo;   // puts it back
};

// For each change: applied, it shows as a line for its entry in its group's changes and in no
// other group, and (where the entry has a fixed initial value) in the changes from the defaults
// too; undone, the state equals the first snapshot again. The queries raise no GL error.
void expectEachChangeSeen(const glstate::FieldSet& set, const std::vector<StateChange>& changes);

}  // namespace glstate_test
