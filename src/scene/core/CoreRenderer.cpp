#include "scene/core/CoreRenderer.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "particles/Particle.h"
#include "particles/PointVertex.h"
#include "scene/Lens.h"
#include "scene/SpritePixels.h"
#include "scene/core/CameraMatrices.h"
#include "scene/core/DefaultGLState.h"

namespace {

constexpr GLsizei kStride = static_cast<GLsizei>(kPointVertexLayout.stride);

// The GL type of a vertex field's components.
GLenum glTypeOf(VertexComponent type) {
  switch (type) {
    case VertexComponent::FLOAT32:
      return GL_FLOAT;
    case VertexComponent::UINT8:
      return GL_UNSIGNED_BYTE;
  }
  return GL_FLOAT;
}

// Has an attribute of the bound vertex array read a field of the vertices in the bound array
// buffer from vertex `first` on, as kPointVertexLayout declares the field.
void pointField(const glcore::Functions& gl, GLuint attribute, const VertexField& field,
                int first = 0) {
  const std::uintptr_t offset = static_cast<std::uintptr_t>(first) * kStride + field.offset;
  gl.vertexAttribPointer(attribute, field.components, glTypeOf(field.type),
                         field.normalised ? GL_TRUE : GL_FALSE, kStride,
                         reinterpret_cast<const void*>(offset));
}

// The same, with the attribute enabled and read once per vertex (divisor 0) or once per instance
// (divisor 1).
void readField(const glcore::Functions& gl, GLuint attribute, const VertexField& field,
               GLuint divisor) {
  pointField(gl, attribute, field);
  gl.vertexAttribDivisor(attribute, divisor);
  gl.enableVertexAttribArray(attribute);
}

// The point-size rule's factor, 1 / sqrt(c + l * d + q * d * d), is at most 1 at any distance d:
// no sprite is drawn larger than its size before the attenuation.
static_assert(lens::kPointAttenuation[0] == 1.0f && lens::kPointAttenuation[1] >= 0.0f &&
                  lens::kPointAttenuation[2] >= 0.0f,
              "the attenuation only shrinks");

// Walks a frame's pools in drawing order (per slot: trail dots, then rocket and sparks), each with
// the index of its first record in the vertex buffer, as many records as fit in capacity.
template <typename Visit>
int forEachPool(const SceneFrame& frame, int capacity, Visit&& visit) {
  int first = 0;
  for (int i = 0; i < frame.slotCount; ++i) {
    const SlotPoints& slot = frame.slots[i];
    const Particle* pools[2] = {slot.trails, slot.sparks};
    const int counts[2] = {slot.trailCount, slot.sparkCount};
    for (int pool = 0; pool < 2; ++pool) {
      const int count = pools[pool] ? std::min(std::max(counts[pool], 0), capacity - first) : 0;
      visit(slot, pools[pool], first, count);
      first += count;
    }
  }
  return first;
}

// The live records of a pool, as many as its region holds: all of them, as a pool holds no more
// than the capacity its region was laid out for.
int withinRegion(int count, const FrameVertices::Region& region) {
  return std::min(std::max(count, 0), region.capacity);
}

// The pixel-store settings that decide how an upload reads its pixels, with GL's initial values.
struct UnpackSetting {
  GLenum name;
  GLint initial;
};
constexpr UnpackSetting kUnpackSettings[] = {
    {GL_UNPACK_ROW_LENGTH, 0},
    {GL_UNPACK_SKIP_ROWS, 0},
    {GL_UNPACK_SKIP_PIXELS, 0},
    {GL_UNPACK_ALIGNMENT, 4},
};
constexpr size_t kUnpackSettingCount = sizeof kUnpackSettings / sizeof kUnpackSettings[0];

// For its lifetime, uploads read pixels as they are stored, whatever the host keeps for its own
// uploads; the host's settings come back after. They are the host's, not part of the default
// state it hands over, and a row length or skip of its own would garble the sprite, or have the
// upload read past its pixels.
class InitialUnpacking {
 public:
  InitialUnpacking() {
    for (size_t i = 0; i < kUnpackSettingCount; ++i) {
      glGetIntegerv(kUnpackSettings[i].name, &hosts_[i]);
      glPixelStorei(kUnpackSettings[i].name, kUnpackSettings[i].initial);
    }
  }
  ~InitialUnpacking() {
    for (size_t i = 0; i < kUnpackSettingCount; ++i)
      glPixelStorei(kUnpackSettings[i].name, hosts_[i]);
  }
  InitialUnpacking(const InitialUnpacking&) = delete;
  InitialUnpacking& operator=(const InitialUnpacking&) = delete;

