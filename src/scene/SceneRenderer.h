// What the show hands a renderer each frame, and the renderer interface App draws through. The
// scene's logic (launches, timers, flash level, orbit) stays in App; each renderer only turns a
// SceneFrame into GL calls. The factory of each module gives App its renderer.
//
// A renderer that draws from vertices of its own may hand out, before the frame's update, a place
// for each pool's vertices, which the engine then writes as it steps the records: App asks with
// prepareVertices right before an update that the same host call draws.
#pragma once

#include "particles/Particle.h"
#include "particles/VertexDestination.h"

// One slot's points: its trail dots, drawn first, then its rocket and sparks, all at one size.
struct SlotPoints {
  float pointSize = 0.0f;            // pixels before distance attenuation
  const Particle* trails = nullptr;  // live trail records, read in place
  int trailCount = 0;
  const Particle* sparks = nullptr;  // live rocket and spark records, read in place
  int sparkCount = 0;
  VertexDestination vertices;  // where the update wrote the pools' vertices, if it did
};

// The most records each of a slot's pools can hold, for laying out their vertices in advance.
struct SlotCapacity {
  int trails = 0;  // trail dots
  int sparks = 0;  // rocket and sparks
};

// Everything one frame draws.
struct SceneFrame {
  float clearLevel = 0.0f;  // grey (and alpha) of the sky; 0 is transparent black
  int width = 0;            // viewport size in pixels
  int height = 0;
  float cameraZ = 0.0f;               // camera translation along z, scene units
  float rotation = 0.0f;              // tilt about the x axis, degrees
  float orbitAngle = 0.0f;            // turn about the y axis, degrees
  const SlotPoints* slots = nullptr;  // in drawing order
  int slotCount = 0;
  // The update just before wrote every live record's vertex where the slots' vertices say,
  // into the places prepareVertices handed out for this frame; else the records are read.
  bool verticesWritten = false;
};

class SceneRenderer {
 public:
  virtual ~SceneRenderer() = default;

  // Makes the renderer's GL objects, with the host's context current, for frames of at most
  // pointCapacity points. Throws std::runtime_error with the reason when it cannot draw, having
  // freed what it made.
  virtual void setUp(int pointCapacity) = 0;
  // Draws one frame into the bound framebuffer, with the host's context current, and gives up
  // whatever prepareVertices holds.
  virtual void draw(const SceneFrame& frame) = 0;
  // Right before a frame's update, with the host's context current: fills destinations[i] with
  // where slot i's pools may write their vertices (room for the capacities given) and answers
  // true, holding that place until draw or releaseVertices; false when it keeps none, as this
  // default does, and then draw reads the records.
  virtual bool prepareVertices(const SlotCapacity* /*capacities*/, int /*slotCount*/,
                               VertexDestination* /*destinations*/) {
    return false;
  }
  // Gives up what prepareVertices holds without drawing: a frame whose draw did not come.
  virtual void releaseVertices() {}
  // Frees what setUp made, with the host's context current; does nothing when there is nothing.
  virtual void tearDown() = 0;
};
