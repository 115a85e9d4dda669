#include "scene/core/CoreRenderer.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "particles/Particle.h"
#include "particles/PointVertex.h"
#include "scene/SpritePixels.h"
#include "scene/core/CameraMatrices.h"
#include "scene/core/DefaultGLState.h"

namespace {

constexpr GLsizei kStride = sizeof(PointVertex);
const void* const kPositionOffset = reinterpret_cast<const void*>(offsetof(PointVertex, position));
const void* const kColourOffset = reinterpret_cast<const void*>(offsetof(PointVertex, colour));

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

// Walks the pools whose vertices the update wrote, in drawing order, each with the index of its
// first vertex in a mapping of mappedVertices at base. False, having stopped, at a pool whose
// live records do not all lie in the mapping.
template <typename Visit>
bool forEachWrittenPool(const SceneFrame& frame, uintptr_t base, int mappedVertices,
                        Visit&& visit) {
  for (int i = 0; i < frame.slotCount; ++i) {
    const SlotPoints& slot = frame.slots[i];
    const PointVertex* vertices[2] = {slot.vertices.trails, slot.vertices.sparks};
    const int counts[2] = {slot.trailCount, slot.sparkCount};
    for (int pool = 0; pool < 2; ++pool) {
      const int count = std::max(counts[pool], 0);
      if (count == 0) {
        visit(slot, 0, 0);
        continue;
      }
      // Compared as numbers: the pointers are the engine's, the mapping the renderer's.
      const uintptr_t at = reinterpret_cast<uintptr_t>(vertices[pool]);
      if (vertices[pool] == nullptr || at < base || (at - base) % kStride != 0) return false;
      const uintptr_t first = (at - base) / kStride;
      if (count > mappedVertices || first > static_cast<uintptr_t>(mappedVertices - count))
        return false;
      visit(slot, static_cast<int>(first), count);
    }
  }
  return true;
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
    program_.make(gl_);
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
  gl_.genBuffers(1, &vertexBuffer_);
  gl_.bindVertexArray(vertexArray_);
  gl_.bindBuffer(glcore::ARRAY_BUFFER, vertexBuffer_);
  // All the storage a frame can need, made once: frames only fill it.
  gl_.bufferData(glcore::ARRAY_BUFFER, static_cast<glcore::GLsizeiptr>(pointCapacity_) * kStride,
                 nullptr, glcore::STREAM_DRAW);
  gl_.vertexAttribPointer(PointSpriteProgram::kPositionAttribute, 3, GL_FLOAT, GL_FALSE, kStride,
                          kPositionOffset);
  gl_.vertexAttribPointer(PointSpriteProgram::kColourAttribute, 4, GL_UNSIGNED_BYTE, GL_TRUE,
                          kStride, kColourOffset);
  gl_.enableVertexAttribArray(PointSpriteProgram::kPositionAttribute);
  gl_.enableVertexAttribArray(PointSpriteProgram::kColourAttribute);
  gl_.bindVertexArray(0);
  gl_.bindBuffer(glcore::ARRAY_BUFFER, 0);
}

void CoreRenderer::tearDown() {
  if (!loaded_) return;
  program_.free(gl_);
  if (vertexArray_) gl_.deleteVertexArrays(1, &vertexArray_);
  if (vertexBuffer_) gl_.deleteBuffers(1, &vertexBuffer_);
  if (sprite_) glDeleteTextures(1, &sprite_);
  vertexArray_ = vertexBuffer_ = sprite_ = 0;
  prepared_ = nullptr;  // deleting the buffer unmapped it
  preparedVertices_ = 0;
  pointCapacity_ = 0;
  giveBackDefaultState(gl_, textureUnits_);
  loaded_ = false;
  gl_ = glcore::Functions{};
}

void CoreRenderer::draw(const SceneFrame& frame) {
  if (!loaded_) return;
  // 1. Sky: black, or the grey of the flash. The clear colour is the host's own, not part of the
  // default state it hands over, so it goes back as it was.
  GLfloat hostClearColour[4] = {};
  glGetFloatv(GL_COLOR_CLEAR_VALUE, hostClearColour);
  const float level = frame.clearLevel;
  glClearColor(level, level, level, level);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glClearColor(hostClearColour[0], hostClearColour[1], hostClearColour[2], hostClearColour[3]);

  // 2. Every live record, in the buffer once, drawn as additively blended point sprites: where
  // the update wrote the vertices, or else packed from the records now.
  const bool visible = frame.width > 0 && frame.height > 0;
  const uintptr_t base = reinterpret_cast<uintptr_t>(prepared_);
  const int mappedVertices = preparedVertices_;
  if (visible && keepWrittenVertices(frame)) {
    useProgram(frame);
    forEachWrittenPool(
        frame, base, mappedVertices,
        [&](const SlotPoints& slot, int first, int count) { drawPool(slot, first, count); });
  } else {
    releaseVertices();
    const int records = visible ? upload(frame) : 0;
    if (records > 0) {
      useProgram(frame);
      forEachPool(frame, records,
                  [&](const SlotPoints& slot, const Particle*, int first, int count) {
                    drawPool(slot, first, count);
                  });
    }
  }

  // 3. The host's default state back.
  giveBackDefaultState(gl_, textureUnits_);
}

// The whole buffer, mapped once for the update to write in: each pool gets a region of its
// capacity, in drawing order. Its old contents are given up, so the driver need not wait for the
// last frame's draws to read them.
bool CoreRenderer::prepareVertices(const SlotCapacity* capacities, int slotCount,
                                   VertexDestination* destinations) {
  releaseVertices();
  if (!loaded_ || capacities == nullptr || destinations == nullptr) return false;
  long long total = 0;
  for (int i = 0; i < slotCount; ++i)
    total += std::max(capacities[i].trails, 0) + std::max(capacities[i].sparks, 0);
  if (total == 0 || total > pointCapacity_) return false;
  gl_.bindBuffer(glcore::ARRAY_BUFFER, vertexBuffer_);
  void* mapped =
      gl_.mapBufferRange(glcore::ARRAY_BUFFER, 0, static_cast<glcore::GLsizeiptr>(total) * kStride,
                         glcore::MAP_WRITE_BIT | glcore::MAP_INVALIDATE_BUFFER_BIT);
  gl_.bindBuffer(glcore::ARRAY_BUFFER, 0);
  if (!mapped) return false;
  prepared_ = static_cast<PointVertex*>(mapped);
  preparedVertices_ = static_cast<int>(total);
  PointVertex* next = prepared_;
  for (int i = 0; i < slotCount; ++i) {
    destinations[i].trails = next;
    next += std::max(capacities[i].trails, 0);
    destinations[i].sparks = next;
    next += std::max(capacities[i].sparks, 0);
  }
  return true;
}

void CoreRenderer::releaseVertices() {
  if (prepared_ == nullptr) return;
  gl_.bindBuffer(glcore::ARRAY_BUFFER, vertexBuffer_);
  gl_.unmapBuffer(glcore::ARRAY_BUFFER);
  gl_.bindBuffer(glcore::ARRAY_BUFFER, 0);
  prepared_ = nullptr;
  preparedVertices_ = 0;
}

// The prepared mapping, unmapped for drawing, when the frame says its update wrote every live
// record's vertex there. False, with nothing held, when it did not or the vertices are gone.
bool CoreRenderer::keepWrittenVertices(const SceneFrame& frame) {
  if (prepared_ == nullptr || !frame.verticesWritten) return false;
  if (!forEachWrittenPool(frame, reinterpret_cast<uintptr_t>(prepared_), preparedVertices_,
                          [](const SlotPoints&, int, int) {}))
    return false;
  gl_.bindBuffer(glcore::ARRAY_BUFFER, vertexBuffer_);
  // The contents can be lost while mapped (a display mode change, say): then they are packed
  // again from the records.
  const bool kept = gl_.unmapBuffer(glcore::ARRAY_BUFFER) == GL_TRUE;
  prepared_ = nullptr;
  preparedVertices_ = 0;
  return kept;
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

void CoreRenderer::useProgram(const SceneFrame& frame) {
  const double aspect = static_cast<double>(frame.width) / static_cast<double>(frame.height);
  program_.use(gl_, camera::projection(aspect),
               camera::modelview(frame.cameraZ, frame.rotation, frame.orbitAngle), pointSizeRange_);
  gl_.bindVertexArray(vertexArray_);
  gl_.activeTexture(glcore::TEXTURE0 + PointSpriteProgram::kSpriteUnit);
  glBindTexture(GL_TEXTURE_2D, sprite_);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE);
  glEnable(glcore::PROGRAM_POINT_SIZE);
  sizedSlot_ = nullptr;
}

// The point size is set once per slot, before its first pool, drawn or empty.
void CoreRenderer::drawPool(const SlotPoints& slot, int first, int count) {
  if (sizedSlot_ != &slot) {
    program_.setPointSize(gl_, slot.pointSize);
    sizedSlot_ = &slot;
  }
  if (count > 0) glDrawArrays(GL_POINTS, first, count);
}
