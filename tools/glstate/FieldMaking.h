// Shorthands for the field tables of the sets (internal to the library). Each names the GL call
// and the way the values are shown; GL_NAMED(GL_BLEND) gives the enum and its name.
#pragma once

#include "FieldSet.h"

#define GL_NAMED(name) name, #name

namespace glstate {
namespace fields {

constexpr Initial kOff = is(0);

// glIsEnabled, shown on/off.
constexpr Field capability(Group group, unsigned pname, const char* name, Initial initial = kOff) {
  return {group, name, Query::IsEnabled, Shown::OnOff, pname, 0, 1, initial};
}
// glGetIntegerv, shown as whole numbers.
constexpr Field integers(Group group, unsigned pname, const char* name, int count,
                         Initial initial) {
  return {group, name, Query::Integers, Shown::Integer, pname, 0, count, initial};
}
// glGetIntegerv, shown as GL enum names.
constexpr Field names(Group group, unsigned pname, const char* name, int count, Initial initial) {
  return {group, name, Query::Integers, Shown::Name, pname, 0, count, initial};
}
// glGetFloatv, shown as numbers.
constexpr Field numbers(Group group, unsigned pname, const char* name, int count, Initial initial) {
  return {group, name, Query::Floats, Shown::Number, pname, 0, count, initial};
}
// glGetBooleanv, shown on/off.
constexpr Field switches(Group group, unsigned pname, const char* name, int count,
                         Initial initial) {
  return {group, name, Query::Booleans, Shown::OnOff, pname, 0, count, initial};
}
// glGetFloatv of a matrix, the identity at first.
constexpr Field matrix(Group group, unsigned pname, const char* label) {
  return {group, label, Query::Floats, Shown::Matrix, pname, 0, 16, kIdentity};
}
// glGetPointerv, null at first.
constexpr Field address(Group group, unsigned pname, const char* name) {
  return {group, name, Query::Pointer, Shown::Address, pname, 0, 1, is(0)};
}
// glGetTexEnviv shown as a name, glGetTexEnviv shown on/off, glGetTexEnvfv shown as numbers.
constexpr Field texEnvName(unsigned target, unsigned pname, const char* name, Initial initial) {
  return {Group::Textures, name, Query::TexEnvIntegers, Shown::Name, pname, target, 1, initial};
}
constexpr Field texEnvSwitch(unsigned target, unsigned pname, const char* name) {
  return {Group::Textures, name, Query::TexEnvIntegers, Shown::OnOff, pname, target, 1, kOff};
}
constexpr Field texEnvNumbers(unsigned target, unsigned pname, const char* name, int count,
                              Initial initial) {
  return {Group::Textures, name, Query::TexEnvFloats, Shown::Number, pname, target, count, initial};
}
// glGetVertexAttribiv of the block's attribute index, shown on/off.
constexpr Field attributeSwitch(Group group, unsigned pname, const char* label) {
  return {group, label, Query::VertexAttribute, Shown::OnOff, pname, 0, 1, kOff};
}
// The pending errors, drained.
constexpr Field errorFlag() {
  return {Group::ErrorFlag, "glGetError", Query::ErrorFlag, Shown::Errors, 0, 0, 4, is(0)};
}

}  // namespace fields
}  // namespace glstate