 private:
  GLint hosts_[kUnpackSettingCount] = {};
};

}  // namespace

void CoreRenderer::setUp(int pointCapacity) {
  tearDown();
  std::string problem;
  if (!glcore::load(gl_, problem)) throw std::runtime_error(problem);
  loaded_ = true;
  GLint units = 0;
  glGetIntegerv(glcore::MAX_TEXTURE_IMAGE_UNITS, &units);
  textureUnits_ = std::max(units, 1);
  try {
    points_.make(gl_);
    quads_.make(gl_);
    makeSprite();
    makeVertexArray(pointCapacity);
  } catch (...) {
    tearDown();
    throw;
  }
  glGetFloatv(GL_POINT_SIZE_RANGE, pointSizeRange_);
  giveBackDefaultState(gl_, textureUnits_);
}

void CoreRenderer::makeSprite() {
  glGenTextures(1, &sprite_);
  gl_.activeTexture(glcore::TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, sprite_);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, glcore::TEXTURE_BASE_LEVEL, 0);
  glTexParameteri(GL_TEXTURE_2D, glcore::TEXTURE_MAX_LEVEL, 0);
  // Rows of 64 RGBA pixels are 256 bytes: the initial unpack alignment of 4 reads them as they
  // are, and the first row becomes texture row 0, as in the fixed-function upload.
  gl_.bindBuffer(glcore::PIXEL_UNPACK_BUFFER, 0);
  const InitialUnpacking unpacking;
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, SPRITE_SIZE, SPRITE_SIZE, 0, GL_RGBA, GL_UNSIGNED_BYTE,
               spritePixels);
  glBindTexture(GL_TEXTURE_2D, 0);
}

void CoreRenderer::makeVertexArray(int pointCapacity) {
  pointCapacity_ = std::max(pointCapacity, 0);
  gl_.genVertexArrays(1, &vertexArray_);
  gl_.genVertexArrays(1, &quadArray_);
  gl_.genBuffers(1, &vertexBuffer_);
  gl_.bindBuffer(glcore::ARRAY_BUFFER, vertexBuffer_);
  // All the storage a frame can need, made once: frames only fill it.
  gl_.bufferData(glcore::ARRAY_BUFFER, static_cast<glcore::GLsizeiptr>(pointCapacity_) * kStride,
                 nullptr, glcore::STREAM_DRAW);
  const GLuint arrays[2] = {vertexArray_, quadArray_};
  for (GLuint divisor = 0; divisor < 2; ++divisor) {
    gl_.bindVertexArray(arrays[divisor]);
    readField(gl_, PointSpriteProgram::kPositionAttribute, kPointVertexLayout.position, divisor);
    readField(gl_, PointSpriteProgram::kColourAttribute, kPointVertexLayout.colour, divisor);
  }
  gl_.bindVertexArray(0);
  gl_.bindBuffer(glcore::ARRAY_BUFFER, 0);
}

void CoreRenderer::tearDown() {
  if (!loaded_) return;
  vertices_.close();  // before the buffer goes: the update must not write where it was
  points_.free(gl_);
  quads_.free(gl_);
  if (vertexArray_) gl_.deleteVertexArrays(1, &vertexArray_);
  if (quadArray_) gl_.deleteVertexArrays(1, &quadArray_);
  if (vertexBuffer_) gl_.deleteBuffers(1, &vertexBuffer_);
  if (sprite_) glDeleteTextures(1, &sprite_);
  vertexArray_ = quadArray_ = vertexBuffer_ = sprite_ = 0;
  pointCapacity_ = 0;
  giveBackDefaultState(gl_, textureUnits_);
  loaded_ = false;
  gl_ = glcore::Functions{};
}

