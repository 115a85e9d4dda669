// Drawing the show: every live particle of every slot as an additively blended point sprite,
// read in place from the pools.
#include <cmath>

#include "particles/Particle.h"
#include "platform/gl/GL.h"
#include "platform/gl/GLExtensions.h"
#include "platform/of/ofAppRunner.h"
#include "scene/App.h"

namespace {

constexpr double kFieldOfView = 45.0;        // vertical, degrees
constexpr double kNearPlane = 0.1;
constexpr double kFarPlane = 500.0;
constexpr float kFullTurn = 360.0f;          // degrees
const GLfloat kPointAttenuation[3] = {1.0f, 0.0f, 0.01f};  // constant, linear, quadratic
constexpr GLsizei kStride = sizeof(Particle);
// Beyond a few turns the angle is reduced by a remainder first, so the wrap loops below always
// end; within that range they wrap one turn at a time, exactly as before.
constexpr float kRemainderThreshold = 16.0f * kFullTurn;

// The records are the vertex array, read in place: position at byte 0, colour bytes R, G, B, A
// right after it.
void drawPoints(const Particle* records, int count) {
  glColorPointer(4, GL_UNSIGNED_BYTE, kStride, records ? &records->color : nullptr);
  glVertexPointer(3, GL_FLOAT, kStride, records);
  glDrawArrays(GL_POINTS, 0, count);
}

}  // namespace

void App::draw() {
  const double frameTime = ofGetLastFrameTime();

  // 1. Sky: black, or the grey of the flash, which then decays.
  if (skyFlash) {
    const float level = flashLevel;
    glClearColor(level, level, level, level);
    flashLevel = static_cast<float>((1.0 - frameTime * 10.0) * flashLevel);
  } else {
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
  }
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  // 2. Additive blending weighted by the fragment's alpha.
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE);

  // 3. Camera: turn about the vertical axis, tilt about x, push in front of the eye.
  advanceOrbit(frameTime);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  gluPerspective(kFieldOfView, static_cast<double>(ofGetWidth()) / static_cast<double>(ofGetHeight()),
                 kNearPlane, kFarPlane);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glTranslatef(0.0f, 0.0f, cameraZ);
  glRotatef(rotation, 1.0f, 0.0f, 0.0f);
  glRotatef(orbitAngle, 0.0f, 1.0f, 0.0f);

  // 4. Every point is the sprite, tinted by the particle's colour, shrinking with distance.
  glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
  glEnable(GL_POINT_SPRITE);
  glext::pointParameterfv(GL_POINT_DISTANCE_ATTENUATION, kPointAttenuation);
  ofTexture& texture = sprite.getTextureReference();
  texture.bind();
  glTexEnvi(GL_POINT_SPRITE, GL_COORD_REPLACE, GL_TRUE);
  drawSlots();
  texture.unbind();
  glDisable(GL_POINT_SPRITE);
}

void App::advanceOrbit(double frameTime) {
  orbitAngle = static_cast<float>(orbitAngle + orbitSpeed * frameTime);
  // A non-finite angle (from a non-finite host value) would stay so forever: start again at 0.
  if (!std::isfinite(orbitAngle)) orbitAngle = 0.0f;
  if (std::fabs(orbitAngle) > kRemainderThreshold) orbitAngle = std::fmod(orbitAngle, kFullTurn);
  while (orbitAngle > kFullTurn) orbitAngle -= kFullTurn;
  while (orbitAngle < 0.0f) orbitAngle += kFullTurn;
}

void App::drawSlots() {
  glEnableClientState(GL_COLOR_ARRAY);
  glEnableClientState(GL_VERTEX_ARRAY);
  for (Firework& slot : slots) {
    // A single-stage burst, or a two-stage one after its second stage began, is drawn large.
    const bool large = slot.exploded && !slot.twoStage;
    const double size = large ? particleSize * 2.0 : particleSize;
    drawFirework(slot, static_cast<float>(size));
  }
  glDisableClientState(GL_COLOR_ARRAY);
  glDisableClientState(GL_VERTEX_ARRAY);
  // Client-array state is not saved by the host adapter's attribute push: leave the pointers at
  // their defaults rather than aimed at this instance's pools.
  glColorPointer(4, GL_FLOAT, 0, nullptr);
  glVertexPointer(4, GL_FLOAT, 0, nullptr);
}

void App::drawFirework(Firework& slot, float pointSize) {
  glPointSize(pointSize);
  drawPoints(slot.getTrailData(), slot.getTrailCount());
  drawPoints(slot.getParticleData(), slot.getParticleCount());
}
