// A snapshot of the GL state a plugin must hand back to its host: the values of every field of a
// set, as named entries with printable values in groups, compared with an earlier snapshot or
// with GL's initial state, one readable line per difference.
//
// This header includes no GL header, so it mixes with the plugin's GL/gl.h as well as libepoxy.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "FieldSet.h"

namespace glstate {

// One state item: "GL_BLEND" "off", "GL_TEXTURE_BINDING_2D of unit 0" "3", ...
struct Entry {
  Group group = Group::Other;
  std::string name;
  std::string value;    // "on", "GL_SRC_ALPHA", "0 0 320 180", ...
  std::string initial;  // GL's initial value written the same way; "" when the host sets it
};

class Snapshot {
 public:
  // An empty snapshot of no set, to be assigned a capture; it compares with no other.
  Snapshot() = default;

  // Reads the current context's state for every field of `set`, leaving the state as it was. The
  // pending errors are drained first and become the "glGetError" entry; an error a query of the
  // set raises is drained too and its entry noted in queryErrors().
  static Snapshot capture(const FieldSet& set);

  const FieldSet& set() const { return *set_; }     // not for an empty snapshot
  size_t size() const { return readings_.size(); }  // entries
  Entry entry(size_t index) const;
  std::string name(size_t index) const;  // the entry's name alone
  std::vector<Entry> entries() const;

  // The value of the entry with that name ("GL_BLEND" gives "off"); "" when there is none.
  std::string value(const std::string& name) const;

  // Entries whose query raised a GL error: a query the context does not have.
  const std::vector<std::string>& queryErrors() const { return queryErrors_; }

 private:
  friend class Reader;
  friend class Comparison;

  // Where one entry's values sit.
  struct Reading {
    const Field* field;
    int unit;  // the unit or attribute index; -1 for a field read once
    Scope scope;
    uint32_t offset;  // into values_
  };

  explicit Snapshot(const FieldSet& set) : set_(&set) {}
  size_t find(const std::string& name) const;  // index of the entry, size() when none

  const FieldSet* set_ = nullptr;
  std::vector<Reading> readings_;
  std::vector<double> values_;
  std::vector<std::string> queryErrors_;
};

// Shorthand for Snapshot::capture.
inline Snapshot capture(const FieldSet& set) { return Snapshot::capture(set); }

// What changed from `before` to `after` in one group, a line each: "GL_BLEND on (was off)",
// "projection matrix changed", "glGetError gives GL_INVALID_ENUM" (any error pending after
// counts, since reading the flag before cleared it). Both snapshots must be of the same set.
std::vector<std::string> changes(const Snapshot& before, const Snapshot& after, Group group);
// The same over every group, in the order the set reads them.
std::vector<std::string> changes(const Snapshot& before, const Snapshot& after);
// Those lines, each ended by a newline; "" when nothing changed.
std::string differences(const Snapshot& before, const Snapshot& after);

// Where a snapshot is not in GL's initial state, a line each: "GL_BLEND on (default off)",
// "projection matrix is not the identity", "glGetError gives ...". Entries the host or the
// implementation sets (framebuffer bindings, viewport, scissor box, draw and read buffers,
// stencil masks, the largest point size) have no initial value and are left out: compare them
// with a snapshot of the host's state.
std::vector<std::string> changesFromDefaults(const Snapshot& snapshot, Group group);
std::vector<std::string> changesFromDefaults(const Snapshot& snapshot);
std::string differencesFromDefaults(const Snapshot& snapshot);

}  // namespace glstate