void CoreRenderer::draw(const SceneFrame& frame) {
  if (!loaded_) return;
  // 1. Sky: black, or the grey of the flash. The clear colour is the host's own, not part of the
  // default state it hands over, so it goes back as it was. glClear ignores the viewport, which
  // may sit at an offset in a larger framebuffer of the host's: the scissor test keeps the clear,
  // and the sprites after it, inside the viewport; the host's scissor box goes back at the end.
  GLfloat hostClearColour[4] = {};
  glGetFloatv(GL_COLOR_CLEAR_VALUE, hostClearColour);
  GLint viewport[4] = {}, hostScissorBox[4] = {};
  glGetIntegerv(GL_VIEWPORT, viewport);
  glGetIntegerv(GL_SCISSOR_BOX, hostScissorBox);
  glScissor(viewport[0], viewport[1], viewport[2], viewport[3]);
  glEnable(GL_SCISSOR_TEST);
  const float level = frame.clearLevel;
  glClearColor(level, level, level, level);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glClearColor(hostClearColour[0], hostClearColour[1], hostClearColour[2], hostClearColour[3]);

  // 2. Every live record, in the buffer once, drawn as additively blended point sprites: where
  // the update wrote the vertices, or else packed from the records now. Either way the frame's
  // vertices are closed first.
  const bool visible = frame.width > 0 && frame.height > 0;
  const bool written = vertices_.closeForDraw();
  if (visible && written && frame.slotCount == vertices_.slotCount()) {
    drawWritten(frame);
  } else {
    const int records = visible ? upload(frame) : 0;
    if (records > 0) {
      beginDraws(frame);
      forEachPool(frame, records,
                  [&](const SlotPoints& slot, const Particle*, int first, int count) {
                    drawPool(slot, first, count);
                  });
    }
  }

  // 3. The host's default state back, and its scissor box.
  giveBackDefaultState(gl_, textureUnits_);
  glScissor(hostScissorBox[0], hostScissorBox[1], hostScissorBox[2], hostScissorBox[3]);
}

FrameVertices* CoreRenderer::openVertices(const SlotCapacity* capacities, int slotCount) {
  return vertices_.open(capacities, slotCount) ? &vertices_ : nullptr;
}

// The whole of what the regions need, mapped once for the update to write in. Its old contents
// are given up, so the driver need not wait for the last frame's draws to read them.
PointVertex* CoreRenderer::BufferVertices::map(int vertices) {
  CoreRenderer& r = renderer_;
  if (!r.loaded_ || vertices <= 0 || vertices > r.pointCapacity_) return nullptr;
  r.gl_.bindBuffer(glcore::ARRAY_BUFFER, r.vertexBuffer_);
  void* mapped = r.gl_.mapBufferRange(glcore::ARRAY_BUFFER, 0,
                                      static_cast<glcore::GLsizeiptr>(vertices) * kStride,
                                      glcore::MAP_WRITE_BIT | glcore::MAP_INVALIDATE_BUFFER_BIT);
  r.gl_.bindBuffer(glcore::ARRAY_BUFFER, 0);
  return static_cast<PointVertex*>(mapped);
}

// The contents can be lost while mapped (a display mode change, say): then the draw packs the
// records again.
bool CoreRenderer::BufferVertices::unmap() {
  CoreRenderer& r = renderer_;
  if (!r.loaded_) return false;
  r.gl_.bindBuffer(glcore::ARRAY_BUFFER, r.vertexBuffer_);
  const bool kept = r.gl_.unmapBuffer(glcore::ARRAY_BUFFER) == GL_TRUE;
  r.gl_.bindBuffer(glcore::ARRAY_BUFFER, 0);
  return kept;
}

// Each slot's pools from their regions, as many records as each has live.
void CoreRenderer::drawWritten(const SceneFrame& frame) {
  beginDraws(frame);
  for (int i = 0; i < frame.slotCount; ++i) {
    const SlotPoints& slot = frame.slots[i];
    const FrameVertices::SlotRegions& regions = vertices_.regionsOf(i);
    drawPool(slot, regions.trails.first, withinRegion(slot.trailCount, regions.trails));
    drawPool(slot, regions.sparks.first, withinRegion(slot.sparkCount, regions.sparks));
  }
}

