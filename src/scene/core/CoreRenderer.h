// The FFGL 2 module's renderer: the same picture as the fixed-function one, drawn in an OpenGL
// 4.1 core-profile context. Each frame's live records go once into one vertex buffer made at
// set-up, as their 16-byte vertices (PointVertex.h), and are drawn as point sprites by a program
// of its own, slot by slot, trails before sparks; afterwards the host's default state is put
// back by hand.
//
// A frame opened before its update maps the whole buffer, a region of each pool's capacity
// (FrameVertices), and the engine writes the vertices there as it steps the records; any other
// frame maps what it draws and packs the vertices from the records. Either way the buffer is
// unmapped before the draws, so it never stays mapped across a return to the host.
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
  FrameVertices* openVertices(const SlotCapacity* capacities, int slotCount) override;
  void tearDown() override;

  bool isSetUp() const { return loaded_; }  // between a finished setUp and tearDown

 private:
  // A frame's vertices in this renderer's vertex buffer.
  class BufferVertices : public FrameVertices {
   public:
    explicit BufferVertices(CoreRenderer& renderer) : renderer_(renderer) {}

   private:
    PointVertex* map(int vertices) override;
    bool unmap() override;

    CoreRenderer& renderer_;
  };

  void makeSprite();
  void makeVertexArray(int pointCapacity);
  void drawWritten(const SceneFrame& frame);  // from the vertices the frame's update wrote
  int upload(const SceneFrame& frame);        // records written; 0 when nothing is drawn
  void useProgram(const SceneFrame& frame);
  void drawPool(const SlotPoints& slot, int first, int count);

  glcore::Functions gl_;
  bool loaded_ = false;  // gl_ is filled: GL objects may exist
  PointSpriteProgram program_;
  GLuint sprite_ = 0;       // RGBA8 texture of the glow
  GLuint vertexArray_ = 0;  // attribute 0 position, attribute 1 colour, as PointVertex is laid out
  GLuint vertexBuffer_ = 0;
  int pointCapacity_ = 0;                   // vertices the vertex buffer holds
  BufferVertices vertices_{*this};          // the frame's, while a frame holds them open
  const SlotPoints* sizedSlot_ = nullptr;   // the slot whose point size the program has
  int textureUnits_ = 0;                    // units whose bindings go back to 0 after every call
  float pointSizeRange_[2] = {1.0f, 1.0f};  // the implementation's, in pixels
};
