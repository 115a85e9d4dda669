#include "support/ShowWatch.h"

#include "scene/SlotChoice.h"

ShowWatch::ShowWatch(App& app) : app_(app) {
  for (Firework& slot : app_.slots) slot.addListener(this);
}

void ShowWatch::before() {
  frame_ = FrameEvents();
  bursts_ = 0;
  turn_ = app_.nextSlot;
  frame_.pointsBefore = app_.pointsDrawn();
  for (int i = 0; i < App::kSlotCount; ++i) {
    Firework& slot = app_.slots[i];
    count_[i] = slot.getParticleCount();
    climbing_[i] = slot.isClimbing();
    frame_.climbingBefore += climbing_[i] ? 1 : 0;
    age_[i] = slot.rocketAge();
  }
  frame_.slotFree =
      slot_choice::choose(app_.slots, App::kSlotCount, app_.nextSlot, frame_.pointsBefore) >= 0;
}

FrameEvents ShowWatch::after() {
  // The turn moves on by one a launch.
  frame_.launches = (app_.nextSlot - turn_ + App::kSlotCount) % App::kSlotCount;
  frame_.bursts = bursts_;
  for (int i = 0; i < App::kSlotCount; ++i) {
    const Firework& slot = app_.slots[i];
    // A rocket climbs younger than the one before only when it was launched in this frame.
    const bool launched = slot.isClimbing() && (!climbing_[i] || slot.rocketAge() < age_[i]);
    if (launched && count_[i] > frame_.mostCut) frame_.mostCut = count_[i];
  }
  return frame_;
}
