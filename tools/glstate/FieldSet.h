// What a snapshot reads: fields (one GL query each, with how it is shown and GL's initial value),
// gathered in tables, and tables in blocks that are read once or once per texture unit or vertex
// attribute. A field set is a list of blocks; sets share tables, so a new set is a new list.
//
// This header includes no GL header, so it mixes with the plugin's GL/gl.h as well as libepoxy;
// GL enums are plain numbers with their GL values.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <vector>

#include "Group.h"

namespace glstate {

// The GL call that reads a field.
enum class Query : unsigned char {
  IsEnabled,        // glIsEnabled(name)
  Integers,         // glGetIntegerv(name)
  Floats,           // glGetFloatv(name)
  Booleans,         // glGetBooleanv(name)
  Pointer,          // glGetPointerv(name)
  TexEnvIntegers,   // glGetTexEnviv(target, name)
  TexEnvFloats,     // glGetTexEnvfv(target, name)
  VertexAttribute,  // glGetVertexAttribiv(index, name), the index being the block's unit
  ErrorFlag,        // glGetError until it answers GL_NO_ERROR
};

// How a field's values are written.
enum class Shown : unsigned char {
  OnOff,    // "on" / "off"
  Integer,  // whole numbers
  Number,   // numbers as %g writes them
  Name,     // GL enum names ("GL_SRC_ALPHA"), hexadecimal when unnamed
  Matrix,   // sixteen numbers; a change is reported without them
  Address,  // "0x7f0012345678"
  Errors,   // the error names, or "GL_NO_ERROR"
};

// GL's initial value of a field, or none where the host or the implementation sets it (the
// framebuffer binding, the viewport, limits such as the largest point size).
struct Initial {
  enum Kind : unsigned char { Values, Identity, NotFixed };
  Kind kind = NotFixed;
  double values[4] = {};  // one value stands for every value of the field
  int count = 0;          // values given
};

constexpr Initial is(double a) { return {Initial::Values, {a}, 1}; }
constexpr Initial is(double a, double b) { return {Initial::Values, {a, b}, 2}; }
constexpr Initial is(double a, double b, double c) { return {Initial::Values, {a, b, c}, 3}; }
constexpr Initial is(double a, double b, double c, double d) {
  return {Initial::Values, {a, b, c, d}, 4};
}
constexpr Initial kIdentity = {Initial::Identity, {}, 0};
constexpr Initial kNotFixed = {Initial::NotFixed, {}, 0};

constexpr int kMostValues = 16;  // the largest count a field may have (a matrix)

// One GL query.
struct Field {
  Group group;
  const char* name;  // "GL_BLEND", "projection matrix"; a unit's fields get " of unit N"
  Query query;
  Shown shown;
  unsigned pname;   // the GL enum asked for
  unsigned target;  // glGetTexEnv's target; 0 for every other query
  int count;        // values the query answers, at most kMostValues
  Initial initial;
};

// Fields read one after the other.
struct Table {
  const Field* fields;
  size_t count;
};

template <size_t N>
constexpr Table table(const Field (&fields)[N]) {
  return {fields, N};
}

// Where a block's tables are read.
enum class Scope : unsigned char {
  Context,             // once
  TextureUnits,        // for each texture unit in turn (glActiveTexture); named " of unit N"
  ClientTextureUnits,  // for each client texture unit (glClientActiveTexture); " of unit N"
  VertexAttributes,    // for each generic vertex attribute index; named "NAME N"
};

// Tables read together; for a unit scope, every table for unit 0, then for unit 1, ...
struct Block {
  Scope scope = Scope::Context;
  int units = 0;  // units or attributes read; 0: every unit below GL_MAX_TEXTURE_IMAGE_UNITS
  std::vector<Table> tables;
};

class FieldSet {
 public:
  FieldSet(const char* name, std::initializer_list<Block> blocks) : name_(name), blocks_(blocks) {}

  const char* name() const { return name_; }  // "compatibility", "core"
  const std::vector<Block>& blocks() const { return blocks_; }
  // The groups the set's fields fall in, in the order of the Group enum.
  std::vector<Group> groups() const;

 private:
  const char* name_;
  std::vector<Block> blocks_;
};

// What an FFGL 1.5 plugin must hand back in a compatibility context: framebuffer, viewport,
// matrices and stacks, blending, every enable of the fixed pipeline, the state of the first
// four texture units and client units, client arrays with their pointers, buffers, the
// current vertex values, lighting, fog, points, hints, pixel store, and the error flag.
const FieldSet& compatibilitySet();

// What an FFGL 2 plugin must hand back in an OpenGL 4.1 core-profile context, read only with
// queries the core profile has: program, active unit, every texture target and sampler on every
// unit below GL_MAX_TEXTURE_IMAGE_UNITS, buffer and vertex array bindings, polygon mode, faces,
// blending, depth, colour mask, viewport, scissor, stencil, program point size, framebuffers and
// the error flag; and, with no initial value, what the host keeps for its own drawing (clear
// values, blend colour, depth range, point size, line width, polygon offset, pixel store).
const FieldSet& coreSet();

}  // namespace glstate
