// The FFGL 1.5 module's renderer: every live particle as an additively blended point sprite,
// drawn with fixed-function OpenGL from client arrays that read the pools in place, inside the
// attribute and matrix state the host adapter saves and restores around the frame.
#pragma once

#include "platform/of/ofImage.h"
#include "scene/SceneRenderer.h"

class FixedRenderer : public SceneRenderer {
 public:
  void setUp(int pointCapacity) override;  // uploads the sprite through the framework's image
  void draw(const SceneFrame& frame) override;
  void tearDown() override {}  // nothing: the sprite's texture goes with the renderer

  ofImage sprite;  // the glow drawn at every particle

 private:
  void drawSlots(const SceneFrame& frame);    // the points of all slots
  void drawFirework(const SlotPoints& slot);  // trail dots, then rocket and sparks
};
