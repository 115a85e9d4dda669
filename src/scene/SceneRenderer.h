// What the show hands a renderer each frame, and the renderer interface App draws through. The
// scene's logic (launches, timers, flash level, orbit) stays in App; each renderer only turns a
// SceneFrame into GL calls. The factory of each module gives App its renderer.
//
// A renderer that draws from vertices of its own may open, before a frame's update, a place for
// each pool's vertices, which the engine then writes as it steps the records (FrameVertices):
// App asks with openVertices right before an update that the same host call draws.
#pragma once

#include "particles/Particle.h"
#include "scene/FrameVertices.h"

// One slot's points: its trail dots, drawn first, then its rocket and sparks, all at one size.
struct SlotPoints {
  float pointSize = 0.0f;            // pixels before distance attenuation
  const Particle* trails = nullptr;  // live trail records, read in place
  int trailCount = 0;
  const Particle* sparks = nullptr;  // live rocket and spark records, read in place
  int sparkCount = 0;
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
};

class SceneRenderer {
 public:
  virtual ~SceneRenderer() = default;

  // Makes the renderer's GL objects, with the host's context current, for frames of at most
  // pointCapacity points. Throws std::runtime_error with the reason when it cannot draw, having
  // freed what it made.
  virtual void setUp(int pointCapacity) = 0;
  // Draws one frame into the bound framebuffer, with the host's context current. It closes the
  // frame's vertices, if open, and reads them where the update wrote them; else the records.
  virtual void draw(const SceneFrame& frame) = 0;
  // Right before a frame's update, with the host's context current: the renderer's vertices for
  // it, opened with room for slot i's pools as capacities[i] says, until the draw or whatever
  // else closes them (FrameVertices); null when it keeps none, as this default does, and then
  // draw reads the records.
  virtual FrameVertices* openVertices(const SlotCapacity* /*capacities*/, int /*slotCount*/) {
    return nullptr;
  }
  // Frees what setUp made, with the host's context current, closing the frame's vertices if
  // they are open; does nothing when there is nothing.
  virtual void tearDown() = 0;
};
