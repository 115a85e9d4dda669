// A host event flag and the last value the app acted on; one action per change.
#pragma once

struct Trigger {
  bool seen = false;   // the value last acted on
  bool value = false;  // bound to the event parameter; the host writes it

  // True once per change of value, in either direction.
  bool hasChanged() {
    if (seen == value) return false;
    seen = value;
    return true;
  }
};
