// Vertex arrays that a firework's update writes into, and the check of what it wrote: the
// renderer's own packing of every live record, and nothing past the live ones.
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "particles/Firework.h"
#include "particles/PointVertex.h"
#include "particles/VertexDestination.h"

class WrittenVertices {
 public:
  // Arrays of the firework's capacities.
  explicit WrittenVertices(const Firework& firework)
      : sparks_(arrayOf(firework.getParticleCapacity())),
        trails_(arrayOf(firework.getTrailCapacity())) {}

  // Poisons both arrays, so that nothing of an earlier update can pass for this one's, and
  // names them for the firework's next update.
  void nameFor(Firework& firework) {
    std::memset(sparks_.data(), kPoison, sparks_.size() * sizeof(PointVertex));
    std::memset(trails_.data(), kPoison, trails_.size() * sizeof(PointVertex));
    firework.setVertexDestination(VertexDestination{sparks_.data(), trails_.data()});
  }

  // What is wrong with the arrays against the firework's live records; empty when nothing is.
  std::string problem(Firework& firework) const {
    std::string sparks =
        poolProblem(firework.getParticleData(), firework.getParticleCount(), sparks_);
    if (!sparks.empty()) return "sparks: " + sparks;
    std::string trails = poolProblem(firework.getTrailData(), firework.getTrailCount(), trails_);
    return trails.empty() ? trails : "trail dots: " + trails;
  }

  // True when neither array has been written since nameFor.
  bool untouched() const { return allPoison(sparks_, 0) && allPoison(trails_, 0); }

 private:
  static constexpr unsigned char kPoison = 0xC3;

  static std::vector<PointVertex> arrayOf(int capacity) {
    return std::vector<PointVertex>(static_cast<size_t>(capacity > 0 ? capacity : 0));
  }

  static bool allPoison(const std::vector<PointVertex>& vertices, size_t from) {
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(vertices.data());
    for (size_t i = from * sizeof(PointVertex); i < vertices.size() * sizeof(PointVertex); ++i) {
      if (bytes[i] != kPoison) return false;
    }
    return true;
  }

  static std::string poolProblem(const Particle* records, int count,
                                 const std::vector<PointVertex>& vertices) {
    std::vector<PointVertex> packed(static_cast<size_t>(count));
    packPointVertices(records, count, packed.data());
    for (int i = 0; i < count; ++i) {
      if (std::memcmp(&packed[i], &vertices[i], sizeof(PointVertex)) != 0)
        return "the vertex of live record " + std::to_string(i) + " of " + std::to_string(count) +
               " is not the record's";
    }
    if (!allPoison(vertices, static_cast<size_t>(count)))
      return "written past the " + std::to_string(count) + " live records";
    return "";
  }

  std::vector<PointVertex> sparks_;
  std::vector<PointVertex> trails_;
};
