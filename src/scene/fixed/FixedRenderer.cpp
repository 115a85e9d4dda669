// Drawing the show with fixed-function OpenGL: every live particle of every slot as an
// additively blended point sprite, read in place from the pools.
#include "scene/fixed/FixedRenderer.h"

#include "particles/Particle.h"
#include "platform/gl/GL.h"
#include "platform/gl/GLExtensions.h"
#include "scene/Lens.h"
#include "scene/SpritePixels.h"

namespace {

constexpr GLsizei kStride = sizeof(Particle);

// The records are the vertex array, read in place: position at byte 0, colour bytes R, G, B, A
// right after it.
void drawPoints(const Particle* records, int count) {
  glColorPointer(4, GL_UNSIGNED_BYTE, kStride, records ? &records->color : nullptr);
  glVertexPointer(3, GL_FLOAT, kStride, records);
  glDrawArrays(GL_POINTS, 0, count);
}

}  // namespace

void FixedRenderer::setUp(int) {
  // Point-sprite coordinates address a 2D texture from 0 to 1, not a rectangle texture.
  ofDisableArbTex();
  sprite.setFromPixels(spritePixels, SPRITE_SIZE, SPRITE_SIZE, OF_IMAGE_COLOR_ALPHA, true);
}

void FixedRenderer::draw(const SceneFrame& frame) {
  // 1. Sky: black, or the grey of the flash.
  const float level = frame.clearLevel;
  glClearColor(level, level, level, level);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  // A viewport without an area has no aspect to project with, and nothing to draw into.
  if (frame.width <= 0 || frame.height <= 0) return;

  // 2. Additive blending weighted by the fragment's alpha.
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE);

  // 3. Camera: turn about the vertical axis, tilt about x, push in front of the eye.
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  gluPerspective(lens::kFieldOfView,
                 static_cast<double>(frame.width) / static_cast<double>(frame.height),
                 lens::kNearPlane, lens::kFarPlane);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glTranslatef(0.0f, 0.0f, frame.cameraZ);
  glRotatef(frame.rotation, 1.0f, 0.0f, 0.0f);
  glRotatef(frame.orbitAngle, 0.0f, 1.0f, 0.0f);

  // 4. Every point is the sprite, tinted by the particle's colour, shrinking with distance.
  glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
  glEnable(GL_POINT_SPRITE);
  glext::pointParameterfv(GL_POINT_DISTANCE_ATTENUATION, lens::kPointAttenuation);
  ofTexture& texture = sprite.getTextureReference();
  texture.bind();
  glTexEnvi(GL_POINT_SPRITE, GL_COORD_REPLACE, GL_TRUE);
  drawSlots(frame);
  texture.unbind();
  glDisable(GL_POINT_SPRITE);
}

void FixedRenderer::drawSlots(const SceneFrame& frame) {
  glEnableClientState(GL_COLOR_ARRAY);
  glEnableClientState(GL_VERTEX_ARRAY);
  for (int i = 0; i < frame.slotCount; ++i) drawFirework(frame.slots[i]);
  glDisableClientState(GL_COLOR_ARRAY);
  glDisableClientState(GL_VERTEX_ARRAY);
  // Client-array state is not saved by the host adapter's attribute push: leave the pointers at
  // their defaults rather than aimed at this instance's pools.
  glColorPointer(4, GL_FLOAT, 0, nullptr);
  glVertexPointer(4, GL_FLOAT, 0, nullptr);
}

void FixedRenderer::drawFirework(const SlotPoints& slot) {
  // GL refuses a size that is not above 0 (from a host's out-of-range value) with an error the
  // host would find raised, and keeps the size it had: keep it without asking.
  if (!(slot.pointSize <= 0.0f)) glPointSize(slot.pointSize);
  drawPoints(slot.trails, slot.trailCount);
  drawPoints(slot.sparks, slot.sparkCount);
}
