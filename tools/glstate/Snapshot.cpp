/*
 * Names the values a snapshot holds and writes out where they differ from another snapshot's or
 * from GL's initial state. A reading points at its field and, by offset, at field.count
 * consecutive doubles in values_, so names, texts and comparisons are worked out on request from
 * those. Comparison pairs two snapshots by index, which holds only once compatible() has accepted
 * them. The free functions wrap it: a group's address narrows the walk, null takes in every group,
 * and the string forms join the same lines.
 */
#include "Snapshot.h"

#include <cmath>

#include "ValueText.h"

namespace glstate {
namespace {

// NaN stands for itself: a NaN the host set and the plugin left is no change.
bool same(double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); }

// A slot without an error holds zero (GL_NO_ERROR), so one nonzero slot among the field.count is
// enough.
bool anyError(const Field& field, const double* values) {
  for (int i = 0; i < field.count; ++i)
    if (values[i] != 0) return true;
  return false;
}

// GL's initial values of a field with a fixed one, as its query answers them.
void initialValues(const Field& field, double* values) {
  const Initial& initial = field.initial;
  for (int i = 0; i < field.count; ++i) {
    if (initial.kind == Initial::Identity) {
      // The diagonal of a 4x4 matrix sits at indices 0, 5, 10 and 15, by rows or by columns alike.
      values[i] = i % 5 == 0 ? 1.0 : 0.0;
      continue;
    }
    // An initial count of 1 spreads one value over the field: a field of four reads values[0] four
    // times. Any other count must cover field.count, since i then indexes the list directly.
    double value = initial.values[initial.count == 1 ? 0 : i];
    // Floats come back in single precision: 0.2 is read as 0.2f.
    if (field.query == Query::Floats || field.query == Query::TexEnvFloats)
      value = static_cast<float>(value);
    values[i] = value;
  }
}

// set() dereferences a pointer that is null in a default-made snapshot. Such a snapshot has no
// readings, so the size test keeps set() from being called on it.
const char* setName(const Snapshot& snapshot) {
  return snapshot.size() ? snapshot.set().name() : "no set";
}

}  // namespace

// Compares the values of two snapshots' entries, or of an entry and its initial value.
class Comparison {
 public:
  // Sets are compared by address, so two separate FieldSet objects never match, and neither do two
  // snapshots without a set. Equal sizes keep before.readings_[i] in range while changes() counts
  // over `after`.
  static bool compatible(const Snapshot& a, const Snapshot& b) {
    return a.set_ && a.set_ == b.set_ && a.readings_.size() == b.readings_.size();
  }

  static std::string mismatch(const Snapshot& a, const Snapshot& b) {
    return "the snapshots cover different state (" + std::to_string(a.size()) + " entries of " +
           setName(a) + " and " + std::to_string(b.size()) + " of " + setName(b) + ")";
  }

  // Every group's when `group` is null.
  static std::vector<std::string> changes(const Snapshot& before, const Snapshot& after,
                                          const Group* group) {
    // The mismatch comes back as a line, whatever the group, so a pair that cannot be compared
    // never passes for an unchanged one.
    if (!compatible(before, after)) return {mismatch(before, after)};
    std::vector<std::string> lines;
    for (size_t i = 0; i < after.readings_.size(); ++i) {
      const Snapshot::Reading& reading = after.readings_[i];
      const Field& field = *reading.field;
      if (group && field.group != *group) continue;
      const double* now = &after.values_[reading.offset];
      if (field.query == Query::ErrorFlag) {
        if (anyError(field, now)) lines.push_back("glGetError gives " + valueText(field, now));
        continue;
      }
      const double* was = &before.values_[before.readings_[i].offset];
      if (equal(field, now, was)) continue;
      if (field.shown == Shown::Matrix)
        lines.push_back(after.name(i) + " changed");
      else
        lines.push_back(after.name(i) + " " + valueText(field, now) + " (was " +
                        valueText(field, was) + ")");
    }
    return lines;
  }

