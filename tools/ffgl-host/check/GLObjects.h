// The GL objects alive in the current context, of each kind a plugin makes, as a glIs* scan of the
// names finds them: what a plugin leaves behind is the difference between two scans.
#pragma once

#include <array>
#include <string>
#include <vector>

namespace ffglhost {

enum class ObjectKind {
  Texture,
  Buffer,
  VertexArray,
  Program,
  Shader,
  Sampler,
  Framebuffer,
  Renderbuffer,
};
constexpr size_t kObjectKinds = 8;

// "textures", "vertex arrays", ...
const char* objectKindName(ObjectKind kind);

// The live names of each kind, ascending.
struct ObjectCensus {
  std::array<std::vector<unsigned>, kObjectKinds> names;
  // The live names of one kind.
  const std::vector<unsigned>& of(ObjectKind kind) const {
    return names[static_cast<size_t>(kind)];
  }
  size_t total() const;  // of every kind
};

// Scans names from 1 up, of every kind, until well past the highest live one.
ObjectCensus takeCensus();

// The names of `now` that `before` lacks, kind by kind.
ObjectCensus namesAdded(const ObjectCensus& before, const ObjectCensus& now);

// "2 textures (names 4, 5), 1 buffer (name 3)"; "" for none.
std::string censusText(const ObjectCensus& census);

}  // namespace ffglhost
