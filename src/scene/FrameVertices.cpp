/*
 * Lays the slots' regions end to end in one mapping and moves it through three states. A
 * successful open gives OPEN, the first takeForUpdate WRITTEN, and closing CLOSED. Destinations
 * are handed out only in WRITTEN, while the regions outlast the unmap so that the draw can still
 * find its vertices.
 */
#include "scene/FrameVertices.h"

#include <algorithm>
#include <climits>

bool FrameVertices::open(const SlotCapacity* capacities, int slotCount) {
  close();
  slotCount_ = 0;
  if (capacities == nullptr || slotCount <= 0 || slotCount > kMaxSlots) return false;
  long long total = 0;
  for (int i = 0; i < slotCount; ++i) {
    const int trails = std::max(capacities[i].trails, 0);
    const int sparks = std::max(capacities[i].sparks, 0);
    // Summed in long long, so the check comes before an int could overflow and the casts below are
    // exact.
    if (total + trails + sparks > INT_MAX) return false;
    regions_[i].trails = {static_cast<int>(total), trails};
    regions_[i].sparks = {static_cast<int>(total) + trails, sparks};
    total += trails + sparks;
  }
  if (total == 0) return false;
  mapped_ = map(static_cast<int>(total));
  if (mapped_ == nullptr) return false;
  slotCount_ = slotCount;
  state_ = State::OPEN;
  return true;
}

void FrameVertices::close() {
  if (state_ != State::CLOSED) end();
}

bool FrameVertices::takeForUpdate() {
  if (state_ == State::OPEN) {
    state_ = State::WRITTEN;
    return true;
  }
  close();
  return false;
}

VertexDestination FrameVertices::destinationOf(int slot) const {
  if (state_ != State::WRITTEN || slot < 0 || slot >= slotCount_) return {};
  const SlotRegions& regions = regions_[slot];
  return {mapped_ + regions.sparks.first, mapped_ + regions.trails.first};
}

bool FrameVertices::closeForDraw() {
  if (state_ == State::CLOSED) return false;
  const bool written = state_ == State::WRITTEN;
  // end() stands first because && would otherwise skip the unmap of a mapping that no update
  // wrote.
  return end() && written;
}

bool FrameVertices::end() {
  state_ = State::CLOSED;
  mapped_ = nullptr;
  return unmap();
}

FrameVertices::Scope::Scope(FrameVertices*& holder, FrameVertices* opened) : holder_(&holder) {
  holder = opened;
}

FrameVertices::Scope::Scope(Scope&& other) noexcept : holder_(other.holder_) {
  other.holder_ = nullptr;
}

FrameVertices::Scope::~Scope() {
  // A moved-from scope leaves the holder to the scope that took it over.
  if (holder_ == nullptr) return;
  if (*holder_ != nullptr) (*holder_)->close();
  *holder_ = nullptr;
}
