// The FFGL 2 module's renderer: the same picture as the fixed-function one, drawn in an OpenGL
// 4.1 core-profile context. Each frame's live records go once into one vertex buffer made at
// set-up, as their 16-byte vertices (PointVertex.h), and are drawn as point sprites by a program
// of its own, slot by slot, trails before sparks; afterwards the host's default state is put
// back by hand.
//
// A frame prepared before its update maps the whole buffer, a region of each pool's capacity,
// and the engine writes the vertices there as it steps the records; any other frame maps what it
// draws and packs the vertices from the records. Either way the buffer is unmapped before the
// draws, so it never stays mapped across a return to the host.
#pragma once

#include "particles/PointVertex.h"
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
  bool prepareVertices(const SlotCapacity* capacities, int slotCount,
                       VertexDestination* destinations) override;
  void releaseVertices() override;
  void tearDown() override;

  bool isSetUp() const { return loaded_; }  // between a finished setUp and tearDown

 private:
  void makeSprite();
  void makeVertexArray(int pointCapacity);
  int upload(const SceneFrame& frame);                // records written; 0 when nothing is drawn
  bool keepWrittenVertices(const SceneFrame& frame);  // unmaps them; false when they cannot serve
  void useProgram(const SceneFrame& frame);
  void drawPool(const SlotPoints& slot, int first, int count);

  glcore::Functions gl_;
  bool loaded_ = false;  // gl_ is filled: GL objects may exist
  PointSpriteProgram program_;
  GLuint sprite_ = 0;       // RGBA8 texture of the glow
  GLuint vertexArray_ = 0;  // attribute 0 position, attribute 1 colour, stride of a PointVertex
  GLuint vertexBuffer_ = 0;
  int pointCapacity_ = 0;                   // vertices the vertex buffer holds
  PointVertex* prepared_ = nullptr;         // the mapped buffer prepareVertices handed out
  int preparedVertices_ = 0;                // vertices of that mapping
  const SlotPoints* sizedSlot_ = nullptr;   // the slot whose point size the program has
  int textureUnits_ = 0;                    // units whose bindings go back to 0 after every call
  float pointSizeRange_[2] = {1.0f, 1.0f};  // the implementation's, in pixels
};
