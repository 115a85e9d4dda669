// The FFGL 2 module's renderer: the same picture as the fixed-function one, drawn in an OpenGL
// 4.1 core-profile context. Each frame's live records go once into one vertex buffer made at
// set-up, as their 16-byte vertices (PointVertex.h), and are drawn as sprites by programs of its
// own, slot by slot, trails before sparks; afterwards the host's default state is put back by hand.
//
// No sprite is clamped to the implementation's range of point sizes, which OpenGL guarantees only
// up to 1 pixel and drivers end anywhere from 64 pixels up: a slot whose sprites all fit the range
// (its size before the distance attenuation, which only shrinks, is within it) is drawn as points;
// any other slot as quads, instanced from the same vertices, which cover the same pixels with the
// same texels.
//
// A frame opened before its update maps the whole buffer, a region of each pool's capacity
// (FrameVertices), and the engine writes the vertices there as it steps the records; any other
// frame maps what it draws and packs the vertices from the records. Either way the buffer is
// unmapped before the draws, so it never stays mapped across a return to the host.
#pragma once

#include "particles/PointVertex.h"
#include "platform/gl/GLCoreFunctions.h"
#include "scene/SceneRenderer.h"
#include "scene/core/CameraMatrices.h"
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

  // The largest sprite drawn as a point, in pixels: the top of the implementation's range of
  // point sizes, or what limitPointSizes set below it.
  float largestPoint() const;
  // Draws every sprite larger than pixels as a quad, as for an implementation whose range of
  // point sizes ends there (a limit above the real range's top changes nothing). For tests that
  // stand for a driver with a small range; the module never calls it.
  void limitPointSizes(float pixels) { pointSizeLimit_ = pixels; }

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
  void beginDraws(const SceneFrame& frame);
  void useShape(SpriteShape shape);
  void drawPool(const SlotPoints& slot, int first, int count);
  void drawQuads(int first, int count);

  glcore::Functions gl_;
  bool loaded_ = false;  // gl_ is filled: GL objects may exist
  PointSpriteProgram points_{SpriteShape::POINT};
  PointSpriteProgram quads_{SpriteShape::QUAD};
  GLuint sprite_ = 0;       // RGBA8 texture of the glow
  GLuint vertexArray_ = 0;  // attribute 0 position, attribute 1 colour, as PointVertex is laid out
  GLuint quadArray_ = 0;    // the same, read once per instance, from the pool drawn next
  GLuint vertexBuffer_ = 0;
  int pointCapacity_ = 0;                   // vertices the vertex buffer holds
  BufferVertices vertices_{*this};          // the frame's, while a frame holds them open
  int textureUnits_ = 0;                    // units whose bindings go back to 0 after every call
  float pointSizeRange_[2] = {1.0f, 1.0f};  // the implementation's, in pixels
  float pointSizeLimit_ = 0.0f;             // limitPointSizes's; 0 when none was set

  // What the frame being drawn has set up.
  struct Draws {
    camera::Matrix projection{};
    camera::Matrix modelview{};
    int width = 0;  // viewport, pixels
    int height = 0;
    const SlotPoints* sizedSlot = nullptr;   // the slot whose point size the bound program has
    SpriteShape shape = SpriteShape::POINT;  // of the program and vertex array bound
    bool quadsReady = false;                 // the quad program has the frame's camera
    float range[2] = {1.0f, 1.0f};           // the range sprites are held within, pixels
  };
  Draws draws_;
};
