// Reading a field set from the current context.
#include <cstdint>

#include "GLAccess.h"
#include "Snapshot.h"

namespace glstate {

namespace {

constexpr int kMostErrors = 16;  // a driver keeps at most a few error flags; never loop forever

// Each glGetError call takes one flag away, so several may be needed before a new error can be
// told from an old one.
void drainErrors() {
  for (int i = 0; i < kMostErrors && glGetError() != GL_NO_ERROR; ++i) {
  }
}

GLint integer(GLenum query) {
  GLint value = 0;
  glGetIntegerv(query, &value);
  return value;
}

// Reads a field's values; the index is the vertex attribute a VertexAttribute field reads.
void fetch(const Field& field, int index, double* values) {
  switch (field.query) {
    case Query::IsEnabled:
      values[0] = glIsEnabled(field.pname) ? 1.0 : 0.0;
      return;
    case Query::Integers: {
      // Sized for the largest field rather than field.count, because the driver writes as many
      // values as the name has, whatever the field asks for.
      GLint read[kMostValues] = {};
      glGetIntegerv(field.pname, read);
      for (int i = 0; i < field.count; ++i) values[i] = read[i];
      return;
    }
    case Query::Floats: {
      GLfloat read[kMostValues] = {};
      glGetFloatv(field.pname, read);
      for (int i = 0; i < field.count; ++i) values[i] = read[i];
      return;
    }
    case Query::Booleans: {
      GLboolean read[kMostValues] = {};
      glGetBooleanv(field.pname, read);
      for (int i = 0; i < field.count; ++i) values[i] = read[i] ? 1.0 : 0.0;
      return;
    }
    case Query::Pointer: {
      void* read = nullptr;
      glGetPointerv(field.pname, &read);
      // A double holds integers up to 2^53 exactly, enough for the usual 48-bit user addresses.
      values[0] = static_cast<double>(reinterpret_cast<uintptr_t>(read));
      return;
    }
    case Query::TexEnvIntegers: {
      GLint read[4] = {};
      glGetTexEnviv(field.target, field.pname, read);
      for (int i = 0; i < field.count && i < 4; ++i) values[i] = read[i];
      return;
    }
    case Query::TexEnvFloats: {
      GLfloat read[4] = {};
      glGetTexEnvfv(field.target, field.pname, read);
      for (int i = 0; i < field.count && i < 4; ++i) values[i] = read[i];
      return;
    }
    case Query::VertexAttribute: {
      GLint read = 0;
      gl::getVertexAttribiv(static_cast<GLuint>(index), field.pname, &read);
      values[0] = read;
      return;
    }
    case Query::ErrorFlag:
      // Stops at the first GL_NO_ERROR, so unused places stay 0. If all are filled, the remaining
      // flags are drained so that they are not blamed on the next field.
      for (int i = 0; i < field.count; ++i) {
        const GLenum error = glGetError();
        if (error == GL_NO_ERROR) return;
        values[i] = error;
      }
      drainErrors();
      return;
  }
}

}  // namespace

// Walks a block's tables once for each unit or attribute its scope calls for and appends the
// results to the snapshot. Reading must not change what is read, so each selector it moves is put
// back.
class Reader {
 public:
  explicit Reader(Snapshot& snapshot) : snapshot_(snapshot) {}

  void read(const Block& block) {
    switch (block.scope) {
      case Scope::Context:
        readTables(block, -1);
        return;
      case Scope::TextureUnits: {
        const GLint active = integer(GL_ACTIVE_TEXTURE);
        // Here 0 units means as many as the driver has; the client units below have no such
        // fallback.
        const int units = block.units ? block.units : integer(GL_MAX_TEXTURE_IMAGE_UNITS);
        for (int unit = 0; unit < units; ++unit) {
          gl::activeTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
          readTables(block, unit);
        }
        // Without this, later fields that depend on the active unit would be read from the last
        // one visited.
        gl::activeTexture(static_cast<GLenum>(active));
        return;
      }
      case Scope::ClientTextureUnits: {
        const GLint active = integer(GL_CLIENT_ACTIVE_TEXTURE);
        for (int unit = 0; unit < block.units; ++unit) {
          gl::clientActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
          readTables(block, unit);
        }
        gl::clientActiveTexture(static_cast<GLenum>(active));
        return;
      }
      case Scope::VertexAttributes:
        // No selector to move or restore: the index goes into the query itself.
        for (int index = 0; index < block.units; ++index) readTables(block, index);
        return;
    }
  }

 private:
  // All tables are read for one unit before the next unit begins. `unit` is -1 for fields of the
  // whole context.
  void readTables(const Block& block, int unit) {
    for (const Table& table : block.tables)
      for (size_t i = 0; i < table.count; ++i) readField(table.fields[i], block.scope, unit);
  }

  void readField(const Field& field, Scope scope, int unit) {
    double values[kMostValues] = {};
    fetch(field, unit, values);
    // The start offset is taken before the values are appended. With 20 values stored, a field of
    // 4 gets offset 20 and fills 20 to 23.
    snapshot_.readings_.push_back(
        {&field, unit, scope, static_cast<uint32_t>(snapshot_.values_.size())});
    snapshot_.values_.insert(snapshot_.values_.end(), values, values + field.count);
    // A field the driver refuses keeps its reading and is noted by name as well. The name comes
    // from the reading just added, so this has to follow push_back. ErrorFlag is left out, since
    // its fetch has already emptied the flags.
    if (field.query != Query::ErrorFlag && glGetError() != GL_NO_ERROR) {
      snapshot_.queryErrors_.push_back(snapshot_.name(snapshot_.size() - 1));
      drainErrors();
    }
  }

  Snapshot& snapshot_;
};

// Blocks are read in the order of the set, which fixes the order of the readings.
Snapshot Snapshot::capture(const FieldSet& set) {
  Snapshot snapshot(set);
  Reader reader(snapshot);
  for (const Block& block : set.blocks()) reader.read(block);
  return snapshot;
}

}  // namespace glstate
