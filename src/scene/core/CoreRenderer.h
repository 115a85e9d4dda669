// The FFGL 2 module's renderer: the same picture as the fixed-function one, drawn in an OpenGL
// 4.1 core-profile context. Each frame's live records are uploaded once per pool, as their
// 16-byte vertices (PointVertex.h), into one vertex buffer made at set-up and drawn as point
// sprites by a program of its own, slot by slot, trails before sparks; afterwards the host's
// default state is put back by hand.
#pragma once

#include "platform/gl/GLCoreFunctions.h"
#include "scene/SceneRenderer.h"
#include "scene/core/PointSpriteProgram.h"

class CoreRenderer : public SceneRenderer {
 public:
  CoreRenderer() = default;  // makes no GL call
  // Frees nothing: GL objects need the host's context, so tearDown frees them before.
  ~CoreRenderer() override = default;
  CoreRenderer(const CoreRenderer&) = delete;
  CoreRenderer& operator=(const CoreRenderer&) = delete;

  // Loads the entry points, compiles the program, uploads the sprite as RGBA8 and makes the
  // vertex array and a vertex buffer of pointCapacity vertices. Throws std::runtime_error naming
  // the reason (an older context, a shader that does not compile), having freed what it made.
  void setUp(int pointCapacity) override;
  void draw(const SceneFrame& frame) override;
  void tearDown() override;

  bool isSetUp() const { return loaded_; }  // between a finished setUp and tearDown

 private:
  void makeSprite();
  void makeVertexArray(int pointCapacity);
  int upload(const SceneFrame& frame);  // records written; 0 when nothing is drawn
  void drawSlots(const SceneFrame& frame, int recordsUploaded);

  glcore::Functions gl_;
  bool loaded_ = false;  // gl_ is filled: GL objects may exist
  PointSpriteProgram program_;
  GLuint sprite_ = 0;       // RGBA8 texture of the glow
  GLuint vertexArray_ = 0;  // attribute 0 position, attribute 1 colour, stride of a PointVertex
  GLuint vertexBuffer_ = 0;
  int pointCapacity_ = 0;                   // vertices the vertex buffer holds
  int textureUnits_ = 0;                    // units whose bindings go back to 0 after every call
  float pointSizeRange_[2] = {1.0f, 1.0f};  // the implementation's, in pixels
};
