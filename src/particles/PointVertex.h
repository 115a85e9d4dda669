// What the core-profile renderer draws of each particle: the first 16 bytes of its record, the
// position and the packed colour, which are all its shader reads. The rest of the 80-byte record
// stays in the pool, so a frame writes a fifth of the bytes a copy of the records would. The
// engine writes these itself while it steps the records, when it is given a place for them
// (VertexDestination.h); the renderer packs them from the records when it is not.
//
// kPointVertexLayout declares how a renderer reads the fields; the engine needs no GL, so the
// component types are named here and a renderer turns them into its API's.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "particles/Particle.h"

struct PointVertex {
  float position[3];  // scene units
  uint32_t colour;    // the record's packed colour word: bytes R, G, B, A in memory
};

// The type of each component of a vertex field.
enum class VertexComponent {
  FLOAT32,  // a 32-bit float
  UINT8,    // an unsigned byte
};

// How a renderer reads one field of a vertex.
struct VertexField {
  int components;        // 1 to 4
  VertexComponent type;  // of each component
  bool normalised;       // integer components read as 0..1 (255 is 1), not as their value
  std::size_t offset;    // bytes from the start of the vertex
};

// How a renderer reads a PointVertex: its two fields and the bytes from one vertex to the next.
struct PointVertexLayout {
  VertexField position;  // three floats, scene units
  VertexField colour;    // four bytes R, G, B, A, read as 0..1
  std::size_t stride;    // bytes per vertex
};

inline constexpr PointVertexLayout kPointVertexLayout{
    {3, VertexComponent::FLOAT32, false, offsetof(PointVertex, position)},
    {4, VertexComponent::UINT8, true, offsetof(PointVertex, colour)},
    sizeof(PointVertex),
};

static_assert(kPointVertexLayout.stride == 16 && kPointVertexLayout.position.offset == 0 &&
                  kPointVertexLayout.colour.offset == 12,
              "the vertex is position, then colour, 16 bytes");
static_assert(offsetof(Particle, position) == offsetof(PointVertex, position) &&
                  offsetof(Particle, color) == offsetof(PointVertex, colour),
              "a record begins with its vertex");

// Writes the vertex of one record to out, field by field: the same bytes as a copy of the
// record's first 16 bytes, and right after a step, which has just stored those fields one by
// one, the loads are each served from the store that wrote it.
inline void writePointVertex(const Particle& record, PointVertex& out) {
  out.position[0] = record.position.x;
  out.position[1] = record.position.y;
  out.position[2] = record.position.z;
  out.colour = record.color;
}

// Writes the vertices of count records to out, in order: the renderer's packing.
inline void packPointVertices(const Particle* records, int count, PointVertex* out) {
  for (int i = 0; i < count; ++i) std::memcpy(&out[i], &records[i], sizeof(PointVertex));
}
