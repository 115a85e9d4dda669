/*
 * Applies each change of a table between two snapshots and checks that it appears under its own
 * entry and group and nowhere else. One snapshot taken at the start is the reference for all rows,
 * so a row that is not fully undone also disturbs those after it. The two helpers search the
 * reported lines and tell whether an entry has a default to compare with.
 */
#include "StateChange.h"

#include <gtest/gtest.h>

#include <string>

namespace glstate_test {
namespace {

using glstate::Snapshot;

::testing::AssertionResult hasLineFor(const std::vector<std::string>& lines,
                                      const std::string& entry) {
  // The added space makes the whole name match: "GL_BLEND " does not accept a line for
  // GL_BLEND_COLOR.
  for (const std::string& line : lines)
    if (line.rfind(entry + " ", 0) == 0) return ::testing::AssertionSuccess();
  std::string all;
  for (const std::string& line : lines) all += "\n  " + line;
  return ::testing::AssertionFailure() << "no line for " << entry << " among:" << all;
}

// An entry that is not in the snapshot counts as having no initial value.
bool hasInitialValue(const Snapshot& snapshot, const std::string& entry) {
  for (const glstate::Entry& e : snapshot.entries())
    if (e.name == entry) return !e.initial.empty();
  return false;
}

}  // namespace

void expectEachChangeSeen(const glstate::FieldSet& set, const std::vector<StateChange>& changes) {
  const Snapshot before = glstate::capture(set);
  ASSERT_TRUE(before.queryErrors().empty()) << before.queryErrors().front();
  ASSERT_EQ(before.value("glGetError"), "GL_NO_ERROR");
  for (const StateChange& change : changes) {
    SCOPED_TRACE(change.entry);
    change.apply();
    const Snapshot changed = glstate::capture(set);
    // Undone before anything is checked, so a fatal assertion below cannot leave the state changed
    // for later tests.
    change.undo();
    EXPECT_TRUE(changed.queryErrors().empty());
    ASSERT_NE(changed.value(change.entry), "") << "no such entry";
    EXPECT_TRUE(hasLineFor(glstate::changes(before, changed, change.group), change.entry));
    for (glstate::Group other : set.groups()) {
      if (other == change.group) continue;
      EXPECT_EQ(glstate::changes(before, changed, other), std::vector<std::string>{})
          << "in " << glstate::groupName(other);
    }
    if (hasInitialValue(changed, change.entry)) {
      EXPECT_TRUE(hasLineFor(glstate::changesFromDefaults(changed, change.group), change.entry));
    }
    EXPECT_EQ(glstate::differences(before, glstate::capture(set)), "") << "after the undo";
  }
}

}  // namespace glstate_test
