// Where a firework's update writes the vertices of the records it leaves live, beside them.
#pragma once

#include "particles/PointVertex.h"

// One array per pool, indexed as the pool is: after the update, element i holds the vertex of
// live record i, for every live record, and nothing past the live count is written. Each array
// must have room for its pool's capacity. A null array is not written.
struct VertexDestination {
  PointVertex* sparks = nullptr;  // the rocket and the sparks: room for getParticleCapacity()
  PointVertex* trails = nullptr;  // the trail dots: room for getTrailCapacity()
};