// One write of each pool's vertices into the buffer, packed in drawing order. The whole buffer's
// old contents are given up, so the driver need not wait for the last frame's draws to read them.
int CoreRenderer::upload(const SceneFrame& frame) {
  const int total =
      forEachPool(frame, pointCapacity_, [](const SlotPoints&, const Particle*, int, int) {});
  if (total == 0) return 0;
  gl_.bindBuffer(glcore::ARRAY_BUFFER, vertexBuffer_);
  void* mapped =
      gl_.mapBufferRange(glcore::ARRAY_BUFFER, 0, static_cast<glcore::GLsizeiptr>(total) * kStride,
                         glcore::MAP_WRITE_BIT | glcore::MAP_INVALIDATE_BUFFER_BIT);
  if (!mapped) return 0;
  auto* vertices = static_cast<PointVertex*>(mapped);
  forEachPool(frame, pointCapacity_,
              [&](const SlotPoints&, const Particle* pool, int first, int count) {
                if (count > 0) packPointVertices(pool, count, vertices + first);
              });
  // The contents can be lost while mapped (a display mode change, say): then nothing is drawn.
  return gl_.unmapBuffer(glcore::ARRAY_BUFFER) == GL_TRUE ? total : 0;
}

float CoreRenderer::largestPoint() const {
  const float top = pointSizeRange_[1];
  return pointSizeLimit_ > 0.0f ? std::min(top, pointSizeLimit_) : top;
}

// The frame's camera, and the state both shapes draw with; the point program bound. The quad
// program gets the camera when the frame's first quads are drawn.
void CoreRenderer::beginDraws(const SceneFrame& frame) {
  const double aspect = static_cast<double>(frame.width) / static_cast<double>(frame.height);
  draws_ = Draws{};
  draws_.projection = camera::projection(aspect);
  draws_.modelview = camera::modelview(frame.cameraZ, frame.rotation, frame.orbitAngle);
  draws_.width = frame.width;
  draws_.height = frame.height;
  draws_.range[0] = pointSizeRange_[0];
  draws_.range[1] = largestPoint();
  points_.use(gl_, draws_.projection, draws_.modelview, draws_.range, frame.width, frame.height);
  gl_.bindVertexArray(vertexArray_);
  gl_.activeTexture(glcore::TEXTURE0 + PointSpriteProgram::kSpriteUnit);
  glBindTexture(GL_TEXTURE_2D, sprite_);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE);
  glEnable(glcore::PROGRAM_POINT_SIZE);
}

// Binds the shape's program and vertex array, unless they are bound already.
void CoreRenderer::useShape(SpriteShape shape) {
  if (shape == draws_.shape) return;
  draws_.shape = shape;
  if (shape == SpriteShape::POINT) {
    gl_.useProgram(points_.name());
    gl_.bindVertexArray(vertexArray_);
    return;
  }
  if (draws_.quadsReady) {
    gl_.useProgram(quads_.name());
  } else {
    quads_.use(gl_, draws_.projection, draws_.modelview, draws_.range, draws_.width, draws_.height);
    draws_.quadsReady = true;
  }
  gl_.bindVertexArray(quadArray_);
}

// A slot is drawn as points when none of its sprites can pass the largest point, else as quads.
// The point size and shape are set once per slot, before the first of its pools that has records.
void CoreRenderer::drawPool(const SlotPoints& slot, int first, int count) {
  if (count <= 0) return;
  if (draws_.sizedSlot != &slot) {
    useShape(slot.pointSize > draws_.range[1] ? SpriteShape::QUAD : SpriteShape::POINT);
    (draws_.shape == SpriteShape::QUAD ? quads_ : points_).setPointSize(gl_, slot.pointSize);
    draws_.sizedSlot = &slot;
  }
  if (draws_.shape == SpriteShape::POINT) {
    glDrawArrays(GL_POINTS, first, count);
  } else {
    drawQuads(first, count);
  }
}

// OpenGL 4.1 has no base instance: the quad array's attributes are pointed at the pool's first
// vertex instead.
void CoreRenderer::drawQuads(int first, int count) {
  gl_.bindBuffer(glcore::ARRAY_BUFFER, vertexBuffer_);
  pointField(gl_, PointSpriteProgram::kPositionAttribute, kPointVertexLayout.position, first);
  pointField(gl_, PointSpriteProgram::kColourAttribute, kPointVertexLayout.colour, first);
  gl_.bindBuffer(glcore::ARRAY_BUFFER, 0);
  gl_.drawArraysInstanced(GL_TRIANGLE_STRIP, 0, PointSpriteProgram::kQuadCorners, count);
}
