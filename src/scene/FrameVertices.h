// Where one frame's update writes the vertices its draw reads: a renderer's vertex buffer, mapped,
// with a region of each pool's capacity, slot by slot in drawing order (trail dots, then rocket
// and sparks). It is the one owner of that mapping: it knows the regions, whether the update has
// written them, and when the mapping ends.
//
// A frame that one host call updates and then draws goes like this: the renderer opens it right
// before the update (SceneRenderer::openVertices); App hands each slot its regions for that one
// update (takeForUpdate, destinationOf); the draw closes it and reads the regions if the update
// wrote them (closeForDraw), the records otherwise. Whatever ends the frame first closes it: a
// second update, the draw, the renderer's tear-down, or the Scope that held it as the host call
// ends, so the buffer is never mapped when a call returns to the host.
#pragma once

#include "particles/PointVertex.h"
#include "particles/VertexDestination.h"

// The most records each of a slot's pools can hold, for laying out their vertices in advance.
struct SlotCapacity {
  int trails = 0;  // trail dots
  int sparks = 0;  // rocket and sparks
};

class FrameVertices {
 public:
  static constexpr int kMaxSlots = 15;  // slots one frame has room for: the show's

  // Vertices [first, first + capacity) of the mapping: one pool's region.
  struct Region {
    int first = 0;
    int capacity = 0;
  };
  // One slot's two regions.
  struct SlotRegions {
    Region trails;  // trail dots
    Region sparks;  // rocket and sparks
  };

  class Scope;

  FrameVertices() = default;
  virtual ~FrameVertices() = default;  // closes nothing: a derived renderer closes it before
  FrameVertices(const FrameVertices&) = delete;
  FrameVertices& operator=(const FrameVertices&) = delete;

  // Maps a region of each pool's capacity for slotCount slots, closing what was open before;
  // false, with nothing mapped, when there is nothing to map or no room for it (more than
  // kMaxSlots slots, more vertices than the buffer holds) or the mapping fails.
  bool open(const SlotCapacity* capacities, int slotCount);
  // Unmaps, keeping nothing for the draw; nothing when it is closed.
  void close();
  bool isOpen() const { return state_ != State::CLOSED; }  // mapped

  // For a frame's update. The first one after open gets the regions and writes every live
  // record's vertex there (true). A later one would leave those vertices behind its records: it
  // closes the mapping instead and answers false, and the draw reads the records.
  bool takeForUpdate();
  // Where slot's pools write their vertices in the update that took them; none before that,
  // once closed, or for a slot it has no room for.
  VertexDestination destinationOf(int slot) const;

  // For the draw: closes, and answers whether the update wrote the vertices and they outlived
  // the unmap; the draw then reads each slot's pools where regionsOf says.
  bool closeForDraw();
  // The regions of slot (0 up to slotCount()) as the latest open laid them out.
  const SlotRegions& regionsOf(int slot) const { return regions_[slot]; }
  int slotCount() const { return slotCount_; }  // slots of the latest open; 0 before any

 protected:
  // The renderer's buffer: maps room for `vertices` vertices from its start for writing, its
  // old contents given up; null when it cannot.
  virtual PointVertex* map(int vertices) = 0;
  // Ends the mapping; false when the contents were lost while mapped.
  virtual bool unmap() = 0;

 private:
  enum class State {
    CLOSED,   // nothing mapped
    OPEN,     // mapped, waiting for the frame's update
    WRITTEN,  // the update took the regions and wrote them
  };
  bool end();  // unmaps; GL's answer whether the contents were kept

  State state_ = State::CLOSED;
  PointVertex* mapped_ = nullptr;  // the mapping's first vertex while open
  int slotCount_ = 0;
  SlotRegions regions_[kMaxSlots];
};

// Holds a frame's vertices open, under the name a holder gives them, for as long as the scope
// lives, and closes them as it ends, however it ends.
class FrameVertices::Scope {
 public:
  // Names `opened` (null for none) in holder until the scope ends; holder is then null again.
  Scope(FrameVertices*& holder, FrameVertices* opened);
  Scope(Scope&& other) noexcept;  // the other scope holds nothing afterwards
  ~Scope();
  Scope(const Scope&) = delete;
  Scope& operator=(const Scope&) = delete;
  Scope& operator=(Scope&&) = delete;

 private:
  FrameVertices** holder_;  // null once moved from
};