  // Needs no compatibility check: one snapshot is read, and an empty one simply gives no lines.
  static std::vector<std::string> changesFromDefaults(const Snapshot& snapshot,
                                                      const Group* group) {
    std::vector<std::string> lines;
    for (size_t i = 0; i < snapshot.readings_.size(); ++i) {
      const Snapshot::Reading& reading = snapshot.readings_[i];
      const Field& field = *reading.field;
      if (group && field.group != *group) continue;
      // Comes before the error flag too, so pending errors are reported here only while that
      // field's initial kind is not NotFixed.
      if (field.initial.kind == Initial::NotFixed) continue;
      const double* now = &snapshot.values_[reading.offset];
      if (field.query == Query::ErrorFlag) {
        if (anyError(field, now)) lines.push_back("glGetError gives " + valueText(field, now));
        continue;
      }
      // initialValues() writes field.count doubles, so no field may hold more than kMostValues.
      double initial[kMostValues] = {};
      initialValues(field, initial);
      if (equal(field, now, initial)) continue;
      if (field.shown == Shown::Matrix)
        lines.push_back(snapshot.name(i) + " is not the identity");
      else
        lines.push_back(snapshot.name(i) + " " + valueText(field, now) + " (default " +
                        valueText(field, initial) + ")");
    }
    return lines;
  }

 private:
  // Exact, without a tolerance. That works against initial values because initialValues() rounds
  // them as the query does: the double 0.2 and 0.2f would otherwise count as different.
  static bool equal(const Field& field, const double* a, const double* b) {
    for (int i = 0; i < field.count; ++i)
      if (!same(a[i], b[i])) return false;
    return true;
  }
};

// find() matches this text whole, so rewording a suffix changes which names value() accepts.
// Attribute 3 gives the field's name and " 3", unit 3 the name and " of unit 3".
std::string Snapshot::name(size_t index) const {
  const Reading& reading = readings_[index];
  const std::string base = reading.field->name;
  switch (reading.scope) {
    case Scope::Context:
      return base;
    case Scope::TextureUnits:
    case Scope::ClientTextureUnits:
      return base + " of unit " + std::to_string(reading.unit);
    case Scope::VertexAttributes:
      return base + " " + std::to_string(reading.unit);
  }
  return base;
}

Entry Snapshot::entry(size_t index) const {
  const Reading& reading = readings_[index];
  const Field& field = *reading.field;
  Entry entry;
  entry.group = field.group;
  entry.name = name(index);
  entry.value = valueText(field, &values_[reading.offset]);
  if (field.initial.kind != Initial::NotFixed) {
    double initial[kMostValues] = {};
    initialValues(field, initial);
    entry.initial = valueText(field, initial);
  }
  return entry;
}

std::vector<Entry> Snapshot::entries() const {
  std::vector<Entry> all;
  all.reserve(size());
  for (size_t i = 0; i < size(); ++i) all.push_back(entry(i));
  return all;
}

// Builds every name up to the match, so a lookup costs a pass over the readings; of equal names
// the first wins.
size_t Snapshot::find(const std::string& wanted) const {
  for (size_t i = 0; i < size(); ++i)
    if (name(i) == wanted) return i;
  return size();
}

std::string Snapshot::value(const std::string& name) const {
  const size_t index = find(name);
  return index < size() ? entry(index).value : "";
}

std::vector<std::string> changes(const Snapshot& before, const Snapshot& after, Group group) {
  return Comparison::changes(before, after, &group);
}

std::vector<std::string> changes(const Snapshot& before, const Snapshot& after) {
  return Comparison::changes(before, after, nullptr);
}

// Empty text means compared and found equal, since snapshots of different sets yield the mismatch
// line.
std::string differences(const Snapshot& before, const Snapshot& after) {
  std::string text;
  for (const std::string& line : changes(before, after)) text += line + "\n";
  return text;
}

std::vector<std::string> changesFromDefaults(const Snapshot& snapshot, Group group) {
  return Comparison::changesFromDefaults(snapshot, &group);
}

std::vector<std::string> changesFromDefaults(const Snapshot& snapshot) {
  return Comparison::changesFromDefaults(snapshot, nullptr);
}

std::string differencesFromDefaults(const Snapshot& snapshot) {
  std::string text;
  for (const std::string& line : changesFromDefaults(snapshot)) text += line + "\n";
  return text;
}

}  // namespace glstate
